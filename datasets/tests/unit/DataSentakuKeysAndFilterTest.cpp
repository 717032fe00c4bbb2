// The rules of the data-selection dialog without widgets: the function-key captions and
// button states for the focused row, and the filter of the list by search conditions.
#include "datasets/lists/DataListFilter.h"
#include "datasets/selection/DataSentakuFuncKeys.h"
#include "ui/IncrementalSearch.h"

#include <gtest/gtest.h>

namespace {

// Joins the captions with single spaces so a whole key row can be checked against one literal.
// Keys without a function still appear with their label and an empty text.
QString captions(const TFuncKeyOutput& AOut)
{
    QStringList l;
    for (const QString& c : AOut.Captions)
        l << c;
    return l.join(QLatin1Char(' '));
}

// VerMajor 17 keeps the version-0 rule from turning off the cloud button for every row built here.
// The kind is narrowed to the byte-wide GassanDataKbn.
TDataListRec entry(const QString& AName, int ANetDrive = 0, int AKyoyuLock = 0, int AKind = 0)
{
    TDataListRec e;
    e.DataListName = AName;
    e.NetDrive = ANetDrive;
    e.KyoyuLock = AKyoyuLock;
    e.GassanDataKbn = static_cast<std::uint8_t>(AKind);
    e.VerMajor = 17;
    return e;
}

struct KeyCase {
    const char* what;
    TFuncKeyInput in;
    const char16_t* captions;
};

// The grid has focus and three rows, so each case changes only what it names. Other fields keep
// the TFuncKeyInput defaults.
TFuncKeyInput gridOn(TDataListRec AEntry, TBrAppType AType = bratSA, TdsProcType AProc = dsptStartCall)
{
    TFuncKeyInput in;
    in.AppType = AType;
    in.ProcType = AProc;
    in.GridActive = true;
    in.RowCount = 3;
    in.Entry = std::move(AEntry);
    return in;
}

TEST(DataSentakuFuncKeys, CaptionsByConnectionKindProcessingTypeAndRow)
{
    TFuncKeyInput focusElsewhere = gridOn(entry(QStringLiteral("A")));
    focusElsewhere.GridActive = false;
    TFuncKeyInput emptyList = gridOn(entry(QStringLiteral("A")));
    emptyList.RowCount = 0;
    // NetDrive 1 with KyoyuLock 0 is the stored shared copy that is not taken. Whether F12 is
    // offered then follows KyoyuDataAutoCopy.
    TFuncKeyInput storedAutoOff = gridOn(entry(QStringLiteral("A"), 1, 0));
    TFuncKeyInput storedAutoOn = storedAutoOff;
    storedAutoOn.KyoyuDataAutoCopy = 1;
    TFuncKeyInput damaged = gridOn(entry(QStringLiteral("A")));
    // brdbHason marks the row as damaged. The expected row keeps F5 and F7 but drops copy, save
    // and select.
    damaged.Entry.Data_Status = brdbHason;
    TFuncKeyInput copyPending = gridOn(entry(QStringLiteral("A")));
    copyPending.Copy = true;
    TFuncKeyInput copyOnEmpty = gridOn(entry(QString()));
    copyOnEmpty.Copy = true;
    TFuncKeyInput childOfBranches = gridOn(entry(QStringLiteral("C"), 0, 0, 10));
    childOfBranches.ParentGassanDataKbn = 2;
    TFuncKeyInput cloudRow = gridOn(entry(QString()));
    cloudRow.CloudShare = true;
    cloudRow.Entry.CloudShare = brcsUse;
    TFuncKeyInput bottomOff = gridOn(entry(QStringLiteral("A")));
    bottomOff.BottomEnabled = false;
    // The name is one fnIsEmptySlot treats as empty, so this taken shared row gets the new-data F3
    // as well as F4.
    TFuncKeyInput takenFree = gridOn(entry(QStringLiteral(u"空き領域"), 1, 1));
    TFuncKeyInput takenChildOfConsolidated = gridOn(entry(QStringLiteral("C"), 1, 1, 10));
    takenChildOfConsolidated.ParentGassanDataKbn = 1;

    // ESC and F12 are listed in every row, even with no text. The link-wizard, conversion and
    // carry-out processing types leave only ESC and F12 with text. A disabled key row clears every
    // function key, including F1 and F8.
    const KeyCase cases[] = {
        {"stand-alone data row", gridOn(entry(QStringLiteral("A"))),
         u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2:コピー F3: F4: F5:ﾃﾞｰﾀ削除 F6:保存 F7:復元 F8:印刷 F12:選択"},
        {"stand-alone empty row", gridOn(entry(QString())),
         u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2: F3:新規作成 F4: F5: F6: F7:復元 F8:印刷 F12:選択"},
        {"consolidated row", gridOn(entry(QStringLiteral("G"), 0, 0, 1)),
         u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2:コピー F3:分散追加 F4: F5:ﾃﾞｰﾀ削除 F6:保存 F7:復元 F8:印刷 F12:選択"},
        {"child of a consolidation with branches", childOfBranches,
         u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2:コピー F3: F4: F5: F6:保存 F7:復元 F8:印刷 F12:選択"},
        {"focus on a button", focusElsewhere, u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2: F3: F4: F5: F6: F7: F8:印刷 F12:選択"},
        {"empty list", emptyList, u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2: F3: F4: F5: F6: F7: F8:印刷 F12:選択"},
        {"stored shared copy, automatic sharing off", storedAutoOff,
         u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2: F3: F4:割当解除 F5: F6:保存 F7: F8:印刷 F12:"},
        {"stored shared copy, automatic sharing on", storedAutoOn,
         u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2: F3: F4:割当解除 F5: F6:保存 F7: F8:印刷 F12:選択"},
        {"taken free slot", takenFree,
         u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2:コピー F3:新規作成 F4:割当解除 F5: F6:保存 F7:復元 F8:印刷 F12:選択"},
        {"taken child of a consolidation", takenChildOfConsolidated,
         u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2:コピー F3: F4: F5:ﾃﾞｰﾀ削除 F6:保存 F7:復元 F8:印刷 F12:選択"},
        {"damaged row keeps F5", damaged, u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2: F3: F4: F5:ﾃﾞｰﾀ削除 F6: F7:復元 F8:印刷 F12:"},
        {"copy pending", copyPending,
         u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2:貼り付け F3: F4: F5:ﾃﾞｰﾀ削除 F6:保存 F7:復元 F8:印刷 F12:選択"},
        {"copy pending on an empty row", copyOnEmpty,
         u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2:貼り付け F3:新規作成 F4: F5: F6: F7:復元 F8:印刷 F12:選択"},
        {"cloud row", cloudRow, u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2: F3: F4: F5: F6: F7:復元 F8:印刷 F12:選択"},
        {"key row disabled", bottomOff, u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2: F3: F4: F5: F6: F7: F8: F12:"},
        {"client/server data row", gridOn(entry(QStringLiteral("A")), bratCS),
         u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2:コピー F3:持ち出し F4:領域追加 F5:ﾃﾞｰﾀ削除 F6:保存 F7:復元 F8:印刷 F12:選択"},
        {"server-based data row", gridOn(entry(QStringLiteral("A")), bratSBC),
         u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2:コピー F3: F4:領域追加 F5:ﾃﾞｰﾀ削除 F6:保存 F7:復元 F8:印刷 F12:選択"},
        {"server empty row", gridOn(entry(QString()), bratCS),
         u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2: F3:新規作成 F4:領域追加 F5: F6: F7:復元 F8:印刷 F12:選択"},
        {"link wizard", gridOn(entry(QStringLiteral("A")), bratSA, dsptVelmarCall),
         u"ESC:ｷｬﾝｾﾙ F1: F2: F3: F4: F5: F6: F7: F8: F12:選択"},
        {"link wizard on a server", gridOn(entry(QStringLiteral("A")), bratCS, dsptVelmarCall),
         u"ESC:ｷｬﾝｾﾙ F1: F2: F3: F4: F5: F6: F7: F8: F12:選択"},
        {"conversion destination", gridOn(entry(QString()), bratSA, dsptConvertCall),
         u"ESC:ｷｬﾝｾﾙ F1: F2: F3: F4: F5: F6: F7: F8: F12:選択"},
        {"fiscal-year renewal", gridOn(entry(QString()), bratSA, dsptNendoKosinCall),
         u"ESC:ｷｬﾝｾﾙ F1:ヘルプ F2: F3: F4: F5: F6: F7:復元 F8:印刷 F12:選択"},
        {"carry-out run", gridOn(entry(QStringLiteral("A")), bratSA, dsptOnlySACall),
         u"ESC:ｷｬﾝｾﾙ F1: F2: F3: F4: F5: F6: F7: F8: F12:選択"},
    };
    // A failing case prints its description, so the table row can be found.
    for (const KeyCase& c : cases)
        EXPECT_EQ(captions(fnFuncKeySettei(c.in)), QString::fromUtf16(c.captions)) << c.what;
}

TEST(DataSentakuFuncKeys, ButtonStates)
{
    // An empty local row: the shared get and the migration are offered.
    TFuncKeyOutput out = fnFuncKeySettei(gridOn(entry(QString())));
    // FuncMode is 1 with the grid in use, 2 with a copy pending, and 0 when the list functions are
    // off.
    EXPECT_EQ(out.FuncMode, 1);
    EXPECT_TRUE(out.KyoyuDownEnabled);
    EXPECT_FALSE(out.KyoyuUpEnabled);
    EXPECT_TRUE(out.DataConvertEnabled);
    EXPECT_TRUE(out.CloudShareEnabled);
    // A taken shared copy: put, not get; a damaged one neither put nor cloud.
    out = fnFuncKeySettei(gridOn(entry(QStringLiteral("A"), 1, 1)));
    EXPECT_TRUE(out.KyoyuUpEnabled);
    EXPECT_FALSE(out.KyoyuDownEnabled);
    TFuncKeyInput damaged = gridOn(entry(QStringLiteral("A"), 1, 1));
    damaged.Entry.Data_Status = brdbHason;
    out = fnFuncKeySettei(damaged);
    EXPECT_FALSE(out.KyoyuUpEnabled);
    EXPECT_FALSE(out.CloudShareEnabled);
    // Version 0: no cloud. The ticked automatic-share box keeps the buttons as they were.
    TFuncKeyInput v0 = gridOn(entry(QStringLiteral("A")));
    v0.Entry.VerMajor = 0;
    EXPECT_FALSE(fnFuncKeySettei(v0).CloudShareEnabled);
    // An incoming KyoyuUpEnabled is kept while the automatic-share box is ticked. The get button
    // stays off, even on the empty row that otherwise offers it.
    TFuncKeyInput ticked = gridOn(entry(QString()));
    ticked.KyoyuAutoChecked = true;
    ticked.KyoyuUpEnabled = true;
    out = fnFuncKeySettei(ticked);
    EXPECT_TRUE(out.KyoyuUpEnabled);
    EXPECT_FALSE(out.KyoyuDownEnabled);
    // Copy pending: mode 2, the shared and migration buttons off, the cloud button kept.
    TFuncKeyInput copy = gridOn(entry(QStringLiteral("A")));
    copy.Copy = true;
    // The input's CloudShareEnabled is kept while a copy is pending, but cleared once the grid
    // loses focus in the case below.
    copy.CloudShareEnabled = true;
    out = fnFuncKeySettei(copy);
    EXPECT_EQ(out.FuncMode, 2);
    EXPECT_TRUE(out.CloudShareEnabled);
    EXPECT_FALSE(out.DataConvertEnabled);
    // No list functions: everything off; the link wizard also loses the search.
    TFuncKeyInput none = gridOn(entry(QStringLiteral("A")), bratSA, dsptVelmarCall);
    none.GridActive = false;
    none.CloudShareEnabled = true;
    out = fnFuncKeySettei(none);
    EXPECT_EQ(out.FuncMode, 0);
    EXPECT_FALSE(out.CloudShareEnabled);
    EXPECT_FALSE(out.SearchEnabled);
}

TEST(DataSentakuFuncKeys, GridHintsByConnectionKindAndProcessingType)
{
    const QString begin = QStringLiteral(u"［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。|");
    // Every connection kind with every processing type listed starts with the same selection line
    // up to the "|". The carry-out type has no hint at all.
    for (TBrAppType t : {bratSA, bratCS, bratSBC})
        for (TdsProcType p : {dsptStartCall, dsptMainCall, dsptNendoKosinCall, dsptVelmarCall, dsptConvertCall})
            EXPECT_TRUE(fnGridHint(t, p).startsWith(begin)) << t << " " << p;
    EXPECT_TRUE(fnGridHint(bratSA, dsptOnlySACall).isEmpty());
    // On a server the link-wizard hint repeats the selection line after the "|" and adds a line
    // about blank rows. The two lines are separated by CR LF.
    EXPECT_EQ(fnGridHint(bratCS, dsptVelmarCall),
              begin + QStringLiteral(u"［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。\r\n空白行は選択できません。"));
    // The conversion hint does not depend on the connection kind, at least between server-based
    // and stand-alone.
    EXPECT_EQ(fnGridHint(bratSBC, dsptConvertCall), fnGridHint(bratSA, dsptConvertCall));
    EXPECT_TRUE(fnGridHint(bratSA, dsptNendoKosinCall).contains(QStringLiteral(u"\r\n［F7］で作成済み")));
}

// --- Filter ------------------------------------------------------------------------------

TDataSentakuRec listed(const QString& ACode, int AKind, int ACodeKind, int AMajor, int AMinor, int ARevision,
                       const QString& AName = QStringLiteral("X"), int ATanto = 0)
{
    // Builds one list row from the fields the filter reads. The name defaults to "X" and the
    // person in charge to 0.
    TDataSentakuRec r;
    r.Data.DataCode = ACode;
    r.Data.DataKbn = AKind;
    r.Data.CodeKbn = ACodeKind;
    r.Data.VerMajor = AMajor;
    r.Data.VerMinor = AMinor;
    r.Data.VerRevision = ARevision;
    r.Data.DataListName = AName;
    r.Data.Tanto = ATanto;
    return r;
}

// The filter returns the indexes of matching rows in list order. The empty slot at index 3 passes
// only when no condition is set. Several conditions must all hold, as the last case shows.
TEST(DataSentakuFilter, ConditionsTable)
{
    const TDataSentakuRecArray list = {
        listed(QStringLiteral("AB001"), 1, 1, 17, 2, 0, QStringLiteral(u"株式会社ＡＢＣ")), // 0
        listed(QStringLiteral("ab9"), 2, 1, 16, 9, 0, QStringLiteral("abc shop"), 7),       // 1
        listed(QStringLiteral("XAB"), 3, 1, 12, 1, 4),                                      // 2
        listed(QString(), 0, 0, 0, 0, 0, QString()),                                        // 3 empty slot
        listed(QStringLiteral("C1"), 2, 2, 13, 0, 0),                                       // 4
        listed(QStringLiteral("C2"), 1, 1, 12, 0, 5),                                       // 5
    };
    struct Case {
        const char* what;
        TDataKensakuRec c;
        std::vector<int> expected;
    };
    // Lets each case fill in only the conditions it tests, starting from a default condition
    // record.
    auto cond = [](auto AFill) {
        TDataKensakuRec c;
        AFill(c);
        return c;
    };
    // With DataType -13, rows 0, 2 and 5 pass, which are the rows of kinds 1 and 3. A kind alone
    // matches either code kind, while kind and code kind together need both.
    const Case cases[] = {
        {"no condition", TDataKensakuRec(), {0, 1, 2, 3, 4, 5}},
        {"corporations and medical corporations", cond([](TDataKensakuRec& c) { c.DataType = -13; }), {0, 2, 5}},
        {"kind and code kind",
         cond([](TDataKensakuRec& c) {
             c.DataType = 2;
             c.CodeType = 2;
         }),
         {4}},
        {"kind alone", cond([](TDataKensakuRec& c) { c.DataType = 2; }), {1, 4}},
        {"major 17",
         cond([](TDataKensakuRec& c) {
             c.DataVer = QStringLiteral("17");
             c.DataVerKbn = 1;
         }),
         {0}},
        {"at least 12.1",
         cond([](TDataKensakuRec& c) {
             // Kind 2 means at least. Example: 17.2, 16.9, 12.1.4 and 13.0 pass, but 12.0.5 fails
             // on the minor number and the empty slot's 0.0.0 fails too.
             c.DataVer = QStringLiteral("12.1");
             c.DataVerKbn = 2;
         }),
         {0, 1, 2, 4}},
        {"exactly 12.1.4",
         cond([](TDataKensakuRec& c) {
             c.DataVer = QStringLiteral("12.1.4");
             c.DataVerKbn = 3;
         }),
         {2}},
        {"major.minor 16.9", cond([](TDataKensakuRec& c) { c.DataVer = QStringLiteral("16.9"); }), {1}},
        {"code prefix in any case", cond([](TDataKensakuRec& c) { c.DataCode = QStringLiteral("ab"); }), {0, 1}},
        {"name in half or full width", cond([](TDataKensakuRec& c) { c.DataName = QStringLiteral("abc"); }), {0, 1}},
        {"person in charge", cond([](TDataKensakuRec& c) { c.Tanto = 7; }), {1}},
        {"the wizard's lines",
         cond([](TDataKensakuRec& c) {
             c.DataType = -13;
             c.DataVer = QStringLiteral("17");
             c.DataVerKbn = 1;
         }),
         {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnDataListFilter(list, c.c), c.expected) << c.what;
}

// A name counts as an empty slot when it is empty, only half or full width blanks, or one of the
// two fixed slot names. Any other name, such as "A", makes the row a data row.
TEST(DataSentakuFilter, EmptySlotsAndSortFields)
{
    TDataListRec e;
    for (const QString& name :
         {QString(), QStringLiteral(u"　 "), QStringLiteral(u"空き領域"), QStringLiteral(u"新しい領域")}) {
        e.DataListName = name;
        EXPECT_TRUE(fnIsEmptySlot(e)) << name.toStdString();
    }
    e.DataListName = QStringLiteral("A");
    EXPECT_FALSE(fnIsEmptySlot(e));
    // Columns 0, 11 and 13 sort by record number. Columns 12 and 14 to 18 each have their own
    // field. Only these columns are checked.
    const std::pair<int, TBrSortField> fields[] = {{0, brsfRec},    {11, brsfRec},  {12, brsfDataCode},
                                                   {13, brsfRec},   {14, brsfName}, {15, brsfNendo},
                                                   {16, brsfKikan}, {17, brsfPath}, {18, brsfDataVer}};
    for (const auto& [column, field] : fields)
        EXPECT_EQ(fnSortFieldOfColumn(column), field) << column;
}

} // namespace

// The incremental search takes the character typed: the numeric pad's operators and the
// punctuation keys add their own marks, not characters made up from key numbers; keys that
// type nothing printable add nothing.
TEST(IncSearchKeyTest, AddsTheCharacterTyped)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        bool adds;
        QChar added;
    };
    // Letters come back upper-cased whatever the shift state. Keypad digits and operators give the
    // same character as the main keys. Enter, Return, Space, control characters and keys with no
    // text add nothing.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true, QLatin1Char('A')},
        {Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), true, QLatin1Char('A')},
        {Qt::Key_7, Qt::NoModifier, QStringLiteral("7"), true, QLatin1Char('7')},
        {Qt::Key_3, Qt::KeypadModifier, QStringLiteral("3"), true, QLatin1Char('3')},
        {Qt::Key_Asterisk, Qt::KeypadModifier, QStringLiteral("*"), true, QLatin1Char('*')},
        {Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"), true, QLatin1Char('+')},
        {Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-"), true, QLatin1Char('-')},
        {Qt::Key_Slash, Qt::KeypadModifier, QStringLiteral("/"), true, QLatin1Char('/')},
        {Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"), true, QLatin1Char('-')},
        {Qt::Key_Semicolon, Qt::NoModifier, QStringLiteral(";"), true, QLatin1Char(';')},
        {Qt::Key_At, Qt::NoModifier, QStringLiteral("@"), true, QLatin1Char('@')},
        {Qt::Key_BracketLeft, Qt::NoModifier, QStringLiteral("["), true, QLatin1Char('[')},
        {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), false, QChar()},
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), false, QChar()},
        {Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), false, QChar()},
        {Qt::Key_F2, Qt::NoModifier, QString(), false, QChar()},
        {Qt::Key_Down, Qt::NoModifier, QString(), false, QChar()},
        {Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"), false, QChar()},
        {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), false, QChar()},
    };
    for (const Case& c : cases) {
        // The out character is checked only when a character is reported as added.
        QChar out;
        EXPECT_EQ(searchCharOfKey(c.key, c.mods, c.text, out), c.adds) << c.key;
        if (c.adds) {
            EXPECT_EQ(out, c.added) << c.key;
        }
    }
}

TEST(IncSearchRow, FindsTheNextMatchingCodeAfterTheFocusAndWrapsRound)
{
    const QStringList codes{QStringLiteral("A10"), QStringLiteral("B20"), QStringLiteral("a11"), QStringLiteral("C30")};
    // The search gets each row's code through this callback, so it runs over a plain list with no
    // grid.
    const auto codeOf = [&](int ARow) { return codes.at(ARow); };
    const struct {
        int focused;
        const char* key;
        int expected;
    } cases[] = {
        {0, "A", 2},   // the next match after the focus, letter case ignored
        {2, "a", 0},   // wraps round to the first rows
        {0, "A10", 0}, // the focused row itself when nothing else matches
        {1, "Z", -1},  // no row
        {3, "", 0},    // an empty key matches the next row, after wrapping
    };
    for (const auto& c : cases)
        EXPECT_EQ(fnIncSearchRow(static_cast<int>(codes.size()), c.focused, codeOf, QString::fromLatin1(c.key)),
                  c.expected)
            << c.key << " from " << c.focused;
}

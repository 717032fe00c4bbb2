/*
 * Tests the text forms of journal entries. Layout 0 is tab-separated with 30 or 41 columns, and
 * layouts 1 and 2 are comma-separated with quoted fields. Other tests cover text cleaning, the
 * slip-number strings, the ConvMedicalKGroup code mapping, the rate text and the approver code.
 * FakeRow supplies the export columns from a hash to the line writers. TTextIO::SplitTextLine
 * splits a written line back into fields, and SiwakeImportEntry reads those through a column map
 * into a TSWKREC plus TSiwakeImportExtras. The fixture resets the global AccInf, SystemDef and
 * consumption-tax state before and after each test, because the formats read them.
 */
#include "datasets/journal/SiwakeTextFormats.h"
#include "datasets/journal/TextIO.h"

#include "common/AccInf.h"
#include "common/ConsumptionTax.h"
#include "common/SystemDef.h"
#include "testkit/ScriptedMessages.h"

#include <QHash>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// An export row from a table of column values; a missing column is null.
class FakeRow : public ISiwakeRowSource {
public:
    // Column name to value. A name that is not present, or a null QVariant, counts as null.
    QHash<QString, QVariant> v;
    bool isNull(const QString& n) const override { return !v.contains(n) || v.value(n).isNull(); }
    QString text(const QString& n) const override
    {
        const QVariant x = v.value(n);
        // Date-times become text with seconds, for example RTIME as "2024/05/11 09:08:07".
        // Everything else goes through QVariant::toString.
        if (x.typeId() == QMetaType::QDateTime)
            return x.toDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
        return x.toString();
    }
    int integer(const QString& n) const override { return v.value(n).toInt(); }
    Currency currency(const QString& n) const override { return Currency::fromDouble(v.value(n).toDouble()); }
    QDateTime dateTime(const QString& n) const override { return v.value(n).toDateTime(); }
};

// Values are chosen so each conversion shows. SCODE has a trailing space, BCODE and R_HCODE are a
// single space, and TEKTEXT holds a TAB and quotes. TORTEXT holds CR LF, LINKKUB 12 with LINKREC 3
// gives the slip number "振:3", and KGROUP 1420 is one that ConvMedicalKGroup changes.
FakeRow sampleRow()
{
    FakeRow r;
    r.v = {
        {"HIZUKE", QDateTime(QDate(2024, 5, 10), QTime())},
        {"KESSAN", 0},
        {"DNUM", 7},
        {"SNUM", 12},
        {"SCODE", QStringLiteral("01 ")},
        {"KGROUP", QStringLiteral("1420")},
        {"USERCODE", QStringLiteral("500")},
        {"HCODE", QStringLiteral("01")},
        {"BCODE", QStringLiteral(" ")},
        {"TAXCODE", 510},
        {"R_KGROUP", QStringLiteral("1234")},
        {"R_USERCODE", QStringLiteral("100")},
        {"R_HCODE", QStringLiteral(" ")},
        {"R_BCODE", QStringLiteral("10")},
        {"R_TAXCODE", 910},
        {"KINGAKU", QStringLiteral("1000")},
        {"ZEIGAKU", QStringLiteral("90")},
        {"ZEIRITUNO", 0},
        {"AUTCALCU", 1},
        {"TAXCALCU", 0},
        {"OLDRATE", 0},
        {"RIT", 0},
        {"R_RIT", 10},
        {"TEKTEXT", QStringLiteral(u"仕入\t\"特急\"")},
        {"TORTEXT", QStringLiteral(u"取引先\r\nA")},
        {"FUSEN1", 2},
        {"FUSEN2", 0},
        {"COMMENT", QStringLiteral(u"メモ")},
        {"AO_COMMENT", QString()},
        {"LINKKUB", 12},
        {"LINKREC", 3},
        {"RTIME", QDateTime(QDate(2024, 5, 11), QTime(9, 8, 7))},
        {"KNAME", QStringLiteral(u"仕入")},
        {"HNAME", QStringLiteral(u"補助")},
        {"BNAME", QString()},
        {"SIKIN", 11},
        {"R_KNAME", QStringLiteral(u"現金")},
        {"R_HNAME", QString()},
        {"R_BNAME", QStringLiteral(u"部門")},
        {"R_SIKIN", 22},
        {"SHONIN_OPCODE", 10005},
        {"SHONIN_NAME", QStringLiteral(u"承認者")},
        {"SHONIN_HIZUKE", QDateTime(QDate(2024, 5, 12), QTime(13, 14, 15))},
    };
    return r;
}

class SiwakeTextFormats : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAccInf();
        resetSystemDef();
        resetConsumptionTax();
        AccInf.DataVerMajor = 12;
        // The rate table is built after the version is set. The range test changes DataVerMajor
        // and rebuilds the table the same way.
        pcSetZeirituTable(QDate());
        // Imports take this operator code: each imported entry's OPCODE is 10003.
        SystemDef.OPCODE = 10003;
        // With GROUPID 1, the layout-1 line writes approver 10005 as "5", as SiwakeApproverCode
        // does for group 1.
        SystemDef.GROUPID = 1;
    }
    void TearDown() override
    {
        resetConsumptionTax();
        resetAccInf();
        resetSystemDef();
    }
    QStringList split(const QString& line, const QString& sep)
    {
        // SplitTextLine ends every field with '\n', so the final, empty piece is dropped. A line
        // of 30 fields gives exactly 30 strings.
        QStringList out = io.SplitTextLine(line, sep).split(QLatin1Char('\n'));
        out.removeLast();
        return out;
    }
    TTextIO io;
};

} // namespace

TEST_F(SiwakeTextFormats, Layout0MapHasThirtyOrFortyOneColumns)
{
    const TSWKIMPREC plain = SiwakeLayout0Map(false);
    // These values are column numbers. The plain map puts both the code and the user code at
    // columns 6 and 11, and the consolidated map adds eleven columns, from L_KNAME at 30 to
    // SYOUNIN_HIZUKE at 40.
    EXPECT_EQ(plain.ITEMCOUNT, 30);
    EXPECT_EQ(plain.L_KCODE, 6);
    EXPECT_EQ(plain.L_USERCODE, 6);
    EXPECT_EQ(plain.R_KCODE, 11);
    EXPECT_EQ(plain.R_USERCODE, 11);
    EXPECT_EQ(plain.L_TAXUH, 0);
    EXPECT_EQ(plain.EDITDATE, 29);
    EXPECT_EQ(plain.SYOUNIN_HIZUKE, 0);
    const TSWKIMPREC gassan = SiwakeLayout0Map(true);
    EXPECT_EQ(gassan.ITEMCOUNT, 41);
    EXPECT_EQ(gassan.L_KNAME, 30);
    EXPECT_EQ(gassan.SYOUNIN_HIZUKE, 40);
}

TEST_F(SiwakeTextFormats, HeadersOfLayoutsOneAndTwo)
{
    // The 26 names both layouts share. Layout 1 adds nine more (35 columns) and layout 2 adds five
    // (31 columns). Layout 0 has no header line.
    const QString common = QStringLiteral(
        u"\"日付\",\"決算区分\",\"証憑番号\",\"本支店コード\",\"支店名\",\"借方分類コード\",\"借方科目コード\","
        u"\"借方補助コード\",\"借方部門コード\",\"借方消費税コード\",\"借方科目名\",\"借方補助名\",\"借方部門名\","
        u"\"貸方分類コード\",\"貸方科目コード\",\"貸方補助コード\",\"貸方部門コード\",\"貸方消費税コード\","
        u"\"貸方科目名\",\"貸方補助名\",\"貸方部門名\",\"金額\",\"税額\",\"税額自動区分\",\"税入力区分\",\"税率\",");
    EXPECT_EQ(SiwakeHeaderLine(1),
              common +
                  QStringLiteral(u"\"摘要（上段）\",\"取引先（下段）\",\"付箋\",\"メモ\",\"事務所メモ\",\"作成日\","
                                 u"\"承認日\",\"承認者コード\",\"承認者名\""));
    EXPECT_EQ(SiwakeHeaderLine(2),
              common + QStringLiteral(u"\"税率区分\",\"摘要（上段）\",\"取引先（下段）\",\"付箋\",\"メモ\""));
    EXPECT_EQ(SiwakeHeaderLine(1).count(QLatin1Char(',')), 34);
    EXPECT_EQ(SiwakeHeaderLine(2).count(QLatin1Char(',')), 30);
    EXPECT_EQ(SiwakeHeaderLine(0), QString());
}

TEST_F(SiwakeTextFormats, TextsAreCleanedBothWays)
{
    // Mode 0 drops TAB, CR and LF and turns double quotes into apostrophes. Mode 1 also gives
    // apostrophes, and mode 2 gives U+201D. ConvInText goes back: apostrophes become double
    // quotes, and TAB and LF are dropped.
    EXPECT_EQ(ConvOutText(QStringLiteral("a\t\"b\"\r\nc"), 0), QStringLiteral("a'b'c"));
    EXPECT_EQ(ConvOutText(QStringLiteral("\"b\""), 1), QStringLiteral("'b'"));
    EXPECT_EQ(ConvOutText(QStringLiteral("\"b\""), 2), QStringLiteral(u"\u201Db\u201D"));
    EXPECT_EQ(ConvInText(QStringLiteral("a'b'\tc\n")), QStringLiteral("a\"b\"c"));
}

TEST_F(SiwakeTextFormats, DenpyouNumbers)
{
    // Kinds 12, 13 and 14 each get their own prefix before a colon and the number. A number of 0,
    // or any other kind such as 15, gives plain "0".
    EXPECT_EQ(FormatDenpyouNo(12, 5), QStringLiteral(u"振:5"));
    EXPECT_EQ(FormatDenpyouNo(13, 1), QStringLiteral(u"入:1"));
    EXPECT_EQ(FormatDenpyouNo(14, 9), QStringLiteral(u"出:9"));
    EXPECT_EQ(FormatDenpyouNo(12, 0), QStringLiteral("0"));
    EXPECT_EQ(FormatDenpyouNo(15, 4), QStringLiteral("0"));
    struct Case {
        QString text;
        int kind, number;
    };
    const Case cases[] = {
        {QStringLiteral(u"振:12"), 12, 12},
        {QStringLiteral(u" 入 :3"), 13, 3},
        {QStringLiteral(u"出:7:x"), 0, 0},
        {QStringLiteral(u"振:0"), 0, 0},
        {QStringLiteral(u"他:4"), 0, 0},
        {QStringLiteral("12"), 0, 0},
        {QString(), 0, 0},
    };
    for (const Case& c : cases) {
        // Both start at -1 to show that the parser writes 0 to each of them even when it rejects
        // the text.
        int kind = -1, number = -1;
        EXPECT_EQ(ParseDenpyouNo(c.text, kind, number), c.kind != 0) << c.text.toStdString();
        EXPECT_EQ(kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(number, c.number) << c.text.toStdString();
    }
}

TEST_F(SiwakeTextFormats, MedicalClassificationCodes)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"1100", "1110"}, {"1120", "1130"}, {"1420", "1400"}, {"4365", "4100"}, {"4370", "4110"},
                 {"9300", "8300"}, {"9900", "9900"}, {"1234", "1234"}, {"ABC", "ABC"}};
    // Codes not in the mapping pass through unchanged, including text that is not a number.
    for (const auto& c : cases)
        EXPECT_EQ(ConvMedicalKGroup(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST_F(SiwakeTextFormats, RateTextAndApproverCode)
{
    // With the first rate zero, the second rate with kind 4 gives "8*". With only the first rate,
    // 10 and kind 0, the result is plain "10".
    EXPECT_EQ(SiwakeRateText(Currency(), Currency::fromUnits(8), 4), QStringLiteral("8*"));
    EXPECT_EQ(SiwakeRateText(Currency::fromUnits(10), Currency(), 0), QStringLiteral("10"));
    EXPECT_EQ(SiwakeRateText(Currency(), Currency(), 0), QStringLiteral("0"));
    // Group 1 drops the leading 10000 ("5"), an approver code of 0 gives an empty string, and
    // group 0 keeps the full number.
    EXPECT_EQ(SiwakeApproverCode(10005, 1), QStringLiteral("5"));
    EXPECT_EQ(SiwakeApproverCode(0, 1), QString());
    EXPECT_EQ(SiwakeApproverCode(10005, 0), QStringLiteral("10005"));
}

TEST_F(SiwakeTextFormats, Layout0LineIsReadBackIntoTheSameEntry)
{
    const FakeRow row = sampleRow();
    const QString line = SiwakeLayout0Line(row, false);
    const QStringList cols = line.split(QLatin1Char('\t'));
    ASSERT_EQ(cols.size(), 30);
    EXPECT_EQ(cols.at(0), QStringLiteral("2024/05/10"));
    // SCODE "01 " is written without its trailing space.
    EXPECT_EQ(cols.at(4), QStringLiteral("01"));
    // In the raw line texts are quoted, the TAB and CR LF are gone, and the double quotes have
    // become apostrophes.
    EXPECT_EQ(cols.at(21), QStringLiteral(u"\"仕入'特急'\""));
    EXPECT_EQ(cols.at(22), QStringLiteral(u"\"取引先A\""));
    EXPECT_EQ(cols.at(27), QStringLiteral(u"\"振:3\""));
    // AO_COMMENT is an empty string and writes an empty, unquoted column.
    EXPECT_EQ(cols.at(28), QString());
    // The plain layout writes RTIME as a date only. The consolidated layout adds the time.
    EXPECT_EQ(cols.at(29), QStringLiteral("2024/05/11"));

    const QStringList fields = split(line, QStringLiteral("\t"));
    ASSERT_EQ(fields.size(), 30);
    TSWKREC r;
    TSiwakeImportExtras x;
    SiwakeImportEntry(fields, SiwakeLayout0Map(false), TSiwakeImportContext(), r, x);
    EXPECT_EQ(r.HIZUKE, QDate(2024, 5, 10));
    // The file's DNUM goes to the extras, not into the entry.
    EXPECT_EQ(x.FileDNUM, 7);
    EXPECT_EQ(r.SNUM, 12);
    EXPECT_EQ(r.SCODE, QStringLiteral("01"));
    EXPECT_EQ(r.LK.KCODE, QStringLiteral("500"));
    EXPECT_EQ(r.LK.HCODE, QStringLiteral("01"));
    EXPECT_EQ(r.LK.TAXCODE, 510);
    // A code of one space comes back as one space, unlike SCODE, whose trailing space is dropped
    // on writing.
    EXPECT_EQ(r.RK.HCODE, QStringLiteral(" "));
    EXPECT_EQ(r.RK.BCODE, QStringLiteral("10"));
    EXPECT_EQ(r.KINGAKU, Currency::fromUnits(1000));
    EXPECT_EQ(r.ZEIGAKU, Currency::fromUnits(90));
    // The apostrophes written out come back as double quotes.
    EXPECT_EQ(r.TEKTEXT, QStringLiteral(u"仕入\"特急\""));
    EXPECT_EQ(r.TORTEXT, QStringLiteral(u"取引先A"));
    EXPECT_EQ(r.FUSEN1, 2);
    EXPECT_EQ(r.COMMENT, QStringLiteral(u"メモ"));
    EXPECT_EQ(x.DenpyouKbn, 12);
    EXPECT_EQ(x.DenpyouNo, 3);
    // TAISHAKU and OPCODE are set by the import itself, not read from the line.
    EXPECT_EQ(r.TAISHAKU, 1);
    EXPECT_EQ(r.OPCODE, 10003);
    EXPECT_TRUE(r.LK.KNAME.isEmpty()); // filled by the validation
}

TEST_F(SiwakeTextFormats, ConsolidationColumnsTravelWithTheEntry)
{
    FakeRow row = sampleRow();
    row.v["TEKTEXT"] = QStringLiteral(u"消費税振替");
    const QString line = SiwakeLayout0Line(row, true);
    const QStringList fields = split(line, QStringLiteral("\t"));
    ASSERT_EQ(fields.size(), 41);
    EXPECT_EQ(fields.at(29), QStringLiteral("2024/05/11 09:08:07"));
    TSWKREC r;
    TSiwakeImportExtras x;
    TSiwakeImportContext ctx;
    ctx.GassanIO = true;
    // GassanIO must be set along with the 41-column map for the name, SIKIN, approval and
    // edit-time columns to be read.
    SiwakeImportEntry(fields, SiwakeLayout0Map(true), ctx, r, x);
    EXPECT_EQ(r.LK.KNAME, QStringLiteral(u"仕入"));
    EXPECT_EQ(r.RK.BNAME, QStringLiteral(u"部門"));
    EXPECT_EQ(r.LK.SIKIN, 11);
    EXPECT_EQ(r.RK.SIKIN, 22);
    EXPECT_EQ(r.SYOUNIN_OPCODE, 10005);
    EXPECT_EQ(r.SYOUNIN_OPNAME, QStringLiteral(u"承認者"));
    EXPECT_EQ(r.SYOUNIN_HIZUKE, QDate(2024, 5, 12));
    EXPECT_EQ(x.EditTime, QDateTime(QDate(2024, 5, 11), QTime(9, 8, 7)));
    // With this TEKTEXT and a consolidated import, the entry is expected to get LINKKUB and FUSEN5
    // of 9.
    EXPECT_EQ(r.LINKKUB, 9);
    EXPECT_EQ(r.FUSEN5, 9);

    row.v["SHONIN_HIZUKE"] = QVariant();
    const QStringList unapproved = split(SiwakeLayout0Line(row, true), QStringLiteral("\t"));
    ASSERT_EQ(unapproved.size(), 41);
    // r and x are reused from the first import. The approver code and name must therefore be
    // overwritten when the approval date is empty, even though SHONIN_OPCODE and SHONIN_NAME are
    // still in the row.
    SiwakeImportEntry(unapproved, SiwakeLayout0Map(true), ctx, r, x);
    EXPECT_EQ(r.SYOUNIN_OPCODE, 0);
    EXPECT_TRUE(r.SYOUNIN_OPNAME.isEmpty());
}

TEST_F(SiwakeTextFormats, ImportedValuesOutsideTheirRangesAreReplaced)
{
    AccInf.TAXDEFUH = 1;
    const TSWKIMPREC map = SiwakeLayout0Map(false);
    // Each call starts from a fresh sample line, so one change never carries into the next.
    auto import = [&](std::function<void(QStringList&)> change) {
        QStringList f = split(SiwakeLayout0Line(sampleRow(), false), QStringLiteral("\t"));
        change(f);
        TSWKREC r;
        TSiwakeImportExtras x;
        SiwakeImportEntry(f, map, TSiwakeImportContext(), r, x);
        return r;
    };
    // With TAXDEFUH 1, a TAXCALCU of -1 or 3 is replaced by 1. A left tax code of 810 with
    // TAXCALCU 0 gives 2.
    EXPECT_EQ(import([](QStringList& f) { f[19] = QStringLiteral("-1"); }).TAXCALCU, 1);
    EXPECT_EQ(import([](QStringList& f) { f[19] = QStringLiteral("3"); }).TAXCALCU, 1);
    EXPECT_EQ(import([](QStringList& f) {
                  f[9] = QStringLiteral("810");
                  f[19] = QStringLiteral("0");
              }).TAXCALCU,
              2);
    EXPECT_EQ(import([](QStringList& f) { f[1] = QStringLiteral("2"); }).KESSAN, 0);
    EXPECT_EQ(import([](QStringList& f) { f[1] = QStringLiteral("1"); }).KESSAN, 1);
    EXPECT_EQ(import([](QStringList& f) { f[18] = QStringLiteral("5"); }).AUTCALCU, 1);
    EXPECT_EQ(import([](QStringList& f) { f[23] = QStringLiteral("4"); }).FUSEN1, 0);
    // Amounts drop their fraction, and text that is not a number gives zero.
    EXPECT_EQ(import([](QStringList& f) { f[15] = QStringLiteral("1234.56"); }).KINGAKU, Currency::fromUnits(1234));
    EXPECT_EQ(import([](QStringList& f) { f[15] = QStringLiteral("abc"); }).KINGAKU, Currency());
    // A date that cannot be read becomes 1899-12-30.
    EXPECT_EQ(import([](QStringList& f) { f[0] = QStringLiteral("x"); }).HIZUKE, QDate(1899, 12, 30));
    EXPECT_EQ(import([](QStringList& f) { f[17] = QStringLiteral("3"); }).ZEIRITUNO, 0);
    // Leading spaces are trimmed and the text is cut to 48 characters.
    EXPECT_EQ(import([](QStringList& f) { f[21] = QStringLiteral("  ") + QString(60, QLatin1Char('a')); }).TEKTEXT,
              QString(48, QLatin1Char('a')));
    EXPECT_EQ(import([](QStringList& f) { f[20] = QStringLiteral("3"); }).OLDRATE, 3);
    EXPECT_EQ(import([](QStringList& f) { f[20] = QStringLiteral("5"); }).OLDRATE, 0);
    // Under data version 11, with the rate table rebuilt, OLDRATE 3 is no longer kept and the left
    // rate kind is 0.
    AccInf.DataVerMajor = 11;
    pcSetZeirituTable(QDate());
    const TSWKREC old = import([](QStringList& f) { f[20] = QStringLiteral("3"); });
    EXPECT_EQ(old.OLDRATE, 0);
    EXPECT_EQ(old.LK.ZEIRITUKBN, 0);
}

TEST_F(SiwakeTextFormats, Layout2ImportMarksTheEntryAndAdjustsDepartments)
{
    // File format 2 is read through the plain layout-0 map and line.
    QStringList f = split(SiwakeLayout0Line(sampleRow(), false), QStringLiteral("\t"));
    TSiwakeImportContext ctx;
    ctx.FileFormat = 2;
    TSWKREC r;
    TSiwakeImportExtras x;
    ctx.BumonKanri = 0;
    SiwakeImportEntry(f, SiwakeLayout0Map(false), ctx, r, x);
    EXPECT_EQ(r.FUSEN3, 1);
    // The SNUM of 12 becomes the link key "SNO=12,". The slip number in column 27 is not taken, so
    // DenpyouKbn stays 0.
    EXPECT_EQ(r.LINKKEY, QStringLiteral("SNO=12,"));
    EXPECT_EQ(r.LINKKUB, 15);
    EXPECT_EQ(x.DenpyouKbn, 0);
    // BumonKanri 0 clears the department codes. With BumonKanri 2 the right side keeps "10", while
    // the left side's single space becomes "00".
    EXPECT_EQ(r.RK.BCODE, QString());
    ctx.BumonKanri = 2;
    SiwakeImportEntry(f, SiwakeLayout0Map(false), ctx, r, x);
    EXPECT_EQ(r.LK.BCODE, QStringLiteral("00"));
    EXPECT_EQ(r.RK.BCODE, QStringLiteral("10"));
}

TEST_F(SiwakeTextFormats, Layouts1And2Lines)
{
    AccInf.DATATYPE = 3;
    const FakeRow row = sampleRow();
    // Layout 1 takes the branch name as a parameter and writes it into column 4.
    const QStringList one = split(SiwakeLayout12Line(row, 1, QStringLiteral(u"本店")), QStringLiteral(","));
    ASSERT_EQ(one.size(), 35);
    EXPECT_EQ(one.at(0), QStringLiteral("2024/05/10"));
    EXPECT_EQ(one.at(4), QStringLiteral(u"本店"));
    EXPECT_EQ(one.at(5), QStringLiteral("1420")); // no conversion in layout 1
    EXPECT_EQ(one.at(25), QStringLiteral("10"));  // the credit side's rate, the entry's kind 0
    EXPECT_EQ(one.at(26), QStringLiteral(u"仕入'特急'"));
    // Layout 1 writes full date-times for the edit and approval columns, and the approver code
    // with the group shortening.
    EXPECT_EQ(one.at(31), QStringLiteral("2024/05/11 09:08:07"));
    EXPECT_EQ(one.at(32), QStringLiteral("2024/05/12 13:14:15"));
    EXPECT_EQ(one.at(33), QStringLiteral("5"));
    EXPECT_EQ(one.at(34), QStringLiteral(u"承認者"));
    const QString two = SiwakeLayout12Line(row, 2, QString());
    // Layout 2 passes KGROUP 1420 through ConvMedicalKGroup (1400), while the right side's 1234
    // stays as it is.
    EXPECT_TRUE(two.startsWith(QStringLiteral("\"2024/05/10\",\"0\",\"12\",\"01\",\"\",\"1400\",\"500\"")))
        << two.toStdString();
    EXPECT_TRUE(two.contains(QStringLiteral(",\"1234\",\"100\",")));
    // Layout 2 turns double quotes into U+201D instead of apostrophes, and ends with the memo
    // column.
    EXPECT_TRUE(two.endsWith(QStringLiteral(u",\"0\",\"仕入\u201D特急\u201D\",\"取引先A\",\"2\",\"メモ\"")))
        << two.toStdString();
}

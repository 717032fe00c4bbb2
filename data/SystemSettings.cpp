// The logged-on operator's settings: his SYSDEF row (display, print and input settings),
// his keys of the typed registry SYSREG, the office rows of SYSTEMINI; the narrower
// writes and the deletes of his log-on and window-size rows.
#include "data/DataModule.h"

#include "common/ConstantTables.h"
#include "common/FbErrorReport.h"
#include "common/NumberHelpers.h"
#include "common/ProcessValues.h"
#include "common/RtlErrors.h"
#include "common/SystemDef.h"
#include "common/TransactionOrReport.h"
#include "data/DataModuleSeams.h"
#include "data/SystemSettingsSteps.h"
#include "platform/firebird/ReadOnlyStarts.h"

#include <algorithm>
#include <optional>

namespace {

// Message for a failed SYSDEF read at log-on. It is the same text as SystemIni's read message.
const QString kGetFailed = QStringLiteral(u"システム情報の取得に失敗しました。\rアプリケーションを終了します。");
const QString kPutFailed =
    QStringLiteral(u"システム情報の書き込みに失敗しました。\r現在のシステム設定は保存されません。");
// The read message with a marker for the SSTR field. It is used only by fnGetMessage.
const QString kMessageFailed =
    QStringLiteral(u"システム情報の取得に失敗しました。\rアプリケーションを終了します。(SSTRﾌｨｰﾙﾄﾞ)");

// The type names passed to funcGetSysReg and funcPutSysReg, choosing an integer or a text key.
const QString kInt = QStringLiteral(u"整数");
const QString kText = QStringLiteral(u"文字");

// SYSREG keys of the operator's settings.
namespace key {
const QString NextItem = QStringLiteral(u"次項目移動区分");
const QString KCodeLen = QStringLiteral(u"科目コード桁数");
const QString HCodeLen = QStringLiteral(u"補助コード桁数");
const QString BCodeLen = QStringLiteral(u"部門コード桁数");
const QString HizukeFocus = QStringLiteral(u"仕訳日付フォーカス");
const QString Motocho1Gyo = QStringLiteral(u"元帳１行出力区分");
const QString FusenMark = QStringLiteral(u"元帳付箋マーク出力区");
const QString RensoFilter = QStringLiteral(u"連想辞書抽出条件区分");
const QString SaisyuGyoZan = QStringLiteral(u"元帳最終行残高出力区");
const QString Syukei = QStringLiteral(u"試算表集計出力区分");
const QString MotochoTitle = QStringLiteral(u"元帳タイトル出力区分");
const QString BSKaipage = QStringLiteral(u"試算表ＢＳ改ページ区");
const QString SisanTitleOut = QStringLiteral(u"試算表タイトル出力区");
const QString Kikan = QStringLiteral(u"試算表期間出力区分");
const QString Title = QStringLiteral(u"試算表タイトル");
const QString Title2Ki = QStringLiteral(u"２期試算表タイトル");
const QString AllBS = QStringLiteral(u"全科目ＢＳタイトル");
const QString AllSisan = QStringLiteral(u"全科目資産タイトル");
const QString AllFusai = QStringLiteral(u"全科目負債タイトル");
const QString AllPL = QStringLiteral(u"全科目ＰＬタイトル");
const QString A4Sisan = QStringLiteral(u"定形A4資産タイトル");
const QString A4Fusai = QStringLiteral(u"定形A4負債タイトル");
const QString A4PL = QStringLiteral(u"定形A4ＰＬタイトル");
const QString A4Hanbai = QStringLiteral(u"定形A4販売費タイトル");
const QString A3BS = QStringLiteral(u"定形A3ＢＳタイトル");
const QString A3PL = QStringLiteral(u"定形A3ＰＬタイトル");
const QString HasonCheck = QStringLiteral(u"データ破損チェック区");
const QString DataPlace = QStringLiteral(u"サーバのデータの場所");
const QString TekiyoEdit = QStringLiteral(u"摘要項目の編集モード");
const QString TekiyoNasi = QStringLiteral(u"摘要項目の入力区分");
const QString TorihikiNasi = QStringLiteral(u"取引先項目の入力区分");
const QString UramenKeisen = QStringLiteral(u"裏面の罫線印刷区分");
const QString TCodeOut = QStringLiteral(u"消費税コード印刷区分");
const QString TegataSosai = QStringLiteral(u"決算書手形相殺区分");
const QString HanbaihiKumikomi = QStringLiteral(u"決算書販売費組入区分");
const QString GyoChosei = QStringLiteral(u"試算表行数調整区分");
const QString RensoInput = QStringLiteral(u"連想辞書コード入力区");
const QString RensoSort = QStringLiteral(u"連想辞書リスト並び順");
// The four input-method switches of the description item (element 1 of the ImpCtrl
// fields) and of the business-partner item (element 2).
const QString ImpJisyo[2] = {QStringLiteral(u"摘要＿辞書開く区分"), QStringLiteral(u"取引先＿辞書開く区分")};
const QString ImpRenso[2] = {QStringLiteral(u"摘要＿連想開く区分"), QStringLiteral(u"取引先＿連想開く区分")};
const QString ImpAuto[2] = {QStringLiteral(u"摘要＿自動開く区分"), QStringLiteral(u"取引先＿自動開く区分")};
const QString ImpNasi[2] = {QStringLiteral(u"摘要＿入力なし区分"), QStringLiteral(u"取引先＿入力なし区分")};
const QString SeizoGokei = QStringLiteral(u"試算表製造集計行出区");
} // namespace key

// Edition 1 has its own first-log-on defaults, its own registry keys and its own forced values
// below.
bool isEdition1() { return EditionKbn == 1; }

// Bit n (from 1) of a bit set as a 0/1 flag, and a flag that sets its bit only when it is 1.
int bitFlag(int flags, int n) { return fnIsBitFlag(flags, n) ? 1 : 0; }
// Only sets the bit, never clears it. A set must be zeroed before a rebuild, as fnPutSysdef does.
// Any flag other than 1, such as 2, leaves the bit as it was.
void putFlag(int& flags, int flag, int n)
{
    if (flag == 1)
        pcSetBitFlag(flags, n);
}

// Accepts 0 to Last. Anything else raises rtl::RangeError naming the field, which fnGetSYSDEF
// reports as a failed read.
template <class E, int Last>
E enumFrom(int value, const char* field)
{
    if (value < 0 || value > Last)
        throw rtl::RangeError(QStringLiteral("%1 out of range: %2").arg(QLatin1String(field)).arg(value));
    return static_cast<E>(value);
}

// A step of another part that is not installed: the operator is told, the read goes on.
template <class F>
void optionalStep(F&& step)
{
    // Only ENotAvailable is caught. Any other exception reaches the caller's handler and ends the
    // log-on read.
    try {
        step();
    } catch (const ENotAvailable& e) {
        pcShowErrorDetail(platform::detailText(e), QString());
    }
}

} // namespace

// Reads and writes of one SYSREG integer key of the logged-on operator.
namespace {

// Read as a 64-bit value and narrowed. A stored value outside int raises from checkedNarrow.
int regInt(TDM& dm, const QString& AKey, const QString& ADefault, int AOPCODE)
{
    const QVariant v = dm.funcGetSysReg(AKey, kInt, ADefault, AOPCODE);
    return rtl::checkedNarrow<int>(v.toLongLong(), "SYSREG");
}

// The logged-on operator's key.
int regInt(TDM& dm, const QString& AKey, const QString& ADefault)
{
    return regInt(dm, AKey, ADefault, SystemDef.OPCODE);
}

// Uses funcGetSysReg's default operator, because no operator number is passed.
QString regText(TDM& dm, const QString& AKey, const QString& ADefault)
{
    return dm.funcGetSysReg(AKey, kText, ADefault).toString();
}

// Both writes pass no operator, so they use funcPutSysReg's default.
void putInt(TDM& dm, const QString& AKey, int AValue) { dm.funcPutSysReg(AKey, kInt, AValue); }
void putText(TDM& dm, const QString& AKey, const QString& AValue) { dm.funcPutSysReg(AKey, kText, AValue); }

QString num(int v) { return QString::number(v); }

// Whether the operator's SYSDEF row and the user-code rows are there, read in a read-only
// transaction (the caller's, when one is open).
bool sysDefSeeded(TDM& dm)
{
    // Transactions started while this object lives begin read-only. runInTransaction commits what
    // it started.
    const fb::ReadOnlyStarts reading(dm.IBTransactionDEF);
    return fb::runInTransaction(dm.IBTransactionDEF, fb::EndRule::Commit, [&] {
        fb::Query& q = dm.IBQSysDefGet;
        q.close();
        q.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM SYSDEF WHERE OPCODE=:OPCODE),\n"
                                "(SELECT COUNT(*) FROM USERCODE) FROM RDB$DATABASE"));
        q.paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
        q.open();
        // Both counts must be positive. Missing user-code rows alone send the log-on down the
        // writing path.
        const bool seeded = q.field(0).asInt64() > 0 && q.field(1).asInt64() > 0;
        q.close();
        return seeded;
    });
}

} // namespace

bool TDM::fnGetSYSDEF()
{
    try {
        // A log-on that finds the operator's row and the user codes in place only reads:
        // its transaction starts read-only and writes no page of the system database (a
        // registry key that is missing is stored by its own look-up). The first log-on
        // writes its rows in a writing transaction.
        const bool seeded = sysDefSeeded(*this);
        // Empty for a first log-on, so that transaction starts writing and can insert the SYSDEF
        // row and the user codes.
        std::optional<fb::ReadOnlyStarts> reading;
        if (seeded)
            reading.emplace(IBTransactionDEF);
        // Committed also when the caller had started the transaction; rolled back, also
        // then, after a failure.
        fb::TransactionGuard guard(IBTransactionDEF, fb::EndRule::RollBack, fb::Begin::Adopt);
        const QString select = QStringLiteral("SELECT * FROM SYSDEF WHERE OPCODE=:OPCODE");
        IBQSysDefGet.close();
        IBQSysDefGet.setSql(select);
        IBQSysDefGet.paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
        IBQSysDefGet.open();
        // No SYSDEF row for this operator: the default row is inserted before reading.
        if (IBQSysDefGet.eof()) {
            // The operator's first log-on: his default row and registry keys.
            IBQSysDefGet.close();
            IBQSysDefPut.close();
            IBQSysDefPut.setSql(QStringLiteral(
                "INSERT INTO SYSDEF(OPCODE,SankakuPlus,ColHeaderColor,ColHeaderGradColor1,ColHeaderGradColor2\n"
                ",ClientColor,ClientColor1,ClientColor2,TotalColor,ActiveColor,ROWHEADERCOLOR\n"
                ",NetColor1,NetColor2,PLineColor1,PLineColor2,DICSWITCH,DicTekAuto,DicTorAuto)\n"
                "VALUES(:OPCODE,1,:ColHeaderColor,:ColHeaderGradColor1,:ColHeaderGradColor2\n"
                ",:ClientColor,:ClientColor1,:ClientColor2,:TotalColor,:ActiveColor,:ROWHEADERCOLOR\n"
                ",:NetColor1,:NetColor2,:PLineColor1,:PLineColor2,:DICSWITCH,:DicTekAuto,:DicTorAuto)"));
            // Shorthand for a named parameter of the insert.
            auto p = [this](const char* name) -> fb::Param& { return IBQSysDefPut.paramByName(QLatin1String(name)); };
            p("OPCODE").setInteger(SystemDef.OPCODE);
            p("ColHeaderColor").setInteger(DefColHeaderColor);
            p("ROWHEADERCOLOR").setInteger(DefColHeaderColor);
            p("ColHeaderGradColor1").setInteger(DefGradColor1);
            p("ColHeaderGradColor2").setInteger(DefGradColor2);
            p("ClientColor").setInteger(DefClientColor);
            p("ClientColor1").setInteger(DefClientColor1);
            p("ClientColor2").setInteger(DefClientColor2);
            p("TotalColor").setInteger(DefTotalColor);
            p("ActiveColor").setInteger(DefActiveColor);
            p("NetColor1").setInteger(0xD7FFD7);
            p("NetColor2").setInteger(0xD7FFD7);
            p("PLineColor1").setInteger(0x007900);
            p("PLineColor2").setInteger(0x007900);
            // Edition 1 and the other editions get different dictionary defaults. SankakuPlus is
            // fixed to 1 in the statement text.
            p("DICSWITCH").setInteger(isEdition1() ? 2 : 0);
            p("DicTekAuto").setInteger(isEdition1() ? 2 : 1);
            p("DicTorAuto").setInteger(isEdition1() ? 0 : 1);
            IBQSysDefPut.execSQL();
            IBQSysDefPut.close();

            // Input-method switches: dictionary, associative, automatic, no input.
            int tekiyo[4] = {1, 0, 1, 0};
            int torihiki[4] = {1, 0, 1, 0};
            if (isEdition1()) {
                putInt(*this, key::NextItem, 1);
                putInt(*this, key::KCodeLen, 0);
                putInt(*this, key::HCodeLen, 0);
                putInt(*this, key::BCodeLen, 1);
                putInt(*this, key::HizukeFocus, 1);
                putInt(*this, key::SaisyuGyoZan, 1);
                putInt(*this, key::Syukei, 1);
                putInt(*this, key::Motocho1Gyo, 0);
                putInt(*this, key::FusenMark, 0);
                putInt(*this, key::RensoFilter, 1);
                const int t[4] = {0, 1, 1, 0};
                const int b[4] = {1, 0, 0, 0};
                std::copy(t, t + 4, tekiyo);
                std::copy(b, b + 4, torihiki);
            }
            // Item 0 writes the description keys, item 1 the business-partner keys.
            for (int item = 0; item < 2; ++item) {
                const int* v = item == 0 ? tekiyo : torihiki;
                putInt(*this, key::ImpJisyo[item], v[0]);
                putInt(*this, key::ImpRenso[item], v[1]);
                putInt(*this, key::ImpAuto[item], v[2]);
                putInt(*this, key::ImpNasi[item], v[3]);
            }
            // Reopens the same select so the row just inserted is read by the code below, like an
            // existing one.
            IBQSysDefGet.setSql(select);
            IBQSysDefGet.paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
            IBQSysDefGet.open();
        }

        // Reset at every log-on, not read from the row.
        SystemDef.FormSizeInit = false;
        SystemDef.PrintFontType = 0;
        SystemDef.ZenkaiMenuWinState = wsNormal;
        auto i = [this](const char* name) { return IBQSysDefGet.fieldByName(QLatin1String(name)).asInteger(); };
        auto s = [this](const char* name) { return IBQSysDefGet.fieldByName(QLatin1String(name)).asString(); };
        TSystemDef& d = SystemDef;
        d.IBPATHDAT = s("DATADIR");
        d.PrinterName = s("PRINTERNAME");
        d.AppLeft = i("MFLEFT");
        d.AppTop = i("MFTOP");
        d.AppWidth = i("MFWIDTH");
        d.AppHeight = i("MFHEIGHT");
        d.LastMenu = i("LASTMENU");
        d.FontName = s("FONTNAME");
        d.FontSize = i("FONTSIZE");
        d.FontStyle = i("FONTSTYLE");
        d.FontCharSet = i("FONTCHARSET");
        d.FontHeight = i("FONTHEIGHT");
        d.GridResize = i("GRIDRESIZE");
        d.ShowHint = i("SHOWHINT");
        d.GridMaxRow = i("GRIDMAXROW");
        d.GridRsiz = i("GRIDRSIZ");
        d.ClientColor = i("CLIENTCOLOR");
        d.ClientColor1 = i("CLIENTCOLOR1");
        d.ClientColor2 = i("CLIENTCOLOR2");
        d.ClientColor3 = i("CLIENTCOLOR3");
        d.ForeColor = i("FORECOLOR");
        d.BorderColor = i("BORDERCOLOR");
        d.ActiveColor = i("ACTIVECOLOR");
        d.ThruBorderColor = i("THRUBORDERCOLOR");
        d.ColHeaderColor = i("COLHEADERCOLOR");
        d.FixedTopColor = i("FIXEDTOPCOLOR");
        d.RowHeaderColor = i("ROWHEADERCOLOR");
        d.FixedLeftColor = i("FIXEDLEFTCOLOR");
        d.TotalColor = i("TOTALCOLOR");
        d.NetColor1 = i("NETCOLOR1");
        d.NetColor2 = i("NETCOLOR2");
        d.LineColor1 = i("PLINECOLOR1");
        d.LineColor2 = i("PLINECOLOR2");
        d.PreviewZOOM = i("PREVIEWZOOM");
        d.PanelColor = i("PANELCOLOR");
        d.PanelBackColor = i("PANELBACKCOLOR");
        d.MenuPrintSw = i("MENUPRINTSW");
        d.HojWait = i("HOJWAIT");
        d.DicSwitch = i("DICSWITCH");
        d.DicTekAuto = i("DICTEKAUTO");
        d.DicTorAuto = i("DICTORAUTO");
        d.DicUsednt = i("DICUSEDNT");
        d.DicType = i("DICTYPE");
        d.DicNum1 = i("DICNUM1");
        d.DicNum2 = i("DICNUM2");
        d.DicSortType = i("DICSORTTYPE");
        d.ColHeaderGradColor1 = i("COLHEADERGRADCOLOR1");
        d.ColHeaderGradColor2 = i("COLHEADERGRADCOLOR2");
        d.ShowDataSentaku = i("SHOWDATASENTAKU");
        d.ZenkaiDrive = s("ZENKAIDRIVE");
        d.UserPrint = i("USERPRINT");
        d.SwkTotal = i("SWKTOTAL");
        d.SwkLine = i("SWKLINE");
        d.KingakuPlus = i("KINGAKUPLUS");
        d.ZeroPrint = i("ZEROPRINT");
        d.SankakuPlus = i("SANKAKUPLUS");
        d.DicTekAutoAdd = i("TEK_AUTOUP");
        d.DicTorAutoAdd = i("TOR_AUTOUP");
        d.ZeigakuSanko = i("RESERVE1");
        d.Reserve2 = i("RESERVE2");
        d.SwkTorokuKakunin = i("RESERVE3");
        d.Reserve4 = i("RESERVE4");
        d.Reserve5 = i("RESERVE5");
        d.SSTR = s("SSTR");
        // A stored gradient colour of 0 is replaced by the defaults, so a row never given these
        // colours still shows a gradient.
        if (d.ColHeaderGradColor1 == 0)
            d.ColHeaderGradColor1 = 0xFFFFFF;
        if (d.ColHeaderGradColor2 == 0)
            d.ColHeaderGradColor2 = 0xBBBBBB;
        IBQSysDefGet.close();

        // Each flag is one bit of the reserve fields; pcSetBitFlag packs them in the same
        // positions when saving.
        d.FusainoBuKaiPage = bitFlag(d.Reserve2, 1);
        d.KessansyoSotowaku = bitFlag(d.Reserve2, 2);
        d.KyoyuDataAutoCopy = bitFlag(d.Reserve4, 1);
        d.KyoyuListKousin = bitFlag(d.Reserve4, 2);
        d.SyohyoKirikae = bitFlag(d.Reserve4, 3);
        d.SotaiSiwakeNoHyoji = bitFlag(d.Reserve4, 4);
        // Bit 5 gives 1 and bit 6 gives 2. With both set, bit 5 wins and the result is 1.
        d.BunsekiOutputGyoChosei = bitFlag(d.Reserve4, 5) ? 1 : (bitFlag(d.Reserve4, 6) ? 2 : 0);
        d.MotochoSaisyuGyoZanOut = bitFlag(d.Reserve4, 7);
        d.SiwakeDefHizukeHyoji = bitFlag(d.Reserve4, 8);
        d.MotochoInputModeZanHyoji = bitFlag(d.Reserve4, 9);
        d.NengoSwitch = bitFlag(d.Reserve4, 10);
        d.BunsekiNendoOrder = bitFlag(d.Reserve4, 11);

        // Office data (row 10: NAME, JYUSHO, TEL lines and three print switches) and the
        // data-access switch (row 20).
        d.Jimusho.clear();
        d.JimushoAddr.clear();
        d.JimushoTel.clear();
        d.JimushoPrint = d.JimushoPrintItem = d.JimushoPrintItem02 = 0;
        // Row 10 holds three text fields in InfoText and three print switches in Info1 to Info3. A
        // missing row leaves the cleared values.
        TSystemIniRec ini;
        ini.Rec = 10;
        // While IBTransactionDEF is active, GetSysIni rethrows a failure instead of reporting it,
        // so the failure ends here in this method's handler.
        if (GetSysIni(ini)) {
            d.Jimusho = GetExField_Value(ini.InfoText, QStringLiteral("NAME"));
            d.JimushoAddr = GetExField_Value(ini.InfoText, QStringLiteral("JYUSHO"));
            d.JimushoTel = GetExField_Value(ini.InfoText, QStringLiteral("TEL"));
            d.JimushoPrint = ini.Info1;
            d.JimushoPrintItem = ini.Info2;
            d.JimushoPrintItem02 = ini.Info3;
        }
        // 0 when row 20 is missing or its read fails.
        d.DataSeigenNasi = 0;
        TSystemIniRec ini20;
        ini20.Rec = 20;
        if (GetSysIni(ini20))
            d.DataSeigenNasi = ini20.Info1;

        // The registry keys: the firm's edition reads its own keys first.
        d.NextItemKeyPlus = 0;
        // Defaults for every edition. Edition 1 then replaces them with its own registry keys.
        d.KCodeLenMode = d.HCodeLenMode = d.BCodeLenMode = brkcLen4;
        d.SwkHizukeFocus = brsfDD;
        d.SisanhyoSyukei_OutputKbn = d.Motocho1Gyo = d.MotochoFusenMark = d.RensoJisyoFilterKbn = 0;
        if (isEdition1()) {
            d.NextItemKeyPlus = regInt(*this, key::NextItem, QStringLiteral("1"));
            d.KCodeLenMode =
                enumFrom<TBrKamokuCodeLen, brkcLen3>(regInt(*this, key::KCodeLen, QStringLiteral("0")), "KCodeLenMode");
            d.HCodeLenMode =
                enumFrom<TBrKamokuCodeLen, brkcLen3>(regInt(*this, key::HCodeLen, QStringLiteral("0")), "HCodeLenMode");
            d.BCodeLenMode =
                enumFrom<TBrKamokuCodeLen, brkcLen3>(regInt(*this, key::BCodeLen, QStringLiteral("1")), "BCodeLenMode");
            d.SwkHizukeFocus = enumFrom<TBrSwkHizukeFocus, brsfDD>(regInt(*this, key::HizukeFocus, QStringLiteral("1")),
                                                                   "SwkHizukeFocus");
            d.Motocho1Gyo = regInt(*this, key::Motocho1Gyo, QStringLiteral("0"));
            d.RensoJisyoFilterKbn = regInt(*this, key::RensoFilter, QStringLiteral("1"));
            // For edition 1 these become 1 and serve as the defaults of the two keys read next.
            // Otherwise the default comes from the Reserve bits and the 0 set above.
            d.MotochoSaisyuGyoZanOut = 1;
            d.SisanhyoSyukei_OutputKbn = 1;
        }
        const bool e1 = isEdition1();
        const QString zero = QStringLiteral("0"), one = QStringLiteral("1");
        d.MotochoFusenMark = regInt(*this, key::FusenMark, zero);
        // The key overrides bit 7 of Reserve4. The unpacked bit is only the default, given as text
        // through num. Example: bit 7 set and no key stored gives 1.
        d.MotochoSaisyuGyoZanOut = regInt(*this, key::SaisyuGyoZan, num(d.MotochoSaisyuGyoZanOut));
        d.SisanhyoSyukei_OutputKbn = regInt(*this, key::Syukei, num(d.SisanhyoSyukei_OutputKbn));
        d.MotochoTitle_OutputKbn = regInt(*this, key::MotochoTitle, e1 ? one : zero);
        d.SisanhyoBS_KaipageKbn = regInt(*this, key::BSKaipage, e1 ? zero : one);
        d.SisanhyoTitle_OutputKbn = regInt(*this, key::SisanTitleOut, e1 ? one : zero);
        d.SisanhyoKikan_OutputKbn = regInt(*this, key::Kikan, e1 ? one : zero);
        d.SisanhyoTitle = regText(*this, key::Title, QStringLiteral(u"試　算　表"));
        d.Sisanhyo2KiTitle = regText(*this, key::Title2Ki, QStringLiteral(u"２期比較試算表"));
        d.SisanhyoSubTitle_BS[1] = regText(*this, key::AllBS, QStringLiteral(u"資産・負債・純資産"));
        d.SisanhyoSubTitle_Sisan[1] = regText(*this, key::AllSisan, QStringLiteral(u"資産の部"));
        d.SisanhyoSubTitle_Fusai[1] = regText(*this, key::AllFusai, QStringLiteral(u"負債・純資産の部"));
        d.SisanhyoSubTitle_PL[1] = regText(*this, key::AllPL, QStringLiteral(u"損益"));
        d.SisanhyoSubTitle_Sisan[2] = regText(*this, key::A4Sisan, QStringLiteral(u"資産の部"));
        d.SisanhyoSubTitle_Fusai[2] = regText(*this, key::A4Fusai, QStringLiteral(u"負債・純資産の部"));
        d.SisanhyoSubTitle_PL[2] = regText(*this, key::A4PL, QStringLiteral(u"損益"));
        d.SisanhyoSubTitle_Hanbai[2] = regText(*this, key::A4Hanbai, QStringLiteral(u"販売費・一般管理費"));
        d.SisanhyoSubTitle_BS[3] = regText(*this, key::A3BS, QStringLiteral(u"資産・負債・純資産"));
        d.SisanhyoSubTitle_PL[3] = regText(*this, key::A3PL, QStringLiteral(u"損益"));
        // Slots that have no registry key are emptied, so stale titles do not remain.
        d.SisanhyoSubTitle_Hanbai[1].clear();
        d.SisanhyoSubTitle_BS[2].clear();
        d.SisanhyoSubTitle_Sisan[3].clear();
        d.SisanhyoSubTitle_Fusai[3].clear();
        d.SisanhyoSubTitle_Hanbai[3].clear();
        // The damage check is a setting of the whole group: its pseudo-operator 9999.
        const int groupOperator = rtl::checkedAdd(rtl::checkedMul(d.GROUPID, 10000), 9999);
        d.DataHasonCheck = regInt(*this, key::HasonCheck, one, groupOperator);
        d.DataPlaceRec = regInt(*this, key::DataPlace, zero);
        d.TekiyoEditMode = regInt(*this, key::TekiyoEdit, zero);
        d.DicTekiyoNasi = regInt(*this, key::TekiyoNasi, zero);
        d.DicTorihikiNasi = regInt(*this, key::TorihikiNasi, zero);
        d.SiwakechoUramenKeisen = regInt(*this, key::UramenKeisen, zero);
        d.SiwakechoTCodeOut = regInt(*this, key::TCodeOut, one);
        // Outside edition 1 the stored key is read but its value is overridden with 1.
        if (!e1)
            d.SiwakechoTCodeOut = 1;
        d.KessansyoTegataSosai = regInt(*this, key::TegataSosai, zero);
        d.KessansyoHanbaihiKumikomi = regInt(*this, key::HanbaihiKumikomi, zero);
        d.SisanhyoOutputGyoChosei = regInt(*this, key::GyoChosei, zero);
        d.RensoDicInputKbn = regInt(*this, key::RensoInput, zero);
        d.RensoDicSortType = regInt(*this, key::RensoSort, zero);
        // The ImpCtrl arrays start at index 1: element 1 holds the description item and element 2
        // the business-partner item.
        for (int item = 0; item < 2; ++item) {
            d.ImpCtrl_Jisyo[item + 1] = regInt(*this, key::ImpJisyo[item], one);
            d.ImpCtrl_JisyoRenso[item + 1] = regInt(*this, key::ImpRenso[item], zero);
            d.ImpCtrl_JisyoAuto[item + 1] = regInt(*this, key::ImpAuto[item], zero);
            d.ImpCtrl_JisyoNasi[item + 1] = regInt(*this, key::ImpNasi[item], zero);
        }
        d.SeizoGenkaGokei_OutputKbn = regInt(*this, key::SeizoGokei, one);
        // Fixed at each log-on; none of these comes from the database.
        d.SiwakeGroupTeisei = 1;
        d.Sisanhyo_ClipboardFormType = 0;
        d.AnimeDialog = nullptr;

        // A missing system-database version reader is only reported; the log-on read continues.
        optionalStep([] { systemDBVersionReader().SetSystemDBVersion(); });

        // The operator's font, when it is installed, becomes the current font of the
        // program and of every grid style, and the styles take his colours. FontCharSet has
        // no counterpart here: Qt fonts carry every script.
        optionalStep([&] {
            // The whole style step is skipped, with a report, when the shared grid styles are not
            // available.
            ISharedGridStyles& styles = sharedGridStyles();
            styles.SetStylesFont(d.FontName, d.FontSize, d.FontStyle);
            styles.SetStyleColor(QStringLiteral("cxStyleTitle"), d.ColHeaderColor);
            styles.SetStyleColor(QStringLiteral("cxStyleTitleTop"), d.ColHeaderGradColor1);
            styles.SetStyleColor(QStringLiteral("cxStyleTitleEnd"), d.ColHeaderGradColor2);
            styles.SetStyleColor(QStringLiteral("cxStyleTitleRow"), d.RowHeaderColor);
            styles.SetStyleColor(QStringLiteral("cxStyleMeisai"), d.ClientColor);
            styles.SetStyleColor(QStringLiteral("cxStyleMeisaiOdd"), d.ClientColor1);
            styles.SetStyleColor(QStringLiteral("cxStyleMeisaiEven"), d.ClientColor2);
            styles.SetStyleColor(QStringLiteral("cxStyleGokei"), d.TotalColor);
            styles.SetStyleColor(QStringLiteral("cxStyleSelect"), d.ActiveColor);
            // The inactive caption's colour of the platform's palette.
            styles.SetStyleColor(QStringLiteral("cxStyleInactive"), styles.InactiveColor());
        });

        // The user-code table gets its twenty empty rows once (a seeded database has them).
        qint64 userCodes = 1;
        if (!seeded) {
            IBQSysDefGet.setSql(QStringLiteral("SELECT COUNT(RECNO) AS RECCNT FROM USERCODE"));
            IBQSysDefGet.open();
            userCodes = IBQSysDefGet.fieldByName(QStringLiteral("RECCNT")).asInt64();
            IBQSysDefGet.close();
        }
        // Only an empty table is filled: RECNO 1 to 20, each with an empty name and type 0.
        if (userCodes == 0) {
            IBQSysDefPut.setSql(QStringLiteral("INSERT INTO USERCODE(RECNO,NAME,DATATYPE,CODETYPE)\n"
                                               "VALUES(:RECNO,'',0,0)"));
            for (int rec = 1; rec <= 20; ++rec) {
                IBQSysDefPut.paramByName(QStringLiteral("RECNO")).setInteger(rec);
                IBQSysDefPut.execSQL();
            }
            IBQSysDefPut.close();
        }

        // The SYSDEF insert, the registry defaults and the user codes all commit together here.
        guard.commit();
        return true;
    } catch (const std::exception& e) {
        IBQSysDefGet.close();
        IBQSysDefPut.close();
        pcReportFailure(e, QStringLiteral("TDM.fnGetSysDef"), kGetFailed);
    }
    return false;
}

bool TDM::fnPutSysdef()
{
    TSystemDef& d = SystemDef;
    // Reserve2 is rebuilt from the flags alone, so its bits other than 1 and 2 are not kept.
    d.Reserve2 = 0;
    putFlag(d.Reserve2, d.FusainoBuKaiPage, 1);
    putFlag(d.Reserve2, d.KessansyoSotowaku, 2);
    // Reserve4 is rebuilt the same way from bits 1 to 11.
    d.Reserve4 = 0;
    putFlag(d.Reserve4, d.KyoyuDataAutoCopy, 1);
    putFlag(d.Reserve4, d.KyoyuListKousin, 2);
    putFlag(d.Reserve4, d.SyohyoKirikae, 3);
    putFlag(d.Reserve4, d.SotaiSiwakeNoHyoji, 4);
    // The value 1 sets bit 5 and 2 sets bit 6. Any other value sets neither, and fnGetSYSDEF reads
    // that back as 0.
    if (d.BunsekiOutputGyoChosei == 1)
        pcSetBitFlag(d.Reserve4, 5);
    else if (d.BunsekiOutputGyoChosei == 2)
        pcSetBitFlag(d.Reserve4, 6);
    putFlag(d.Reserve4, d.MotochoSaisyuGyoZanOut, 7);
    putFlag(d.Reserve4, d.SiwakeDefHizukeHyoji, 8);
    putFlag(d.Reserve4, d.MotochoInputModeZanHyoji, 9);
    putFlag(d.Reserve4, d.NengoSwitch, 10);
    putFlag(d.Reserve4, d.BunsekiNendoOrder, 11);

    // The inner block ends the guard before the registry writes, so the SYSDEF update is already
    // committed when they run.
    try {
        {
            // Committed also when the caller had started the transaction; rolled back, also
            // then, after a failure.
            fb::TransactionGuard guard(IBTransactionDEF, fb::EndRule::RollBack, fb::Begin::Adopt);
            IBQSysDefPut.close();
            // Shouhyou has no settings field: the write stores null in it.
            IBQSysDefPut.setSql(QStringLiteral(
                "UPDATE SYSDEF SET\n"
                "DataDir=:DataDir,\nPrinterName=:PrinterName,\nMFTop=:MFTop,\nMFLeft=:MFLeft,\nMFWidth=:MFWidth,\n"
                "MFHeight=:MFHeight,\nLastMenu=:LastMenu,\nFontName=:FontName,\nFontSize=:FontSize,\n"
                "FontStyle=:FontStyle,\nFontCharset=:FontCharset,\nFontHeight=:FontHeight,\nGridResize=:GridResize,\n"
                "ShowHint=:ShowHint,\nGridMaxRow=:GridMaxRow,\nGridRsiz=:GridRsiz,\nClientColor=:ClientColor,\n"
                "ClientColor1=:ClientColor1,\nClientColor2=:ClientColor2,\nClientColor3=:ClientColor3,\n"
                "ForeColor=:ForeColor,\nBorderColor=:BorderColor,\nActiveColor=:ActiveColor,\n"
                "ThruBorderColor=:ThruBorderColor,\nColHeaderColor=:ColHeaderColor,\nFixedTopColor=:FixedTopColor,\n"
                "RowHeaderColor=:RowHeaderColor,\nFixedLeftColor=:FixedLeftColor,\nTotalColor=:TotalColor,\n"
                "NetColor1=:NetColor1,\nNetColor2=:NetColor2,\nPLineColor1=:PLineColor1,\nPLineColor2=:PLineColor2,\n"
                "PreviewZOOM=:PreviewZOOM,\nPanelColor=:PanelColor,\nPanelBackColor=:PanelBackColor,\n"
                "MenuPrintSw=:MenuPrintSw,\nShouhyou=:Shouhyou,\nHojWait=:HojWait,\nDicSwitch=:DicSwitch,\n"
                "DicTekAuto=:DicTekAuto,\nDicTorAuto=:DicTorAuto,\nDicUsednt=:DicUsednt,\nDicType=:DicType,\n"
                "DicNum1=:DicNum1,\nDicNum2=:DicNum2,\nDicSortType=:DicSortType,\n"
                "ColHeaderGradColor1=:ColHeaderGradColor1,\nColHeaderGradColor2=:ColHeaderGradColor2,\n"
                "ShowDataSentaku=:ShowDataSentaku,\nZenkaiDrive=:ZenkaiDrive,\nUserPrint=:UserPrint,\n"
                "SwkTotal=:SwkTotal,\nSwkLine=:SwkLine,\nKingakuPlus=:KingakuPlus,\nZeroPrint=:ZeroPrint,\n"
                "SankakuPlus=:SankakuPlus,\nTEK_AUTOUP=:TEK_AUTOUP,\nTOR_AUTOUP=:TOR_AUTOUP,\nReserve1=:Reserve1,\n"
                "Reserve2=:Reserve2,\nReserve3=:Reserve3,\nReserve4=:Reserve4,\nReserve5=:Reserve5,\n"
                "SSTR=:SSTR\n"
                "WHERE OPCODE=:OPCODE"));
            // Shorthands for an integer and a text parameter of the update.
            auto pi = [this](const char* name, int v) { IBQSysDefPut.paramByName(QLatin1String(name)).setInteger(v); };
            auto ps = [this](const char* name, const QString& v) {
                IBQSysDefPut.paramByName(QLatin1String(name)).setString(v);
            };
            ps("DataDir", d.IBPATHDAT);
            ps("PrinterName", d.PrinterName);
            pi("MFTop", d.AppTop);
            pi("MFLeft", d.AppLeft);
            pi("MFWidth", d.AppWidth);
            pi("MFHeight", d.AppHeight);
            pi("LastMenu", d.LastMenu);
            ps("FontName", d.FontName);
            pi("FontSize", d.FontSize);
            pi("FontStyle", d.FontStyle);
            pi("FontCharset", d.FontCharSet);
            pi("FontHeight", d.FontHeight);
            pi("GridResize", d.GridResize);
            pi("ShowHint", d.ShowHint);
            pi("GridMaxRow", d.GridMaxRow);
            pi("GridRsiz", d.GridRsiz);
            pi("ClientColor", d.ClientColor);
            pi("ClientColor1", d.ClientColor1);
            pi("ClientColor2", d.ClientColor2);
            pi("ClientColor3", d.ClientColor3);
            pi("ForeColor", d.ForeColor);
            pi("BorderColor", d.BorderColor);
            pi("ActiveColor", d.ActiveColor);
            pi("ThruBorderColor", d.ThruBorderColor);
            pi("ColHeaderColor", d.ColHeaderColor);
            pi("FixedTopColor", d.FixedTopColor);
            pi("RowHeaderColor", d.RowHeaderColor);
            pi("FixedLeftColor", d.FixedLeftColor);
            pi("TotalColor", d.TotalColor);
            pi("NetColor1", d.NetColor1);
            pi("NetColor2", d.NetColor2);
            pi("PLineColor1", d.LineColor1);
            pi("PLineColor2", d.LineColor2);
            pi("PreviewZOOM", d.PreviewZOOM);
            pi("PanelColor", d.PanelColor);
            pi("PanelBackColor", d.PanelBackColor);
            pi("MenuPrintSw", d.MenuPrintSw);
            IBQSysDefPut.paramByName(QStringLiteral("Shouhyou")).clear();
            pi("HojWait", d.HojWait);
            pi("DicSwitch", d.DicSwitch);
            pi("DicTekAuto", d.DicTekAuto);
            pi("DicTorAuto", d.DicTorAuto);
            pi("DicUsednt", d.DicUsednt);
            pi("DicType", d.DicType);
            pi("DicNum1", d.DicNum1);
            pi("DicNum2", d.DicNum2);
            pi("DicSortType", d.DicSortType);
            pi("ColHeaderGradColor1", d.ColHeaderGradColor1);
            pi("ColHeaderGradColor2", d.ColHeaderGradColor2);
            pi("ShowDataSentaku", d.ShowDataSentaku);
            ps("ZenkaiDrive", d.ZenkaiDrive);
            pi("UserPrint", d.UserPrint);
            pi("SwkTotal", d.SwkTotal);
            pi("SwkLine", d.SwkLine);
            pi("KingakuPlus", d.KingakuPlus);
            pi("ZeroPrint", d.ZeroPrint);
            pi("SankakuPlus", d.SankakuPlus);
            pi("TEK_AUTOUP", d.DicTekAutoAdd);
            pi("TOR_AUTOUP", d.DicTorAutoAdd);
            pi("Reserve1", d.ZeigakuSanko);
            pi("Reserve2", d.Reserve2);
            pi("Reserve3", d.SwkTorokuKakunin);
            pi("Reserve4", d.Reserve4);
            pi("Reserve5", d.Reserve5);
            ps("SSTR", d.SSTR);
            // Only the existing row of this operator is changed. With no row, the update affects
            // nothing and reports no error.
            pi("OPCODE", d.OPCODE);
            IBQSysDefPut.execSQL();
            IBQSysDefPut.close();
            guard.commit();
        }

        // The edition-1 keys are written only by edition 1, matching the reads in fnGetSYSDEF.
        if (isEdition1()) {
            putInt(*this, key::NextItem, d.NextItemKeyPlus);
            putInt(*this, key::KCodeLen, d.KCodeLenMode);
            putInt(*this, key::HCodeLen, d.HCodeLenMode);
            putInt(*this, key::BCodeLen, d.BCodeLenMode);
            putInt(*this, key::HizukeFocus, d.SwkHizukeFocus);
            putInt(*this, key::Motocho1Gyo, d.Motocho1Gyo);
            putInt(*this, key::RensoFilter, d.RensoJisyoFilterKbn);
        }
        // Written through funcPutSysReg's default operator. The damage-check key, read for the
        // group pseudo-operator, is not written here.
        putInt(*this, key::Syukei, d.SisanhyoSyukei_OutputKbn);
        putInt(*this, key::MotochoTitle, d.MotochoTitle_OutputKbn);
        putInt(*this, key::BSKaipage, d.SisanhyoBS_KaipageKbn);
        putInt(*this, key::SisanTitleOut, d.SisanhyoTitle_OutputKbn);
        putText(*this, key::Title, d.SisanhyoTitle);
        putText(*this, key::Title2Ki, d.Sisanhyo2KiTitle);
        putText(*this, key::AllBS, d.SisanhyoSubTitle_BS[1]);
        putText(*this, key::AllSisan, d.SisanhyoSubTitle_Sisan[1]);
        putText(*this, key::AllFusai, d.SisanhyoSubTitle_Fusai[1]);
        putText(*this, key::AllPL, d.SisanhyoSubTitle_PL[1]);
        putText(*this, key::A4Sisan, d.SisanhyoSubTitle_Sisan[2]);
        putText(*this, key::A4Fusai, d.SisanhyoSubTitle_Fusai[2]);
        putText(*this, key::A4PL, d.SisanhyoSubTitle_PL[2]);
        putText(*this, key::A4Hanbai, d.SisanhyoSubTitle_Hanbai[2]);
        putText(*this, key::A3BS, d.SisanhyoSubTitle_BS[3]);
        putText(*this, key::A3PL, d.SisanhyoSubTitle_PL[3]);
        putInt(*this, key::SaisyuGyoZan, d.MotochoSaisyuGyoZanOut);
        putInt(*this, key::DataPlace, d.DataPlaceRec);
        putInt(*this, key::TekiyoEdit, d.TekiyoEditMode);
        putInt(*this, key::TekiyoNasi, d.DicTekiyoNasi);
        putInt(*this, key::TorihikiNasi, d.DicTorihikiNasi);
        putInt(*this, key::UramenKeisen, d.SiwakechoUramenKeisen);
        putInt(*this, key::TCodeOut, d.SiwakechoTCodeOut);
        putInt(*this, key::TegataSosai, d.KessansyoTegataSosai);
        putInt(*this, key::HanbaihiKumikomi, d.KessansyoHanbaihiKumikomi);
        putInt(*this, key::RensoInput, d.RensoDicInputKbn);
        putInt(*this, key::RensoSort, d.RensoDicSortType);
        putInt(*this, key::FusenMark, d.MotochoFusenMark);
        putInt(*this, key::Kikan, d.SisanhyoKikan_OutputKbn);
        for (int item = 0; item < 2; ++item) {
            putInt(*this, key::ImpJisyo[item], d.ImpCtrl_Jisyo[item + 1]);
            putInt(*this, key::ImpRenso[item], d.ImpCtrl_JisyoRenso[item + 1]);
            putInt(*this, key::ImpAuto[item], d.ImpCtrl_JisyoAuto[item + 1]);
            putInt(*this, key::ImpNasi[item], d.ImpCtrl_JisyoNasi[item + 1]);
        }
        putInt(*this, key::SeizoGokei, d.SeizoGenkaGokei_OutputKbn);
        return true;
    } catch (const std::exception& e) {
        IBQSysDefPut.close();
        pcReportFailure(e, QStringLiteral("TDM.fnPutSysDef"), kPutFailed);
        // The SYSDEF row stays committed when a registry write fails after it.
    }
    return false;
}

// Writes only the three dictionary fields of the operator's row and leaves the rest of SYSDEF as
// stored.
bool TDM::fnPutSysdefJisyoField()
{
    try {
        fb::TransactionGuard guard(IBTransactionDEF);
        IBQSysDefPut.close();
        IBQSysDefPut.setSql(
            QStringLiteral("UPDATE SYSDEF SET DicNum1=:DicNum1,DicNum2=:DicNum2,DicSortType=:DicSortType\n"
                           "WHERE OPCODE=:OPCODE"));
        IBQSysDefPut.paramByName(QStringLiteral("DicNum1")).setInteger(SystemDef.DicNum1);
        IBQSysDefPut.paramByName(QStringLiteral("DicNum2")).setInteger(SystemDef.DicNum2);
        IBQSysDefPut.paramByName(QStringLiteral("DicSortType")).setInteger(SystemDef.DicSortType);
        IBQSysDefPut.paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
        IBQSysDefPut.execSQL();
        IBQSysDefPut.close();
        guard.commit();
        return true;
    } catch (const std::exception& e) {
        IBQSysDefPut.close();
        pcReportFailure(e, QStringLiteral("TDM.fnPutSysdefJisyoField"), kPutFailed);
    }
    return false; // the guard rolled back what it started
}

// Rereads SSTR and also refreshes SystemDef.SSTR. With no row, SystemDef.SSTR keeps its value and
// the result is empty.
QString TDM::fnGetMessage()
{
    QString result;
    try {
        // Committed also when the caller had started the transaction; rolled back, also
        // then, after a failure.
        fb::TransactionGuard guard(IBTransactionDEF, fb::EndRule::RollBack, fb::Begin::Adopt);
        IBQSysDefGet.close();
        // The operator number is an int, so it is written into the statement text rather than
        // bound as a parameter.
        IBQSysDefGet.setSql(QStringLiteral("SELECT SSTR from SYSDEF WHERE OPCODE=%1 ").arg(SystemDef.OPCODE));
        IBQSysDefGet.open();
        if (!IBQSysDefGet.eof()) {
            SystemDef.SSTR = IBQSysDefGet.fieldByName(QStringLiteral("SSTR")).asString();
            result = SystemDef.SSTR;
        }
        IBQSysDefGet.close();
        guard.commit();
        return result;
    } catch (const std::exception& e) {
        IBQSysDefGet.close();
        pcReportFailure(e, QStringLiteral("TDM.fnGetMessage"), kMessageFailed);
    }
    // Empty after a failure, which has already been reported.
    return QString();
}

namespace {

// ATable goes into the statement text, so callers pass fixed table names. Every row of the
// logged-on operator is deleted, and a failure is only reported.
void deleteOperatorRows(TDM& dm, const QString& ATable, const QString& ATag, const QString& AText)
{
    try {
        fb::TransactionGuard guard(dm.IBTransactionDEF);
        dm.QueryDef.close();
        dm.QueryDef.setSql(QStringLiteral("DELETE FROM %1 WHERE OPCODE=:OPCODE").arg(ATable));
        dm.QueryDef.paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
        dm.QueryDef.execSQL();
        dm.QueryDef.close();
        guard.commit();
    } catch (const std::exception& e) {
        dm.QueryDef.close();
        pcReportFailure(e, ATag, AText);
    }
}

} // namespace

// Removes the operator's rows from LOGONUSERLIST.
void TDM::DeleteLogonInfo()
{
    deleteOperatorRows(*this, QStringLiteral("LOGONUSERLIST"), QStringLiteral("TDM.DeleteLogonInfo"),
                       QStringLiteral(u"ログイン情報の削除に失敗しました。"));
}

// Removes the operator's saved window sizes from FORMRSIZE.
void TDM::DeleteFormSizeInfo()
{
    deleteOperatorRows(*this, QStringLiteral("FORMRSIZE"), QStringLiteral("TDM.DeleteFormSizeInfo"),
                       QStringLiteral(u"フォームのサイズ情報の削除に失敗しました。"));
}

// The data set's basic information: TDM::fnGetAccInfo and the small reads it uses.
#include "data/AccInfoReader.h"

#include "common/AccInf.h"
#include "common/AccReg.h"
#include "common/ConstantTables.h"
#include "common/ConsumptionTax.h"
#include "common/FbErrorReport.h"
#include "common/Periods.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"
#include "common/Scrambler.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/BalanceEngineSeams.h"
#include "data/DataModule.h"
#include "data/DataVersion.h"
#include "data/MyNumberScramble.h"
#include "data/SqlTextParts.h"
#include "platform/Error.h"

int DataAccessKbn = 0;

namespace {

const QString kKihon = QStringLiteral(u"基本設定");
const QString kInteger = QStringLiteral(u"整数");
const QString kText = QStringLiteral(u"文字");
const QString kDate = QStringLiteral(u"日付");
const QString kBoolean = QStringLiteral(u"論理");

const QString kDataTypeError = QStringLiteral(u"このプログラムでは、該当のデータタイプを処理することが出来ません。");
const QString kCodeTypeError = QStringLiteral(u"このプログラムでは、該当のコードタイプを処理することが出来ません。");

// Appends the offending number to the fixed message, so a data kind of 7 gives the message
// followed by "(DataType=7)".
QString dataTypeError(int ADataType) { return kDataTypeError + QStringLiteral("(DataType=%1)").arg(ADataType); }
// The caller passes the base text, so each branch of fnGetCodeTypeName can choose which message
// goes before "(CodeType=n)".
QString codeTypeError(const QString& AText, int ACodeType)
{
    return AText + QStringLiteral("(CodeType=%1)").arg(ACodeType);
}

// A typed setting of group "基本設定" (stored with its default when missing).
QVariant kihon(const QString& AKey, const QString& AType, const QString& ADefault)
{
    return fnReadAccReg(kKihon, AKey, AType, ADefault);
}

// A code-length mode of the settings; a stored number that names no mode is an error
// rather than an index past the end of the length tables later.
template <class E>
E codeLenMode(const QString& AKey, int AHigh)
{
    // A missing setting reads as 0, the first mode. Any value below 0 or above AHigh raises
    // rtl::RangeError with the key and the value, which stops fnGetAccInfo at that step.
    const int v = kihon(AKey, kInteger, QStringLiteral("0")).toInt();
    if (v < 0 || v > AHigh)
        throw rtl::RangeError(QStringLiteral(u"「%1」の値 %2 は使えません。").arg(AKey).arg(v));
    return static_cast<E>(v);
}

// A personal-number setting: stored scrambled; a blank value is empty.
QString myNumberSetting(const QString& AKey)
{
    // The stored text is trimmed before it is unscrambled, so padding in the settings never
    // reaches fnMyNumberUnscramble.
    return fnMyNumberUnscramble(fnTrimWide(kihon(AKey, kText, QString()).toString()));
}

} // namespace

// --- fnGetAccInfo -------------------------------------------------------------------

bool TDM::fnGetAccInfo()
{
    // The trailing carriage return puts the error details on a line of their own in both handlers
    // at the end of the method.
    const QString failed = QStringLiteral(u"基本情報の取得に失敗しました。\r");
    // The row is read by a query of its own: the look-ups made while it is open use
    // IBQACC1 in the same transaction.
    fb::Query acc(&IBDatabaseDAT, &IBTransactionDAT);
    // AccInf is written in place, field by field. A failure part way through leaves the fields
    // before it holding this data set's values and the fields after it holding those of the data
    // set read before.
    try {
        // The tax master is read again for this data set when it is first needed.
        pcClearTaxKbnList();

        // 1. The master row. The reading commits the data transaction when it has read
        // the version, and after a failure, also when the caller had started it.
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::Commit, fb::Begin::Adopt);
        // Only the first row is used: the query is never advanced.
        acc.setSql(QStringLiteral("SELECT * FROM ACCDEF1"));
        acc.open();
        if (acc.eof())
            throw EDataError(QStringLiteral(u"基本設定(ACCDEF1)のレコードが見つかりませんでした。"));

        // 2. The columns, in the order of the mapping.
        auto integer = [&](const char* name) { return acc.fieldByName(QLatin1String(name)).asInteger(); };
        auto text = [&](const char* name) { return acc.fieldByName(QLatin1String(name)).asString(); };
        auto date = [&](const char* name) { return acc.fieldByName(QLatin1String(name)).asDate(); };
        auto currency = [&](const QString& name) { return acc.fieldByName(name).asCurrency(); };
        auto optional = [&](const char* name) { return acc.findField(QLatin1String(name)); };

        AccInf.GROUPID = integer("GROUPID");
        AccInf.TANTOU = integer("TANTOU");
        AccInf.GYOUSHU = integer("GYOUSHU");
        AccInf.DATATYPE = integer("DATATYPE");
        AccInf.DATATYPENAME = fnGetDataTypeName(AccInf.DATATYPE);
        AccInf.CODETYPE = integer("CODETYPE");
        AccInf.CODETYPENAME = fnGetCodeTypeName(AccInf.DATATYPE, AccInf.CODETYPE, false);
        AccInf.NENDO = integer("NENDO");
        AccInf.SIME = integer("SIME");
        AccInf.KAISINO = integer("KAISINO");
        AccInf.GENGOU_FLG = integer("GENGOU_FLG");
        AccInf.GENGOU_HOSEI = integer("GENGOU_HOSEI");
        AccInf.CALCU = integer("CALCU");
        AccInf.TAXU_HASUU = integer("TAXU_HASUU");
        AccInf.TAXH_HASUU = integer("TAXH_HASUU");
        AccInf.TAXDEFUH = integer("TAXDEFUH");
        AccInf.TAXKANNI = integer("TAXKANNI");
        AccInf.TAXJIGYOU = integer("TAXJIGYOU");
        AccInf.GENKAPRINT = integer("GENKAPRINT");
        AccInf.KANSA_LOCK = integer("KANSA_LOCK");
        AccInf.TEGATADICSW = integer("TEGATADICSW");
        AccInf.SDAI_HASUU1 = integer("SDAI_HASUU1");
        AccInf.SDAI_HASUU2 = integer("SDAI_HASUU2");
        AccInf.CONVERT = integer("CONVERT");
        AccInf.SHOUHYOU = integer("SHOUHYOU");
        AccInf.DATALOCK = integer("DATALOCK");
        // When the column is absent, these three keep whatever value they held before.
        // SDAI_HASUU3, WEB_HOLDER, CLOUD_* and READ_ONLY are reset to zero or empty instead.
        if (auto* f = optional("KESSAN_KIKAN"))
            AccInf.KESSAN_KIKAN = f->asInteger();
        if (auto* f = optional("CASHFLOW_KIKAN1"))
            AccInf.CASHFLOW_KIKAN1 = f->asInteger();
        if (auto* f = optional("CASHFLOW_KIKAN2"))
            AccInf.CASHFLOW_KIKAN2 = f->asInteger();
        auto* sdaiHasuu3 = optional("SDAI_HASUU3");
        AccInf.SDAI_HASUU3 = sdaiHasuu3 ? sdaiHasuu3->asInteger() : 0;
        AccInf.CASHFLOW_SYUKEI = integer("CASHFLOWSW");
        AccInf.SITEN_KANRI = integer("SITEN");
        AccInf.BUMON_KANRI = integer("BUMON");
        AccInf.SEIZOGENKA_USE = integer("GENKA_USE");

        AccInf.ENTTEXT = text("ENTTEXT");
        AccInf.SERIAL = text("SERIAL");
        AccInf.SCODE1 = text("SCODE1");
        AccInf.SCODE2 = text("SCODE2");
        AccInf.SKANA = text("SKANA");
        AccInf.SHOUGOU = text("SHOUGOU");
        AccInf.POST = text("POST");
        AccInf.ADD1 = text("ADD1");
        AccInf.ADD2 = text("ADD2");
        AccInf.TEL = text("TEL");
        AccInf.AO_ADD1 = text("AO_ADD1");
        AccInf.AO_ADD2 = text("AO_ADD2");
        AccInf.AO_KANA = text("AO_KANA");
        AccInf.AO_SIMEI = text("AO_SIMEI");
        AccInf.AO_GYOUSHU = text("AO_GYOUSHU");
        AccInf.AO_YAGO = text("AO_YAGO");
        AccInf.AO_KANYU = text("AO_KANYU");
        AccInf.AO_TEL = text("AO_TEL");
        AccInf.AO_SHOKUGYO1 = text("AO_SHOKUGYO1");
        AccInf.AO_SHOKUGYO2 = text("AO_SHOKUGYO2");
        AccInf.MAIL = text("MAIL");
        AccInf.GENGOU_NAME = text("GENGOU_NAME");
        AccInf.FUMEI_KCODE = text("FUMEI_KCODE");
        AccInf.PASWORD = text("PASWORD");
        AccInf.YAKUMEI[1] = text("YAKUMEI1");
        AccInf.YAKUMEI[2] = text("YAKUMEI2");
        AccInf.YAKUMEI[3] = text("YAKUMEI3");
        AccInf.SEIZOGENKA_TITLE = text("GENKA_HWORD1");
        AccInf.SEIZOGENKA_TOUKISEIZOGENKA = text("GENKA_HWORD2");
        AccInf.SEIZOGENKA_ZAIRYOHI = text("GENKA_HWORD3");
        AccInf.SEIZOGENKA_ROUMUHI = text("GENKA_HWORD4");
        AccInf.SEIZOGENKA_SEIZOKEIHI = text("GENKA_HWORD5");
        if (auto* f = optional("GENKA_HWORD6"))
            AccInf.SEIZOGENKA_GAICHUHI = f->asString();
        auto* webHolder = optional("WEB_HOLDER");
        AccInf.WEB_HOLDER = webHolder ? webHolder->asString() : QString();

        AccInf.zzKISHU = date("ZZKISHU");
        AccInf.zKISHU = date("ZKISHU");
        AccInf.KISHU = date("KISHU");
        AccInf.KIMATU = date("KIMATU");
        AccInf.KAISI = date("KAISI");
        AccInf.KANSA_FIXDATE = date("KANSA_FIXDATE");
        AccInf.KANSA_DATE = date("KANSA_DATE");
        // The rate and change-date arrays are filled from slot 1 to slot 5, matching the column
        // suffixes 1 to 5. Slot 0 is left untouched, as it is for YAKUMEI.
        for (int i = 1; i <= 5; ++i) {
            AccInf.OLD_TAX_RATE[i] = currency(QStringLiteral("OLD_TAX_RATE%1").arg(i));
            AccInf.NEW_TAX_RATE[i] = currency(QStringLiteral("NEW_TAX_RATE%1").arg(i));
            AccInf.CHG_DAYS[i] = acc.fieldByName(QStringLiteral("CHG_DAYS%1").arg(i)).asDate();
        }
        // CLOUD_TIME is looked at only when CLOUD_LINE exists. Without CLOUD_LINE, both fields are
        // reset even if a CLOUD_TIME column is present.
        if (auto* f = optional("CLOUD_LINE")) {
            AccInf.CLOUD_LINE = f->asInteger();
            auto* time = optional("CLOUD_TIME");
            AccInf.CLOUD_TIME = time ? time->asDateTime() : QDateTime();
        } else {
            AccInf.CLOUD_LINE = 0;
            AccInf.CLOUD_TIME = QDateTime();
        }
        auto* readOnly = optional("READ_ONLY");
        AccInf.Read_Only = readOnly ? readOnly->asInteger() : 0;

        AccInf.ShouhyouEcho = 0;
        DataAccessKbn = GetDataAccessKbn();
        // Every slot starts as TAXDEFUH. Slots 2 and 3 are then overridden by KURIKOSI1 and
        // KURIKOSI2 when those columns exist.
        AccInf.TAXDEFUH_A.fill(AccInf.TAXDEFUH);
        if (auto* f = optional("KURIKOSI1"))
            AccInf.TAXDEFUH_A[2] = f->asInteger();
        if (auto* f = optional("KURIKOSI2"))
            AccInf.TAXDEFUH_A[3] = f->asInteger();
        // The manufacturing-cost total lines are the same in both engine layouts.
        const QString plusName = QStringLiteral("PLUSNAME");
        // Each call runs on IBQACC1 while acc stays open, inside the transaction adopted above. A
        // failed look-up is reported by fnGetAccTotalName itself and yields an empty name, and the
        // reading carries on.
        AccInf.SEIZOGENKA_TOUKISEIZOGENKA_SUM = fnGetAccTotalName(QStringLiteral("5880"), plusName);
        AccInf.SEIZOGENKA_ZAIRYOHI_SUM = fnGetAccTotalName(QStringLiteral("5580"), plusName);
        AccInf.SEIZOGENKA_ROUMUHI_SUM = fnGetAccTotalName(QStringLiteral("5680"), plusName);
        AccInf.SEIZOGENKA_SEIZOKEIHI_SUM = fnGetAccTotalName(QStringLiteral("5780"), plusName);
        AccInf.SEIZOGENKA_GAICHUHI_SUM = fnGetAccTotalName(QStringLiteral("5688"), plusName);
        AccInf.SEIZOGENKA_TOUKISEIZOHIYOU_SUM = fnGetAccTotalName(QStringLiteral("5790"), plusName);
        AccInf.SWKNO_KIRIKAE = 1;

        // 3. The engine variant; whether a medical corporation's head office has a
        // business kind of its own.
        AccInf.ZaimuDataType = GetZaimuDataType(AccInf.DATATYPE, AccInf.CODETYPE);
        // && binds tighter than ?:, so the look-up runs only for data kind 3. fnGetJigyoukubun
        // returns -1 for a missing branch "00" or a failed query, and that gives 0 here.
        AccInf.SITEN_HonbuUse = AccInf.DATATYPE == 3 && fnGetJigyoukubun(QStringLiteral("00")) == 16 ? 1 : 0;
        // The master row is no longer needed. Every later query goes through IBQACC1.
        acc.close();

        // 4. Period numbers.
        AccInf.StartMNum = fnMonthToKikanIdx(AccInf.KAISINO);
        AccInf.EndMNum = fnKikanOfRange(AccInf.SIME, 0, AccInf.KISHU, AccInf.KIMATU, AccInf.KIMATU);
        AccInf.StartMNum12 = fnMonthsBetween(AccInf.SIME, AccInf.KISHU, AccInf.KAISI);
        AccInf.EndMNum12 = fnMonthsBetween(AccInf.SIME, AccInf.KISHU, AccInf.KIMATU);

        // 5. The system accounts.
        SetSystemCode(QStringLiteral(u"現金"), AccInf.GENKIN, AccInf.UC_GENKIN);
        SetSystemCode(QStringLiteral(u"仮払消費税"), AccInf.KARIHARAIZ, AccInf.UC_KARIHARAIZ);
        SetSystemCode(QStringLiteral(u"仮受消費税"), AccInf.KARIUKEZ, AccInf.UC_KARIUKEZ);
        SetSystemCode(QStringLiteral(u"繰越利益剰余金"), AccInf.ZENKIKURIKOSI, AccInf.UC_ZENKIKURIKOSI);
        SetSystemCode(QStringLiteral(u"諸口"), AccInf.SHOKUTI, AccInf.UC_SHOKUTI);
        if (AccInf.DATATYPE == 1) {
            SetSystemCode(QStringLiteral(u"受取手形"), AccInf.UKETORI_TEGATA, AccInf.UC_UKETORI_TEGATA);
            SetSystemCode(QStringLiteral(u"割引手形"), AccInf.WARIBIKI_TEGATA, AccInf.UC_WARIBIKI_TEGATA);
            SetSystemCode(QStringLiteral(u"裏書手形"), AccInf.URAGAKI_TEGATA, AccInf.UC_URAGAKI_TEGATA);
        } else {
            // Only corporations have the bill accounts: codes of a data set read before
            // must not stay behind.
            for (QString* code : {&AccInf.UKETORI_TEGATA, &AccInf.WARIBIKI_TEGATA, &AccInf.URAGAKI_TEGATA,
                                  &AccInf.UC_UKETORI_TEGATA, &AccInf.UC_WARIBIKI_TEGATA, &AccInf.UC_URAGAKI_TEGATA})
                code->clear();
        }
        // These six codes are cleared for every kind and filled again only for kind 2. The salary
        // codes below follow the same pattern for kind 3 with code kind 1.
        for (QString* code : {&AccInf.JIGYOKASI, &AccInf.JIGYOKARI, &AccInf.MOTOIREKIN, &AccInf.UC_JIGYOKASI,
                              &AccInf.UC_JIGYOKARI, &AccInf.UC_MOTOIREKIN})
            code->clear();
        if (AccInf.DATATYPE == 2) {
            SetSystemCode(QStringLiteral(u"事業主貸"), AccInf.JIGYOKASI, AccInf.UC_JIGYOKASI);
            SetSystemCode(QStringLiteral(u"事業主借"), AccInf.JIGYOKARI, AccInf.UC_JIGYOKARI);
            SetSystemCode(QStringLiteral(u"元入金"), AccInf.MOTOIREKIN, AccInf.UC_MOTOIREKIN);
        }
        for (QString* code : {&AccInf.KYUYO, &AccInf.SYOYO, &AccInf.SYOYO_HIKIATE, &AccInf.TAISYOKU_KYUFU,
                              &AccInf.UC_KYUYO, &AccInf.UC_SYOYO, &AccInf.UC_SYOYO_HIKIATE, &AccInf.UC_TAISYOKU_KYUFU})
            code->clear();
        if (AccInf.DATATYPE == 3 && AccInf.CODETYPE == 1) {
            SetSystemCode(QStringLiteral(u"給料"), AccInf.KYUYO, AccInf.UC_KYUYO);
            SetSystemCode(QStringLiteral(u"賞与"), AccInf.SYOYO, AccInf.UC_SYOYO);
            SetSystemCode(QStringLiteral(u"賞与引当金繰入額"), AccInf.SYOYO_HIKIATE, AccInf.UC_SYOYO_HIKIATE);
            SetSystemCode(QStringLiteral(u"退職給付費用"), AccInf.TAISYOKU_KYUFU, AccInf.UC_TAISYOKU_KYUFU);
            // For that combination, ZENKIKURIKOSI and its user code are looked up again under
            // another name, replacing what the lookup a few lines up stored.
            SetSystemCode(QStringLiteral(u"前期繰越利益"), AccInf.ZENKIKURIKOSI, AccInf.UC_ZENKIKURIKOSI);
        }
        AccInf.UC_FUMEI_KCODE = KCodeToUserKcode(AccInf.FUMEI_KCODE);

        // 6. The communication password and ID of the data set itself.
        AccInf.PASWORD2[1] = AccInf.PASWORD;
        AccInf.WEB_HOLDER2[1] = AccInf.WEB_HOLDER;
        AccInf.PASWORD2[2].clear();
        AccInf.WEB_HOLDER2[2].clear();

        // 7. This year, the previous year and the year before.
        AccInf.KISHU_A[1] = AccInf.KISHU;
        AccInf.KIMATU_A[1] = AccInf.KIMATU;
        AccInf.KAISI_A[1] = AccInf.KAISI;
        // given[0] feeds year 2 and given[1] feeds year 3, matching the loop index i - 2.
        const QDate given[] = {AccInf.zKISHU, AccInf.zzKISHU};
        for (int i = 2; i <= 3; ++i) {
            const QDate& start = given[i - 2];
            // A stored start that is a zero date is replaced by fnAddMonths(-12) from the start of
            // the next newer year. A stored start is taken as it is. Either way, the year ends at
            // fnAddDays(-1) from the next newer year's start, so consecutive years never overlap.
            AccInf.KISHU_A[i] = rtl::isZeroDate(start) ? fnAddMonths(-12, AccInf.KISHU_A[i - 1]) : start;
            AccInf.KIMATU_A[i] = fnAddDays(-1, AccInf.KISHU_A[i - 1]);
            AccInf.KAISI_A[i] = AccInf.KISHU_A[i];
        }
        // The +1 turns a difference into an inclusive count: when fnMonthsBetween gives 11 for a
        // year's start and end, KikanTsukisu is 12.
        for (int i = 1; i <= 3; ++i)
            AccInf.KikanTsukisu[i] = fnMonthsBetween(AccInf.SIME, AccInf.KISHU_A[i], AccInf.KIMATU_A[i]) + 1;

        // 8. The typed settings.
        AccInf.KakoMeisaiUse = kihon(QStringLiteral(u"過去明細取り込み"), kInteger, QStringLiteral("0")).toInt();
        try {
            // A stored value that does not fit in a byte, such as 300 or -1, makes checkedNarrow
            // throw, and the catch below turns it into 0 instead of failing the whole reading.
            AccInf.GassanDataKbn = rtl::checkedNarrow<std::uint8_t>(
                kihon(QStringLiteral(u"合算データ区分"), kInteger, QStringLiteral("0")).toInt(), "GassanDataKbn");
        } catch (const std::exception&) {
            AccInf.GassanDataKbn = 0;
        }
        AccInf.GassanChildCnt = kihon(QStringLiteral(u"合算データ数"), kInteger, QStringLiteral("0")).toInt();
        // The value is discarded; only the read itself happens, as with the two depreciation
        // settings below.
        kihon(QStringLiteral(u"一括税抜処理"), kInteger, QStringLiteral("0"));
        AccInf.KimatuZeinukiKbn = 0;
        AccInf.KimatuZeinukiSeiseiZumi = 0;
        // The bounds checked here keep the modes valid as indexes when setCodeEditorLengths looks
        // them up in KamokuCodeLen and KobetuGenkaCodeLen.
        AccInf.KCodeLenMode = codeLenMode<TBrKamokuCodeLen>(QStringLiteral(u"科目コード桁数"), brkcLen3);
        AccInf.HCodeLenMode = codeLenMode<TBrKamokuCodeLen>(QStringLiteral(u"補助コード桁数"), brkcLen3);
        AccInf.BCodeLenMode = codeLenMode<TBrKamokuCodeLen>(QStringLiteral(u"部門コード桁数"), brkcLen3);
        AccInf.PrintKikanUse = kihon(QStringLiteral(u"印刷用期間使用区分"), kInteger, QStringLiteral("0")).toInt();
        AccInf.PrintKISHU = kihon(QStringLiteral(u"印刷用期間（期首）"), kDate, QStringLiteral("0")).toDate();
        AccInf.PrintKIMATU = kihon(QStringLiteral(u"印刷用期間（期末）"), kDate, QStringLiteral("0")).toDate();
        AccInf.KobetuGenka_Use = kihon(QStringLiteral(u"個別原価使用区分"), kInteger, QStringLiteral("0")).toInt();
        AccInf.KobetuGenkaAlias = kihon(QStringLiteral(u"個別原価別名"), kText, QStringLiteral(u"個別原価")).toString();
        AccInf.KobetuGenkaLenMode = codeLenMode<TBrKobetuGenkaCodeLen>(QStringLiteral(u"個別原価コード桁数"), brkbLen6);
        AccInf.UseMyNumberKbn = kihon(QStringLiteral(u"＃USE"), kInteger, QStringLiteral("0")).toInt();
        AccInf.MyNumberPassWord = myNumberSetting(QStringLiteral(u"＃KEY"));
        AccInf.MyNumber = myNumberSetting(QStringLiteral(u"＃VALUE"));
        AccInf.UseTolvarenCloudKbn = 0;
        // Read so that they exist; their values are not kept here.
        const QString genka = QStringLiteral(u"減価償却設定");
        fnReadAccReg(genka, QStringLiteral(u"250%定率法で償却する経過措置"), kInteger, QStringLiteral("0"));
        fnReadAccReg(genka, QStringLiteral(u"200%定率法で償却する経過措置"), kInteger, QStringLiteral("0"));

        // 9. Departments.
        AccInf.BUMCNT = 0;
        // With department management off, the count stays 0 without a query. BCODE<>'' leaves rows
        // with a blank code out of the count.
        if (AccInf.BUMON_KANRI != 0) {
            IBQACC1.close();
            IBQACC1.setSql(QStringLiteral("SELECT COUNT(BCODE) AS RECCNT FROM BUMONMST\nWHERE BCODE<>''"));
            IBQACC1.open();
            AccInf.BUMCNT = IBQACC1.fieldByName(QStringLiteral("RECCNT")).asInteger();
            IBQACC1.close();
        }

        // 10. Whether branches carry a link code.
        IBQACC1.close();
        // The pattern matches RENDOCODE= anywhere in XSTR. With SITEN_KANRI equal to 1, rows with
        // a blank SCODE are also left out. Any matching row makes the flag true.
        QString rendo = QStringLiteral("SELECT COUNT(*) AS RECCNT FROM SISETUMST\nWHERE (XSTR LIKE '%RENDOCODE=%')");
        if (AccInf.SITEN_KANRI == 1)
            rendo += QStringLiteral("\nAND (SCODE<>'')");
        IBQACC1.setSql(rendo);
        IBQACC1.open();
        AccInf.UseVostelClub_RendoCD = IBQACC1.fieldByName(QStringLiteral("RECCNT")).asInteger() > 0;
        IBQACC1.close();

        // 11. The data version: the newest row.
        AccInf.DataVerMajor = 0;
        AccInf.DataVerMinor = 0;
        AccInf.DataVerRev = 0;
        // The fields are zeroed just above, but a failure inside fnReadDataVersion leaves the
        // method through the catch handlers in any case.
        const TDataVersion version = fnReadDataVersion(IBDatabaseDAT, IBTransactionDAT, TDataVersionRow::Newest);
        AccInf.DataVerMajor = version.Major;
        AccInf.DataVerMinor = version.Minor;
        AccInf.DataVerRev = version.Revision;
        // From here on, the settings reads of steps 12 to 16 run after the data transaction has
        // been committed.
        guard.commit();

        // 12. The data password: plain up to version 6, scrambled from version 7 on.
        AccInf.DataPassword = fnTrimWide(kihon(QStringLiteral(u"データパスワード"), kText, QString()).toString());
        // For major version 7 and above, the plain value read just above is discarded and replaced
        // by the decoded V2 value, or by an empty text when decoding fails.
        if (AccInf.DataVerMajor > 6) {
            TEasyEncodeInfo info;
            info.SecretKey = EasyEncodeDataKey;
            pcEasyEncodeClear(info);
            info.EncodeLength = 8;
            info.ValidLength = 8;
            info.EncodeText = fnTrimWide(kihon(QStringLiteral(u"データパスワードV2"), kText, QString()).toString());
            bool ok = false;
            try {
                ok = fnEasyEncode(info);
            } catch (const rtl::RangeError&) {
                ok = false; // a value outside the scrambler's alphabet is no password
            }
            AccInf.DataPassword = ok ? info.BasicText : QString();
        }

        // 13. Journal output kind.
        AccInf.OutputSwkRecKbn = AccInf.SITEN_KANRI == 0 ? 1 : SystemDef.SotaiSiwakeNoHyoji;

        // 14. Tax rates in use.
        AccInf.UseZeiritu[1] = kihon(QStringLiteral(u"使用税率3%"), kBoolean, QStringLiteral("FALSE")).toBool();
        AccInf.UseZeiritu[2] = kihon(QStringLiteral(u"使用税率5%"), kBoolean, QStringLiteral("FALSE")).toBool();
        AccInf.UseZeiritu[3] = kihon(QStringLiteral(u"使用税率8%"), kBoolean, QStringLiteral("TRUE")).toBool();
        // Slots 4 and 5 are on for every data set, whatever is stored. Slot 3 defaults to TRUE
        // when its setting is missing, and slots 1 and 2 default to FALSE.
        AccInf.UseZeiritu[4] = true;
        AccInf.UseZeiritu[5] = true;
        pcSetZeirituTable(AccInf.KIMATU);

        // 15. The closing dates of the four quarters.
        AccInf.KessanHizuke[1] = fnShimebiDate(2, AccInf.SIME, AccInf.KISHU_A[1]);
        AccInf.KessanHizuke[2] = fnShimebiDate(5, AccInf.SIME, AccInf.KISHU_A[1]);
        AccInf.KessanHizuke[3] = fnShimebiDate(8, AccInf.SIME, AccInf.KISHU_A[1]);
        AccInf.KessanHizuke[4] = AccInf.KIMATU_A[1];

        // 16. Whether the audit's fixing includes the closing entries of its date.
        bool onQuarterEnd = false;
        // The comparison only chooses the default of the setting below. A value already stored for
        // "監査処理＿決算仕訳含む" wins over it.
        for (const QDate& d : AccInf.KessanHizuke)
            onQuarterEnd = onQuarterEnd || rtl::dateOrZero(d) == rtl::dateOrZero(AccInf.KANSA_FIXDATE);
        AccInf.KANSA_FIXKessanSiwake = kihon(QStringLiteral(u"監査処理＿決算仕訳含む"), kBoolean,
                                             onQuarterEnd ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
                                           .toBool();

        // 17. The input lengths of the code editors.
        setCodeEditorLengths();
        return true;
    } catch (const fb::Error& e) {
        acc.close();
        IBQACC1.close();
        pcFbErrorReport(e, QStringLiteral("TDM.fnGetAccInfo"), failed, true);
    } catch (const std::exception& e) {
        acc.close();
        IBQACC1.close();
        pcShowErrorDetail(failed, platform::detailText(e));
    }
    return false;
}

// --- Names and the engine variant -----------------------------------------------------

QString TDM::fnGetDataTypeName(int ADataType)
{
    // Only kinds 1, 2 and 3 have names. Any other kind throws, which is how fnGetAccInfo rejects a
    // data set it cannot handle.
    switch (ADataType) {
    case 1: return QStringLiteral(u"法人");
    case 2: return QStringLiteral(u"個人");
    case 3: return QStringLiteral(u"医療法人");
    default: throw EDataError(dataTypeError(ADataType));
    }
}

// For example, kind 2 with code 2 gives "不動産", or "個人／不動産" with AMerge set. Kind 1 or 3 with code
// 1 gives an empty name, or with AMerge just the kind's name, such as "法人".
QString TDM::fnGetCodeTypeName(int ADataType, int ACodeType, bool AMerge)
{
    QString name;
    switch (ADataType) {
    case 1:
        // For kind 1, the message text passed is kDataTypeError, while kinds 2 and 3 pass
        // kCodeTypeError.
        if (ACodeType != 1)
            throw EDataError(codeTypeError(kDataTypeError, ACodeType));
        break;
    case 2:
        switch (ACodeType) {
        case 1: name = QStringLiteral(u"一般"); break;
        case 2: name = QStringLiteral(u"不動産"); break;
        case 3: name = QStringLiteral(u"クリニック"); break;
        case 4: name = QStringLiteral(u"農業"); break;
        default: throw EDataError(codeTypeError(kCodeTypeError, ACodeType));
        }
        break;
    case 3:
        if (ACodeType != 1)
            throw EDataError(codeTypeError(kCodeTypeError, ACodeType));
        break;
    default: throw EDataError(dataTypeError(ADataType));
    }
    if (!AMerge)
        return name;
    const QString dataName = fnGetDataTypeName(ADataType);
    return name.isEmpty() ? dataName : dataName + QStringLiteral(u"／") + name;
}

TBrZaimuDataType TDM::GetZaimuDataType(int ADataType, int ACodeType)
{
    // Only data kind 3 with code kind 1 selects brztDunholt; every other pair selects brztBasic.
    const TBrZaimuDataType variant = ADataType == 3 && ACodeType == 1 ? brztDunholt : brztBasic;
    const bool medical = variant == brztDunholt;
    IBalanceEngineSeams& engine = balanceEngineSeams();
    // Calling this switches the shared balance engine's layout and record setup as a side effect,
    // not only returning the variant.
    engine.pcSetLayoutTables(medical);
    engine.SetSikinguriRecord(medical);
    return variant;
}

// Uses the kinds already in AccInf, so it reflects the last successful reading.
TBrZaimuDataType TDM::GetZaimuDataType() { return GetZaimuDataType(AccInf.DATATYPE, AccInf.CODETYPE); }

void TDM::setCodeEditorLengths()
{
    // These fixed lengths apply whenever EditionKbn is not 1. In that edition, the department,
    // account and sub-account lengths come from the settings read in fnGetAccInfo.
    int branch = 2, department = 4, account = 4, subAccount = 4, voucher = 6;
    if (EditionKbn == 1) {
        department = KamokuCodeLen[AccInf.BCodeLenMode];
        account = KamokuCodeLen[AccInf.KCodeLenMode];
        subAccount = KamokuCodeLen[AccInf.HCodeLenMode];
        // The voucher column then holds the individual-cost code.
        if (AccInf.KobetuGenka_Use == 1)
            voucher = KobetuGenkaCodeLen[AccInf.KobetuGenkaLenMode];
    }
    // The order is branch, department, account, sub-account, voucher.
    CodeEditorLengths = {branch, department, account, subAccount, voucher};
}

// --- Statement-line names, business kind, version --------------------------------------

QString TDM::fnGetAccTotalName(const QString& AKGroup, const QString& AField)
{
    const QString failed = QStringLiteral(u"集計名称の取得に失敗しました。");
    QString result;
    try {
        // A look-up: what was started here is committed, also after a failure.
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::Commit);
        // The column name goes into the SQL text itself, since it cannot be bound as a parameter,
        // so it is checked first. KGROUP, by contrast, is bound.
        checkSqlIdentifier(AField, QStringLiteral("column"));
        IBQACC1.close();
        // The reading of the data set asks one column for several groups in a row.
        useSqlPrepared(IBQACC1, QStringLiteral("SELECT %1 FROM ACCTOTALNAME\nWHERE KGROUP=:KGROUP").arg(AField));
        IBQACC1.paramByName(QStringLiteral("KGROUP")).setString(AKGroup);
        IBQACC1.open();
        // When several rows share a group, the last row's value is returned. No row, or a failure,
        // returns an empty text.
        for (; !IBQACC1.eof(); IBQACC1.next())
            result = IBQACC1.field(0).asString();
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("TDM.fnGetAccTotalName"), failed, true);
    } catch (const std::exception& e) {
        pcShowErrorDetail(failed, platform::detailText(e));
    }
    // IBQACC1 is closed on every path, including after a reported error, so the next look-up
    // starts from a closed query.
    IBQACC1.close();
    return result;
}

bool TDM::fnPutAccTotalName(const QString& AKGroup, const QString& AField, const QString& AValue)
{
    const QString failed = QStringLiteral(u"集計名称の更新に失敗しました。");
    bool ok = false;
    try {
        // The commit happens only after execSQL succeeds. ok becomes true only after that commit.
        fb::TransactionGuard guard(IBTransactionDAT);
        checkSqlIdentifier(AField, QStringLiteral("column"));
        IBQACC1.close();
        IBQACC1.setSql(QStringLiteral("UPDATE ACCTOTALNAME SET %1=:VALUE\nWHERE KGROUP=:KGROUP").arg(AField));
        IBQACC1.paramByName(QStringLiteral("VALUE")).setString(AValue);
        IBQACC1.paramByName(QStringLiteral("KGROUP")).setString(AKGroup);
        IBQACC1.execSQL();
        IBQACC1.close();
        guard.commit();
        ok = true;
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("TDM.pcPutAccTotalName"), failed, true);
    } catch (const std::exception& e) {
        pcShowErrorDetail(failed, platform::detailText(e));
    }
    IBQACC1.close();
    return ok;
}

int TDM::fnGetJigyoukubun(const QString& pSCODE)
{
    const QString failed = QStringLiteral(u"事業区分の取得に失敗しました。");
    // -1 stands both for no branch with that code and for a failed query. Callers cannot tell the
    // two apart from the result.
    int result = -1;
    try {
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::Commit);
        IBQACC1.close();
        // The code is a parameter, so that any text is only ever compared.
        IBQACC1.setSql(QStringLiteral("SELECT MB_JIGYOU FROM SISETUMST\nWHERE (SCODE=:SCODE)"));
        IBQACC1.paramByName(QStringLiteral("SCODE")).setString(pSCODE);
        IBQACC1.open();
        if (!IBQACC1.eof())
            result = IBQACC1.fieldByName(QStringLiteral("MB_JIGYOU")).asInteger();
    } catch (const fb::Error& e) {
        result = -1;
        pcFbErrorReport(e, QStringLiteral("TDM.fnGetJigyoukubun"), failed, true);
    } catch (const std::exception& e) {
        result = -1;
        pcShowErrorDetail(failed, platform::detailText(e));
    }
    IBQACC1.close();
    return result;
}

QString TDM::fnGetDataBaseVer()
{
    // "0.0.0" is what the caller gets after any failure, once the error has been shown.
    const QString none = QStringLiteral("0.0.0");
    QString result = none;
    try {
        // This reading has a transaction of its own: one left open is ended first.
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::RollBack, fb::Begin::Fresh);
        IBQACC1.close();
        // This reads the Rec1 row, while fnGetAccInfo reads the newest row, so the two can give
        // different versions for the same data set.
        result = fnReadDataVersion(IBDatabaseDAT, IBTransactionDAT, TDataVersionRow::Rec1).Text();
        guard.commit();
        return result;
    } catch (const fb::Error& e) {
        IBQACC1.close();
        pcFbErrorReport(e, QStringLiteral("TDM.fnGetDataBaseVer"),
                        QStringLiteral(u"データベースのバージョンの取得に失敗しました。"), true);
    } catch (const std::exception& e) {
        IBQACC1.close();
        pcShowErrorDetail(QStringLiteral(u"データベースのバージョンの取得に失敗しました。"), platform::detailText(e));
    }
    return none;
}

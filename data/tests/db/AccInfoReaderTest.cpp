/*
 * Tests how the data module reads a data set's basic information into the AccInf record with
 * fnGetAccInfo, and its smaller readers of the database version text, statement total names and
 * business kinds. Each test first calls open() to build a data set of the chosen variant and fill
 * AccInf with stale values. It then writes rows with insert(), systemAccount() and setting(), and
 * only after that calls the reader. The expected record starts from the same stale() values, takes
 * expectCommon(), expectTotals() and the test's own fields, and is compared with
 * accinf::expectSame, so a field the reader leaves alone must keep its stale value on both sides.
 * Failure cases check the single message raised, which fields were already copied, and that the
 * data set's transaction is not left open.
 */
#include "AccInfCompare.h"
#include "DataSetFixture.h"

#include "common/ConsumptionTax.h"
#include "common/Scrambler.h"
#include "data/AccInfoReader.h"
#include "data/MyNumberScramble.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <utility>
#include <vector>

namespace {

using Columns = std::vector<std::pair<const char*, QString>>;

// Turns a string into a quoted SQL literal for the statements insert() builds: each single quote
// is doubled, so O'Hara becomes 'O''Hara'. The copy is needed because QString::replace changes the
// string it is called on and v is const.
QString text(const QString& v)
{
    return QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}
QDate d(int y, int m, int day) { return QDate(y, m, day); }

// The stored form of the data password of version 7 and later.
QString scrambledPassword(const QString& plain)
{
    // Fills the scrambler's input with EasyEncodeDataKey and a valid length of 8, and returns the
    // text fnEasyScramble leaves in EncodeText; the reader is expected to turn it back into the
    // plain text, as Corporation expects "Abc123".
    TEasyEncodeInfo info;
    info.SecretKey = EasyEncodeDataKey;
    info.ValidLength = 8;
    info.BasicText = plain;
    fnEasyScramble(info);
    return info.EncodeText;
}

// Fixture whose helpers write the master rows a reading needs and build the record that reading
// should yield.
class AccInfoReaderTest : public DataSetFixture {
protected:
    // Left empty, so nothing is built before a test calls open() with the variant it needs.
    void SetUp() override {}

    // Builds the data set of `variant` and only then overwrites AccInf with stale(), so every test
    // starts from a record that looks like an earlier data set's.
    void open(dbschema::DataSetVariant variant)
    {
        setUpWith(variant);
        AccInf = stale();
    }

    // Inserts one row of `table`. Each value is already SQL text, so strings must pass through
    // text(), and numbers or quoted dates are given as they are, as in {"KANSA_DATE",
    // "'2024-10-15'"}. Column order follows the vector.
    void insert(const char* table, const Columns& columns)
    {
        QStringList names, values;
        for (const auto& [name, value] : columns) {
            names << QLatin1String(name);
            values << value;
        }
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(QLatin1String(table), names.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
    }

    // An account of the master with its system name.
    void systemAccount(const QString& name, const QString& kcode, const QString& usercode)
    {
        // The account goes into both KAMOKUMST and ACCDEF2 under the same code. The reader is
        // expected to give the plain field its KCODE and the UC_ field its USERCODE, as with
        // GENKIN K101 and UC_GENKIN 111 in Corporation.
        insert("KAMOKUMST", {{"KCODE", text(kcode)}, {"USERCODE", text(usercode)}, {"KNAME", text(name)}});
        insert("ACCDEF2", {{"KCODE", text(kcode)}, {"KNAME", text(name)}});
    }

    void setting(const QString& key, const QString& type, const QString& value,
                 const QString& group = QStringLiteral(u"基本設定"))
    {
        // Every setting is a row of ACCREG keyed by group and key, with a type text beside the
        // value text; the group defaults to the basic settings group most tests use.
        insert("ACCREG",
               {{"AGROUP", text(group)}, {"ACODE", text(key)}, {"ATYPE", text(type)}, {"ATEXT", text(value)}});
    }

    // The stored text of a setting, or "(none)".
    QString storedSetting(const QString& group, const QString& key)
    {
        // Reads through `other` in a transaction of its own, so the tests see what the reader
        // stored once its own transaction had ended.
        fb::Transaction t(&other);
        fb::Query q(&other, &t);
        q.setSql(QStringLiteral("SELECT ATEXT FROM ACCREG WHERE AGROUP=:G AND ACODE=:C"));
        q.paramByName(QStringLiteral("G")).setString(group);
        q.paramByName(QStringLiteral("C")).setString(key);
        q.open();
        // eof() right after open() means no row, which is reported as "(none)" so that a missing
        // setting differs from an empty one.
        const QString v = q.eof() ? QStringLiteral("(none)") : q.field(0).asString();
        q.close();
        t.commit();
        return v;
    }

    // What a data set read before left in the record.
    static TACCINF stale()
    {
        // Every value here differs from what the tests' rows would give, so any field the reader
        // rewrites shows up. OptionalColumnsAbsent relies on KESSAN_KIKAN 77 and the
        // CASHFLOW_KIKAN values 78 and 79 surviving when their columns are gone, and
        // MissingMasterRow relies on the whole record surviving.
        TACCINF s;
        s.SISETCNT = 9;
        s.BUMCNT = 9;
        s.CashOn_ToukiZan = true;
        s.PASWORD2[0] = QStringLiteral("p0");
        s.PASWORD2[2] = QStringLiteral("p2");
        s.PASWORD2[3] = QStringLiteral("p3");
        s.WEB_HOLDER2[2] = QStringLiteral("w2");
        s.WEB_HOLDER2[5] = QStringLiteral("w5");
        s.KESSAN_KIKAN = 77;
        s.CASHFLOW_KIKAN1 = 78;
        s.CASHFLOW_KIKAN2 = 79;
        s.SDAI_HASUU3 = 9;
        s.SEIZOGENKA_GAICHUHI = QStringLiteral("stale");
        s.WEB_HOLDER = QStringLiteral("stale");
        s.CLOUD_LINE = 9;
        s.CLOUD_TIME = QDateTime(d(2020, 1, 2), QTime(3, 4, 5));
        s.Read_Only = 1;
        s.UKETORI_TEGATA = s.UC_UKETORI_TEGATA = QStringLiteral("stale");
        s.JIGYOKASI = s.UC_JIGYOKASI = QStringLiteral("stale");
        s.KYUYO = s.UC_KYUYO = QStringLiteral("stale");
        s.KimatuZeinukiKbn = 5;
        s.KimatuZeinukiSeiseiZumi = 5;
        s.UseTolvarenCloudKbn = 1;
        s.ZaimuDataType = brztDunholt;
        s.CODETYPENAME = QStringLiteral("stale");
        return s;
    }

    // The ACCDEF1 columns of every kind, with the values the tests expect back unless a
    // test changes them.
    static Columns commonColumns()
    {
        // Values are SQL text for insert(): numbers bare, strings through text(), dates as quoted
        // literals. GENKA_HWORD6 and the kind-dependent columns are left out, so each test adds
        // its own.
        return {
            {"REC", "1"},
            {"GROUPID", "3"},
            {"TANTOU", "5"},
            {"GYOUSHU", "12"},
            {"NENDO", "2024"},
            {"GENGOU_FLG", "1"},
            {"GENGOU_HOSEI", "6"},
            {"CALCU", "2"},
            {"TAXU_HASUU", "1"},
            {"TAXH_HASUU", "2"},
            {"TAXKANNI", "3"},
            {"TAXJIGYOU", "4"},
            {"GENKAPRINT", "1"},
            {"KANSA_LOCK", "1"},
            {"TEGATADICSW", "1"},
            {"SDAI_HASUU1", "2"},
            {"SDAI_HASUU2", "1"},
            {"CONVERT", "7"},
            {"SHOUHYOU", "2"},
            {"DATALOCK", "1"},
            {"CASHFLOWSW", "1"},
            {"GENKA_USE", "1"},
            {"ENTTEXT", text(QStringLiteral(u"テスト商事"))},
            {"SERIAL", text(QStringLiteral("S-0001"))},
            {"SCODE1", text(QStringLiteral("C001"))},
            {"SCODE2", text(QStringLiteral("C002"))},
            {"SKANA", text(QStringLiteral(u"ﾃｽﾄｼｮｳｼﾞ"))},
            {"SHOUGOU", text(QStringLiteral(u"株式会社テスト商事"))},
            {"POST", text(QStringLiteral("100-0001"))},
            {"ADD1", text(QStringLiteral(u"東京都千代田区"))},
            {"ADD2", text(QStringLiteral(u"一丁目1番"))},
            {"TEL", text(QStringLiteral("03-0000-0000"))},
            {"AO_ADD1", text(QStringLiteral("ao-add1"))},
            {"AO_ADD2", text(QStringLiteral("ao-add2"))},
            {"AO_KANA", text(QStringLiteral("ao-kana"))},
            {"AO_SIMEI", text(QStringLiteral("ao-simei"))},
            {"AO_GYOUSHU", text(QStringLiteral("ao-gyoushu"))},
            {"AO_YAGO", text(QStringLiteral("ao-yago"))},
            {"AO_KANYU", text(QStringLiteral("ao-kanyu"))},
            {"AO_TEL", text(QStringLiteral("ao-tel"))},
            {"AO_SHOKUGYO1", text(QStringLiteral("ao-shokugyo1"))},
            {"AO_SHOKUGYO2", text(QStringLiteral("ao-shokugyo2"))},
            {"MAIL", text(QStringLiteral("a@example.jp"))},
            {"GENGOU_NAME", text(QStringLiteral(u"令和"))},
            {"FUMEI_KCODE", text(QStringLiteral("K999"))},
            {"PASWORD", text(QStringLiteral("pw12"))},
            {"YAKUMEI1", text(QStringLiteral(u"代表取締役"))},
            {"YAKUMEI2", text(QStringLiteral(u"取締役"))},
            {"YAKUMEI3", text(QStringLiteral(u"監査役"))},
            {"GENKA_HWORD1", text(QStringLiteral(u"製造原価報告書"))},
            {"GENKA_HWORD2", text(QStringLiteral(u"当期製品製造原価"))},
            {"GENKA_HWORD3", text(QStringLiteral(u"材料費"))},
            {"GENKA_HWORD4", text(QStringLiteral(u"労務費"))},
            {"GENKA_HWORD5", text(QStringLiteral(u"製造経費"))},
            {"KANSA_DATE", "'2024-10-15'"},
            {"CHG_DAYS1", "'2019-10-01'"},
            {"OLD_TAX_RATE1", "8"},
            {"OLD_TAX_RATE2", "3.5"},
            {"NEW_TAX_RATE1", "10"},
        };
    }

    // The fields every kind reads the same way from commonColumns().
    static void expectCommon(TACCINF& e)
    {
        // Several fields are named apart from their columns: CASHFLOWSW lands in CASHFLOW_SYUKEI,
        // GENKA_USE in SEIZOGENKA_USE, YAKUMEI1 to 3 in YAKUMEI[1] to [3], and GENKA_HWORD1 to 5
        // in the SEIZOGENKA_ texts.
        e.GROUPID = 3;
        e.TANTOU = 5;
        e.GYOUSHU = 12;
        e.NENDO = 2024;
        e.GENGOU_FLG = 1;
        e.GENGOU_HOSEI = 6;
        e.CALCU = 2;
        e.TAXU_HASUU = 1;
        e.TAXH_HASUU = 2;
        e.TAXKANNI = 3;
        e.TAXJIGYOU = 4;
        e.GENKAPRINT = 1;
        e.KANSA_LOCK = 1;
        e.TEGATADICSW = 1;
        e.SDAI_HASUU1 = 2;
        e.SDAI_HASUU2 = 1;
        e.CONVERT = 7;
        e.SHOUHYOU = 2;
        e.DATALOCK = 1;
        e.CASHFLOW_SYUKEI = 1;
        e.SEIZOGENKA_USE = 1;
        e.ENTTEXT = QStringLiteral(u"テスト商事");
        e.SERIAL = QStringLiteral("S-0001");
        e.SCODE1 = QStringLiteral("C001");
        e.SCODE2 = QStringLiteral("C002");
        e.SKANA = QStringLiteral(u"ﾃｽﾄｼｮｳｼﾞ");
        e.SHOUGOU = QStringLiteral(u"株式会社テスト商事");
        e.POST = QStringLiteral("100-0001");
        e.ADD1 = QStringLiteral(u"東京都千代田区");
        e.ADD2 = QStringLiteral(u"一丁目1番");
        e.TEL = QStringLiteral("03-0000-0000");
        e.AO_ADD1 = QStringLiteral("ao-add1");
        e.AO_ADD2 = QStringLiteral("ao-add2");
        e.AO_KANA = QStringLiteral("ao-kana");
        e.AO_SIMEI = QStringLiteral("ao-simei");
        e.AO_GYOUSHU = QStringLiteral("ao-gyoushu");
        e.AO_YAGO = QStringLiteral("ao-yago");
        e.AO_KANYU = QStringLiteral("ao-kanyu");
        e.AO_TEL = QStringLiteral("ao-tel");
        e.AO_SHOKUGYO1 = QStringLiteral("ao-shokugyo1");
        e.AO_SHOKUGYO2 = QStringLiteral("ao-shokugyo2");
        e.MAIL = QStringLiteral("a@example.jp");
        e.GENGOU_NAME = QStringLiteral(u"令和");
        e.FUMEI_KCODE = QStringLiteral("K999");
        // Not a column of commonColumns(). It is the USERCODE of the K999 account that
        // commonMasters() writes, found through FUMEI_KCODE.
        e.UC_FUMEI_KCODE = QStringLiteral("9999");
        e.PASWORD = QStringLiteral("pw12");
        // PASWORD is copied into slot 1. Of the stale slots only 2 is cleared, so slots 0 and 3
        // keep p0 and p3; likewise WEB_HOLDER2 keeps w5 while its slot 2 is cleared.
        e.PASWORD2[1] = QStringLiteral("pw12");
        e.PASWORD2[2].clear();
        e.WEB_HOLDER2[2].clear();
        e.YAKUMEI[1] = QStringLiteral(u"代表取締役");
        e.YAKUMEI[2] = QStringLiteral(u"取締役");
        e.YAKUMEI[3] = QStringLiteral(u"監査役");
        e.SEIZOGENKA_TITLE = QStringLiteral(u"製造原価報告書");
        e.SEIZOGENKA_TOUKISEIZOGENKA = QStringLiteral(u"当期製品製造原価");
        e.SEIZOGENKA_ZAIRYOHI = QStringLiteral(u"材料費");
        e.SEIZOGENKA_ROUMUHI = QStringLiteral(u"労務費");
        e.SEIZOGENKA_SEIZOKEIHI = QStringLiteral(u"製造経費");
        e.KANSA_DATE = d(2024, 10, 15);
        // fill() makes every other slot null before slot 1 takes the one date column.
        e.CHG_DAYS.fill(QDate());
        e.CHG_DAYS[1] = d(2019, 10, 1);
        e.OLD_TAX_RATE.fill(Currency());
        e.NEW_TAX_RATE.fill(Currency());
        e.OLD_TAX_RATE[1] = Currency::fromUnits(8);
        // OLD_TAX_RATE2 is 3.5 in the row, given here as 35 scaled by one decimal place.
        e.OLD_TAX_RATE[2] = Currency::fromScaled(35, 1);
        e.NEW_TAX_RATE[1] = Currency::fromUnits(10);
        e.ShouhyouEcho = 0;
        e.SWKNO_KIRIKAE = 1;
        // These stale values (5, 5 and 1) must come back as 0 from the reading.
        e.KimatuZeinukiKbn = 0;
        e.KimatuZeinukiSeiseiZumi = 0;
        e.UseTolvarenCloudKbn = 0;
        // The settings' defaults, unless a test stores its own.
        e.KakoMeisaiUse = 0;
        e.GassanDataKbn = 0;
        e.GassanChildCnt = 0;
        // Without stored code lengths every code mode is brkcLen4. Corporation stores 2, 2 and 1
        // and gets brkcLen3, brkcLen3 and brkcLen2.
        e.KCodeLenMode = e.HCodeLenMode = e.BCodeLenMode = brkcLen4;
        e.PrintKikanUse = 0;
        e.PrintKISHU = e.PrintKIMATU = QDate();
        e.KobetuGenka_Use = 0;
        e.KobetuGenkaAlias = QStringLiteral(u"個別原価");
        // The default individual-cost code mode is brkbLen3; a stored 1 gives brkbLen4 in
        // Corporation.
        e.KobetuGenkaLenMode = brkbLen3;
        e.UseMyNumberKbn = 0;
        e.MyNumberPassWord.clear();
        e.MyNumber.clear();
        // Rate slots without a stored setting: 1 and 2 are off, 3 to 5 are on. In Corporation,
        // TRUE for the 3% key turns slot 1 on and FALSE for the 8% key turns slot 3 off.
        e.UseZeiritu[1] = false;
        e.UseZeiritu[2] = false;
        e.UseZeiritu[3] = true;
        e.UseZeiritu[4] = true;
        e.UseZeiritu[5] = true;
        // Accounts that only some kinds have.
        for (QString* code : {&e.UKETORI_TEGATA,
                              &e.WARIBIKI_TEGATA,
                              &e.URAGAKI_TEGATA,
                              &e.UC_UKETORI_TEGATA,
                              &e.UC_WARIBIKI_TEGATA,
                              &e.UC_URAGAKI_TEGATA,
                              &e.JIGYOKASI,
                              &e.JIGYOKARI,
                              &e.MOTOIREKIN,
                              &e.UC_JIGYOKASI,
                              &e.UC_JIGYOKARI,
                              &e.UC_MOTOIREKIN,
                              &e.KYUYO,
                              &e.SYOYO,
                              &e.SYOYO_HIKIATE,
                              &e.TAISYOKU_KYUFU,
                              &e.UC_KYUYO,
                              &e.UC_SYOYO,
                              &e.UC_SYOYO_HIKIATE,
                              &e.UC_TAISYOKU_KYUFU})
            code->clear();
    }

    void commonMasters()
    {
        // FUMEI_KCODE in commonColumns() names K999, so this account is what gives UC_FUMEI_KCODE
        // its 9999.
        systemAccount(QStringLiteral(u"不明"), QStringLiteral("K999"), QStringLiteral("9999"));
        // Each KGROUP's PLUSNAME is read into one SEIZOGENKA_*_SUM field, paired as expectTotals()
        // lists them: 5880 to TOUKISEIZOGENKA_SUM, 5580 to ZAIRYOHI_SUM and so on. These narrow
        // literals rely on the source being UTF-8 for QString::fromUtf8.
        const char* totals[][2] = {{"5880", "当期製品製造原価計"}, {"5580", "材料費計"}, {"5680", "労務費計"},
                                   {"5780", "製造経費計"},         {"5688", "外注費計"}, {"5790", "当期総製造費用"}};
        for (const auto& t : totals)
            insert("ACCTOTALNAME",
                   {{"KGROUP", text(QString::fromUtf8(t[0]))}, {"PLUSNAME", text(QString::fromUtf8(t[1]))}});
    }

    static void expectTotals(TACCINF& e)
    {
        e.SEIZOGENKA_TOUKISEIZOGENKA_SUM = QStringLiteral(u"当期製品製造原価計");
        e.SEIZOGENKA_ZAIRYOHI_SUM = QStringLiteral(u"材料費計");
        e.SEIZOGENKA_ROUMUHI_SUM = QStringLiteral(u"労務費計");
        e.SEIZOGENKA_SEIZOKEIHI_SUM = QStringLiteral(u"製造経費計");
        e.SEIZOGENKA_GAICHUHI_SUM = QStringLiteral(u"外注費計");
        e.SEIZOGENKA_TOUKISEIZOHIYOU_SUM = QStringLiteral(u"当期総製造費用");
    }
};

// A corporation: year April to March closing at the month's end, entries from July, the
// audit fixed on the second quarter's closing date, version 17 with the scrambled password.
TEST_F(AccInfoReaderTest, Corporation)
{
    // open() runs in a helper, so a fatal failure there only ends open(); the test has to return
    // by itself.
    open(dbschema::DataSetVariant::General);
    if (HasFatalFailure())
        return;
    Columns row = commonColumns();
    // KURIKOSI1 and 2 fill TAXDEFUH_A[2] and [3] beside TAXDEFUH in [1]. SITEN and BUMON become
    // SITEN_KANRI and BUMON_KANRI.
    row.insert(row.end(), {{"DATATYPE", "1"},
                           {"CODETYPE", "1"},
                           {"SIME", "99"},
                           {"KAISINO", "4"},
                           {"TAXDEFUH", "1"},
                           {"KURIKOSI1", "2"},
                           {"KURIKOSI2", "3"},
                           {"SITEN", "1"},
                           {"BUMON", "2"},
                           {"SDAI_HASUU3", "2"},
                           {"KESSAN_KIKAN", "4"},
                           {"CASHFLOW_KIKAN1", "8"},
                           {"CASHFLOW_KIKAN2", "12"},
                           {"CLOUD_LINE", "3"},
                           {"CLOUD_TIME", "'2024-05-06 07:08:09'"},
                           {"READ_ONLY", "1"},
                           {"WEB_HOLDER", "'ABCDEF123456'"},
                           {"GENKA_HWORD6", text(QStringLiteral(u"外注費"))},
                           {"KISHU", "'2024-04-01'"},
                           {"KIMATU", "'2025-03-31'"},
                           {"KAISI", "'2024-07-01'"},
                           {"KANSA_FIXDATE", "'2024-09-30'"}});
    insert("ACCDEF1", row);
    commonMasters();
    systemAccount(QStringLiteral(u"現金"), QStringLiteral("K101"), QStringLiteral("111"));
    systemAccount(QStringLiteral(u"仮払消費税"), QStringLiteral("K102"), QStringLiteral("112"));
    systemAccount(QStringLiteral(u"仮受消費税"), QStringLiteral("K103"), QStringLiteral("113"));
    systemAccount(QStringLiteral(u"繰越利益剰余金"), QStringLiteral("K104"), QStringLiteral("114"));
    systemAccount(QStringLiteral(u"諸口"), QStringLiteral("K105"), QStringLiteral("115"));
    systemAccount(QStringLiteral(u"受取手形"), QStringLiteral("K106"), QStringLiteral("116"));
    systemAccount(QStringLiteral(u"割引手形"), QStringLiteral("K107"), QStringLiteral("117"));
    systemAccount(QStringLiteral(u"裏書手形"), QStringLiteral("K108"), QStringLiteral("118"));
    systemAccount(QStringLiteral(u"事業主貸"), QStringLiteral("K109"), QStringLiteral("119")); // not a corporation's
    systemAccount(QStringLiteral(u"給料"), QStringLiteral("K110"), QStringLiteral("120"));     // only medical
    // The company row (blank code) carries the link code and the branch row carries none. With
    // SITEN set, UseVostelClub_RendoCD comes out false.
    insert("SISETUMST", {{"SCODE", "''"}, {"XSTR", text(QStringLiteral("RENDOCODE=123"))}});
    insert("SISETUMST", {{"SCODE", "'01'"}, {"XSTR", text(QStringLiteral("COLOR=1"))}});
    // The blank department code is not counted, so BUMCNT becomes 2.
    insert("BUMONMST", {{"BCODE", "' '"}});
    insert("BUMONMST", {{"BCODE", "'01'"}});
    insert("BUMONMST", {{"BCODE", "'02'"}});
    // Row 1 already holds 17.0.0, as DataBaseVersionText shows. The reading yields 17.2.1 from row
    // 2, the highest of the three, not the last row's 16.9.9.
    insert("ACCVERSION", {{"REC", "2"}, {"MAJOR", "17"}, {"MINOR1", "2"}, {"MINOR2", "1"}});
    insert("ACCVERSION", {{"REC", "3"}, {"MAJOR", "16"}, {"MINOR1", "9"}, {"MINOR2", "9"}});
    const QString integer = QStringLiteral(u"整数");
    const QString txt = QStringLiteral(u"文字");
    // Version 17 reads the V2 setting, whose leading space is dropped before unscrambling, giving
    // "Abc123"; the older setting "  old  " is ignored.
    setting(QStringLiteral(u"データパスワード"), txt, QStringLiteral("  old  "));
    setting(QStringLiteral(u"データパスワードV2"), txt,
            QStringLiteral(" ") + scrambledPassword(QStringLiteral("Abc123")));
    setting(QStringLiteral(u"過去明細取り込み"), integer, QStringLiteral("1"));
    setting(QStringLiteral(u"合算データ区分"), integer, QStringLiteral("1"));
    setting(QStringLiteral(u"合算データ数"), integer, QStringLiteral("2"));
    setting(QStringLiteral(u"科目コード桁数"), integer, QStringLiteral("2"));
    setting(QStringLiteral(u"補助コード桁数"), integer, QStringLiteral("2"));
    setting(QStringLiteral(u"部門コード桁数"), integer, QStringLiteral("1"));
    setting(QStringLiteral(u"印刷用期間使用区分"), integer, QStringLiteral("1"));
    // Dates are stored as text with slashes and come back as 2024-06-01 and 2024-08-31.
    setting(QStringLiteral(u"印刷用期間（期首）"), QStringLiteral(u"日付"), QStringLiteral("2024/06/01"));
    setting(QStringLiteral(u"印刷用期間（期末）"), QStringLiteral(u"日付"), QStringLiteral("2024/08/31"));
    setting(QStringLiteral(u"個別原価使用区分"), integer, QStringLiteral("1"));
    setting(QStringLiteral(u"個別原価別名"), txt, QStringLiteral(u"工事"));
    setting(QStringLiteral(u"個別原価コード桁数"), integer, QStringLiteral("1"));
    // Key and value are stored scrambled and are read back as "pass" and "123456789012".
    setting(QStringLiteral(u"＃USE"), integer, QStringLiteral("1"));
    setting(QStringLiteral(u"＃KEY"), txt, fnMyNumberScramble(QStringLiteral("pass")));
    setting(QStringLiteral(u"＃VALUE"), txt, fnMyNumberScramble(QStringLiteral("123456789012")));
    setting(QStringLiteral(u"使用税率3%"), QStringLiteral(u"論理"), QStringLiteral("TRUE"));
    setting(QStringLiteral(u"使用税率8%"), QStringLiteral(u"論理"), QStringLiteral("FALSE"));
    // With 2 here the reading yields OutputSwkRecKbn 2. IndividualOfAnOldVersion sets the same 2
    // and gets 1, and MedicalCorporation's 0 gives 0.
    SystemDef.SotaiSiwakeNoHyoji = 2;
    // READ_ONLY 1 in the row turns this 0 into 1 (checked below); READ_ONLY 0 elsewhere leaves it
    // 0.
    DataAccessKbn = 0;
    // Makes the code editor lengths follow the stored code lengths, as checked below.
    EditionKbn = 1;
    // A non-empty tax master list; the reading leaves it empty.
    TaxKbnList.append(TTaxKbnRec()); // the master of the data set read before

    ASSERT_TRUE(DM->fnGetAccInfo());
    // On failure, the collected message texts are printed, joined by |.
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(QLatin1Char('|')).toStdString();

    // Starts from stale(), as the reader did, so fields it does not write hold the same stale
    // values on both sides.
    TACCINF e = stale();
    expectCommon(e);
    expectTotals(e);
    e.DATATYPE = 1;
    e.DATATYPENAME = QStringLiteral(u"法人");
    e.CODETYPE = 1;
    e.CODETYPENAME = QString();
    e.SIME = 99;
    e.KAISINO = 4;
    e.TAXDEFUH = 1;
    // TAXDEFUH_A holds TAXDEFUH, KURIKOSI1 and KURIKOSI2 in slots 1 to 3.
    e.TAXDEFUH_A[1] = 1;
    e.TAXDEFUH_A[2] = 2;
    e.TAXDEFUH_A[3] = 3;
    e.SITEN_KANRI = 1;
    e.BUMON_KANRI = 2;
    e.SDAI_HASUU3 = 2;
    e.KESSAN_KIKAN = 4;
    e.CASHFLOW_KIKAN1 = 8;
    e.CASHFLOW_KIKAN2 = 12;
    e.CLOUD_LINE = 3;
    e.CLOUD_TIME = QDateTime(d(2024, 5, 6), QTime(7, 8, 9));
    e.Read_Only = 1;
    e.WEB_HOLDER = QStringLiteral("ABCDEF123456");
    e.WEB_HOLDER2[1] = QStringLiteral("ABCDEF123456");
    e.SEIZOGENKA_GAICHUHI = QStringLiteral(u"外注費");
    // The row has no ZKISHU or ZZKISHU, so both stay null.
    e.zzKISHU = e.zKISHU = QDate();
    e.KISHU = d(2024, 4, 1);
    e.KIMATU = d(2025, 3, 31);
    e.KAISI = d(2024, 7, 1);
    e.KANSA_FIXDATE = d(2024, 9, 30);
    // Periods: entries start in period slot 4 (the fourth month); the year end falls in
    // period 15 (no closing flag); July is three months after April.
    e.StartMNum = 4;
    e.EndMNum = 15;
    e.StartMNum12 = 3;
    e.EndMNum12 = 11;
    e.GENKIN = QStringLiteral("K101");
    e.UC_GENKIN = QStringLiteral("111");
    e.KARIHARAIZ = QStringLiteral("K102");
    e.UC_KARIHARAIZ = QStringLiteral("112");
    e.KARIUKEZ = QStringLiteral("K103");
    e.UC_KARIUKEZ = QStringLiteral("113");
    e.ZENKIKURIKOSI = QStringLiteral("K104");
    e.UC_ZENKIKURIKOSI = QStringLiteral("114");
    e.SHOKUTI = QStringLiteral("K105");
    e.UC_SHOKUTI = QStringLiteral("115");
    e.UKETORI_TEGATA = QStringLiteral("K106");
    e.UC_UKETORI_TEGATA = QStringLiteral("116");
    e.WARIBIKI_TEGATA = QStringLiteral("K107");
    e.UC_WARIBIKI_TEGATA = QStringLiteral("117");
    e.URAGAKI_TEGATA = QStringLiteral("K108");
    e.UC_URAGAKI_TEGATA = QStringLiteral("118");
    e.ZaimuDataType = brztBasic;
    e.SITEN_HonbuUse = 0;
    // No previous-year starts stored: twelve months back, each year ending the day before
    // the next one starts.
    e.KISHU_A[1] = d(2024, 4, 1);
    e.KIMATU_A[1] = d(2025, 3, 31);
    e.KAISI_A[1] = d(2024, 7, 1);
    e.KISHU_A[2] = d(2023, 4, 1);
    e.KIMATU_A[2] = d(2024, 3, 31);
    // Earlier years have no entry start of their own, so KAISI_A equals KISHU_A.
    e.KAISI_A[2] = d(2023, 4, 1);
    e.KISHU_A[3] = d(2022, 4, 1);
    e.KIMATU_A[3] = d(2023, 3, 31);
    e.KAISI_A[3] = d(2022, 4, 1);
    // Each of the three years spans twelve months.
    e.KikanTsukisu.fill(12);
    e.KakoMeisaiUse = 1;
    e.GassanDataKbn = 1;
    e.GassanChildCnt = 2;
    e.KCodeLenMode = brkcLen3;
    e.HCodeLenMode = brkcLen3;
    e.BCodeLenMode = brkcLen2;
    e.PrintKikanUse = 1;
    e.PrintKISHU = d(2024, 6, 1);
    e.PrintKIMATU = d(2024, 8, 31);
    e.KobetuGenka_Use = 1;
    e.KobetuGenkaAlias = QStringLiteral(u"工事");
    e.KobetuGenkaLenMode = brkbLen4;
    e.UseMyNumberKbn = 1;
    e.MyNumberPassWord = QStringLiteral("pass");
    e.MyNumber = QStringLiteral("123456789012");
    e.BUMCNT = 2;                    // departments 01 and 02; the blank code is none
    e.UseVostelClub_RendoCD = false; // only the company row carries a link code
    e.DataVerMajor = 17;
    e.DataVerMinor = 2;
    e.DataVerRev = 1;
    e.DataPassword = QStringLiteral("Abc123");
    e.OutputSwkRecKbn = 2;
    e.UseZeiritu[1] = true;
    e.UseZeiritu[3] = false;
    // Quarter ends counted from the year start: April to March gives June 30, September 30,
    // December 31 and March 31.
    e.KessanHizuke[1] = d(2024, 6, 30);
    e.KessanHizuke[2] = d(2024, 9, 30);
    e.KessanHizuke[3] = d(2024, 12, 31);
    e.KessanHizuke[4] = d(2025, 3, 31);
    // This setting was not stored. KANSA_FIXDATE 2024-09-30 equals KessanHizuke[2], and the reader
    // stores and takes TRUE; IndividualOfAnOldVersion's 2024-05-15, no closing date, gives FALSE.
    e.KANSA_FIXKessanSiwake = true;
    accinf::expectSame(e, AccInf);

    EXPECT_EQ(DataAccessKbn, 1);
    // The reader's transaction on the data set is not left open, on success as on failure.
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    // The general variant runs the layout step and the funds step of the balance engine once each,
    // in this order.
    EXPECT_EQ(engine.calls, (QStringList{QStringLiteral("layout general"), QStringLiteral("funds general")}));
    // Version 17: the five-rate table; the tax master is read again when first needed.
    EXPECT_EQ(ZeirituEndIdx, 4);
    EXPECT_TRUE(TaxKbnList.empty());
    // The firm's edition: the code editors follow the code lengths (account and
    // sub-account three digits, department two) and the voucher column the
    // individual-cost code of four digits.
    EXPECT_EQ(DM->CodeEditorLengths.Branch, 2);
    EXPECT_EQ(DM->CodeEditorLengths.Department, 2);
    EXPECT_EQ(DM->CodeEditorLengths.Account, 3);
    EXPECT_EQ(DM->CodeEditorLengths.SubAccount, 3);
    EXPECT_EQ(DM->CodeEditorLengths.Voucher, 4);
    // Settings read for the first time are stored with their defaults.
    EXPECT_EQ(storedSetting(QStringLiteral(u"基本設定"), QStringLiteral(u"監査処理＿決算仕訳含む")),
              QStringLiteral("TRUE"));
    EXPECT_EQ(storedSetting(QStringLiteral(u"基本設定"), QStringLiteral(u"使用税率5%")), QStringLiteral("FALSE"));
    // Settings outside the basic group are stored too, under their own group, with 0.
    EXPECT_EQ(storedSetting(QStringLiteral(u"減価償却設定"), QStringLiteral(u"250%定率法で償却する経過措置")),
              QStringLiteral("0"));
    EXPECT_EQ(storedSetting(QStringLiteral(u"減価償却設定"), QStringLiteral(u"200%定率法で償却する経過措置")),
              QStringLiteral("0"));
}

// An individual of code kind 4 whose data set is of version 6: a calendar year, a short
// previous year stored, no branch management.
TEST_F(AccInfoReaderTest, IndividualOfAnOldVersion)
{
    open(dbschema::DataSetVariant::General);
    if (HasFatalFailure())
        return;
    Columns row = commonColumns();
    // DATATYPE 2 and CODETYPE 4 come back with their names 個人 and 農業. ZKISHU stores a previous
    // year that started in April.
    row.insert(row.end(), {{"DATATYPE", "2"},
                           {"CODETYPE", "4"},
                           {"SIME", "99"},
                           {"KAISINO", "1"},
                           {"TAXDEFUH", "2"},
                           {"KURIKOSI1", "1"},
                           {"KURIKOSI2", "0"},
                           {"SITEN", "0"},
                           {"BUMON", "0"},
                           {"READ_ONLY", "0"},
                           {"KISHU", "'2024-01-01'"},
                           {"KIMATU", "'2024-12-31'"},
                           {"KAISI", "'2024-01-01'"},
                           {"ZKISHU", "'2023-04-01'"},
                           {"KANSA_FIXDATE", "'2024-05-15'"}});
    insert("ACCDEF1", row);
    commonMasters();
    systemAccount(QStringLiteral(u"現金"), QStringLiteral("K101"), QStringLiteral("101"));
    // Only this kind fills JIGYOKASI, JIGYOKARI and MOTOIREKIN.
    systemAccount(QStringLiteral(u"事業主貸"), QStringLiteral("K201"), QStringLiteral("201"));
    systemAccount(QStringLiteral(u"事業主借"), QStringLiteral("K202"), QStringLiteral("202"));
    systemAccount(QStringLiteral(u"元入金"), QStringLiteral("K203"), QStringLiteral("203"));
    systemAccount(QStringLiteral(u"受取手形"), QStringLiteral("K106"), QStringLiteral("116")); // a corporation's
    // Without branches the company row counts. Its link code sits on the second line of
    // CRLF-separated text and is still found.
    insert("SISETUMST", {{"SCODE", "''"}, {"XSTR", text(QStringLiteral("COLOR=5\r\nRENDOCODE=88"))}});
    insert("BUMONMST", {{"BCODE", "'01'"}});
    // The fixture's row 1 becomes 6.3.0: older than 7, so the older password setting is read, and
    // older than 11.1.0, so the three-rate table applies.
    exec(QStringLiteral("UPDATE ACCVERSION SET MAJOR=6, MINOR1=3, MINOR2=0 WHERE REC=1"));
    const QString txt = QStringLiteral(u"文字");
    // The reading keeps "secret": both the leading ASCII space and the trailing full-width space
    // are trimmed.
    setting(QStringLiteral(u"データパスワード"), txt, QStringLiteral(u" secret　"));
    setting(QStringLiteral(u"データパスワードV2"), txt, scrambledPassword(QStringLiteral("other")));
    setting(QStringLiteral(u"合算データ区分"), QStringLiteral(u"整数"), QStringLiteral("300")); // no consolidation kind
    // Only the account code length is stored, so KCodeLenMode becomes brkcLen3 and the other modes
    // keep brkcLen4.
    setting(QStringLiteral(u"科目コード桁数"), QStringLiteral(u"整数"), QStringLiteral("2"));
    SystemDef.SotaiSiwakeNoHyoji = 2;
    // All five lengths are set to 9, so the reading must write each one.
    DM->CodeEditorLengths = {9, 9, 9, 9, 9}; // as another data set left them

    ASSERT_TRUE(DM->fnGetAccInfo());
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(QLatin1Char('|')).toStdString();

    TACCINF e = stale();
    expectCommon(e);
    expectTotals(e);
    e.DATATYPE = 2;
    e.DATATYPENAME = QStringLiteral(u"個人");
    e.CODETYPE = 4;
    e.CODETYPENAME = QStringLiteral(u"農業");
    e.SIME = 99;
    e.KAISINO = 1;
    e.TAXDEFUH = 2;
    e.TAXDEFUH_A[1] = 2;
    e.TAXDEFUH_A[2] = 1;
    // KURIKOSI2 is 0 here and still fills slot 3.
    e.TAXDEFUH_A[3] = 0;
    e.SITEN_KANRI = 0;
    e.BUMON_KANRI = 0;
    e.SDAI_HASUU3 = 0;
    e.KESSAN_KIKAN = 0;
    e.CASHFLOW_KIKAN1 = 0;
    e.CASHFLOW_KIKAN2 = 0;
    e.CLOUD_LINE = 0;
    e.CLOUD_TIME = QDateTime();
    e.Read_Only = 0;
    e.WEB_HOLDER.clear();
    e.WEB_HOLDER2[1].clear();
    e.SEIZOGENKA_GAICHUHI.clear();
    // ZKISHU is stored; ZZKISHU is not.
    e.zKISHU = d(2023, 4, 1);
    e.zzKISHU = QDate();
    e.KISHU = d(2024, 1, 1);
    e.KIMATU = d(2024, 12, 31);
    e.KAISI = d(2024, 1, 1);
    e.KANSA_FIXDATE = d(2024, 5, 15);
    // Entries start on the year's first day, so both start numbers are 0.
    e.StartMNum = 0;
    e.EndMNum = 15;
    e.StartMNum12 = 0;
    e.EndMNum12 = 11;
    e.GENKIN = QStringLiteral("K101");
    e.UC_GENKIN = QStringLiteral("101");
    e.KARIHARAIZ = e.UC_KARIHARAIZ = e.KARIUKEZ = e.UC_KARIUKEZ = QString();
    e.ZENKIKURIKOSI = e.UC_ZENKIKURIKOSI = e.SHOKUTI = e.UC_SHOKUTI = QString();
    e.JIGYOKASI = QStringLiteral("K201");
    e.UC_JIGYOKASI = QStringLiteral("201");
    e.JIGYOKARI = QStringLiteral("K202");
    e.UC_JIGYOKARI = QStringLiteral("202");
    e.MOTOIREKIN = QStringLiteral("K203");
    e.UC_MOTOIREKIN = QStringLiteral("203");
    e.ZaimuDataType = brztBasic;
    e.SITEN_HonbuUse = 0;
    // The previous year started in April (nine months); the year before it is twelve
    // months before that.
    e.KISHU_A[1] = d(2024, 1, 1);
    e.KIMATU_A[1] = d(2024, 12, 31);
    e.KAISI_A[1] = d(2024, 1, 1);
    e.KISHU_A[2] = d(2023, 4, 1);
    // Each earlier year ends the day before the next one starts: 2023-12-31, then 2023-03-31.
    e.KIMATU_A[2] = d(2023, 12, 31);
    e.KAISI_A[2] = d(2023, 4, 1);
    e.KISHU_A[3] = d(2022, 4, 1);
    e.KIMATU_A[3] = d(2023, 3, 31);
    e.KAISI_A[3] = d(2022, 4, 1);
    e.KikanTsukisu[1] = 12;
    // April to December 2023 is nine months.
    e.KikanTsukisu[2] = 9;
    e.KikanTsukisu[3] = 12;
    e.BUMCNT = 0;                   // no department management
    e.UseVostelClub_RendoCD = true; // without branches the company row counts
    e.DataVerMajor = 6;
    e.DataVerMinor = 3;
    e.DataVerRev = 0;
    e.DataPassword = QStringLiteral("secret");
    e.OutputSwkRecKbn = 1;
    // Four quarter ends are listed although KAISINO is 1.
    e.KessanHizuke[1] = d(2024, 3, 31);
    e.KessanHizuke[2] = d(2024, 6, 30);
    e.KessanHizuke[3] = d(2024, 9, 30);
    e.KessanHizuke[4] = d(2024, 12, 31);
    e.KANSA_FIXKessanSiwake = false;
    e.KCodeLenMode = brkcLen3;
    accinf::expectSame(e, AccInf);

    EXPECT_EQ(DataAccessKbn, 0);
    EXPECT_EQ(ZeirituEndIdx, 2); // data older than 11.1.0: the three-rate table
    // The standard edition keeps the standard lengths whatever the code lengths.
    EXPECT_EQ(DM->CodeEditorLengths.Branch, 2);
    EXPECT_EQ(DM->CodeEditorLengths.Department, 4);
    EXPECT_EQ(DM->CodeEditorLengths.Account, 4);
    EXPECT_EQ(DM->CodeEditorLengths.SubAccount, 4);
    EXPECT_EQ(DM->CodeEditorLengths.Voucher, 6);
    EXPECT_EQ(storedSetting(QStringLiteral(u"基本設定"), QStringLiteral(u"監査処理＿決算仕訳含む")),
              QStringLiteral("FALSE"));
}

// A medical corporation: the medical engine variant, a head office with a business kind
// of its own, a closing day of 20, version 17 with a password that does not unscramble.
TEST_F(AccInfoReaderTest, MedicalCorporation)
{
    // The medical variant: the engine calls and the source of ZENKIKURIKOSI differ from the
    // general variant.
    open(dbschema::DataSetVariant::Medical);
    if (HasFatalFailure())
        return;
    Columns row = commonColumns();
    // SIME 20 puts the month ends on the 20th. The year runs from 2024-04-21 to 2025-04-20, and
    // both earlier starts are stored.
    row.insert(row.end(), {{"DATATYPE", "3"},
                           {"CODETYPE", "1"},
                           {"SIME", "20"},
                           {"KAISINO", "1"},
                           {"TAXDEFUH", "0"},
                           {"SITEN", "1"},
                           {"BUMON", "1"},
                           {"KISHU", "'2024-04-21'"},
                           {"KIMATU", "'2025-04-20'"},
                           {"KAISI", "'2024-04-21'"},
                           {"ZKISHU", "'2023-04-21'"},
                           {"ZZKISHU", "'2022-04-21'"}});
    insert("ACCDEF1", row);
    commonMasters();
    systemAccount(QStringLiteral(u"現金"), QStringLiteral("K101"), QStringLiteral("101"));
    systemAccount(QStringLiteral(u"繰越利益剰余金"), QStringLiteral("K104"), QStringLiteral("104"));
    // Both names are present; the medical one wins, as noted where ZENKIKURIKOSI is expected.
    systemAccount(QStringLiteral(u"前期繰越利益"), QStringLiteral("K301"), QStringLiteral("301"));
    // Only the medical kind fills KYUYO, SYOYO, SYOYO_HIKIATE and TAISYOKU_KYUFU.
    systemAccount(QStringLiteral(u"給料"), QStringLiteral("K302"), QStringLiteral("302"));
    systemAccount(QStringLiteral(u"賞与"), QStringLiteral("K303"), QStringLiteral("303"));
    systemAccount(QStringLiteral(u"賞与引当金繰入額"), QStringLiteral("K304"), QStringLiteral("304"));
    systemAccount(QStringLiteral(u"退職給付費用"), QStringLiteral("K305"), QStringLiteral("305"));
    // Code 00 is the head office with a business kind of its own, which gives SITEN_HonbuUse 1.
    // Branch 01 carries a link code, so UseVostelClub_RendoCD is true.
    insert("SISETUMST", {{"SCODE", "'00'"}, {"MB_JIGYOU", "16"}});
    insert("SISETUMST", {{"SCODE", "'01'"}, {"MB_JIGYOU", "8"}, {"XSTR", text(QStringLiteral("RENDOCODE=77"))}});
    const QString txt = QStringLiteral(u"文字");
    // Neither this text nor the one below is in a form that unscrambles. DataPassword and MyNumber
    // both come back empty, and no message is raised.
    setting(QStringLiteral(u"データパスワードV2"), txt, QStringLiteral("ab-12"));
    setting(QStringLiteral(u"＃VALUE"), txt, QStringLiteral("!!"));
    // 0 here gives OutputSwkRecKbn 0.
    SystemDef.SotaiSiwakeNoHyoji = 0;

    ASSERT_TRUE(DM->fnGetAccInfo());
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(QLatin1Char('|')).toStdString();

    TACCINF e = stale();
    expectCommon(e);
    expectTotals(e);
    e.DATATYPE = 3;
    e.DATATYPENAME = QStringLiteral(u"医療法人");
    e.CODETYPE = 1;
    e.CODETYPENAME = QString();
    e.SIME = 20;
    e.KAISINO = 1;
    e.TAXDEFUH = 0;
    // TAXDEFUH is 0 and there are no KURIKOSI columns, so all slots are 0.
    e.TAXDEFUH_A.fill(0);
    e.SITEN_KANRI = 1;
    e.BUMON_KANRI = 1;
    e.SDAI_HASUU3 = 0;
    e.KESSAN_KIKAN = 0;
    e.CASHFLOW_KIKAN1 = 0;
    e.CASHFLOW_KIKAN2 = 0;
    e.CLOUD_LINE = 0;
    e.CLOUD_TIME = QDateTime();
    e.Read_Only = 0;
    e.WEB_HOLDER.clear();
    e.WEB_HOLDER2[1].clear();
    e.SEIZOGENKA_GAICHUHI.clear();
    e.KISHU = d(2024, 4, 21);
    e.KIMATU = d(2025, 4, 20);
    e.KAISI = d(2024, 4, 21);
    e.zKISHU = d(2023, 4, 21);
    e.zzKISHU = d(2022, 4, 21);
    // The row has no KANSA_FIXDATE column, so the date is null and KANSA_FIXKessanSiwake is false.
    e.KANSA_FIXDATE = QDate();
    // The fiscal months end on the 20th: April 21 belongs to the month closing May 20.
    e.StartMNum = 0;
    e.EndMNum = 15;
    e.StartMNum12 = 0;
    e.EndMNum12 = 11;
    e.GENKIN = QStringLiteral("K101");
    e.UC_GENKIN = QStringLiteral("101");
    e.KARIHARAIZ = e.UC_KARIHARAIZ = e.KARIUKEZ = e.UC_KARIUKEZ = QString();
    e.SHOKUTI = e.UC_SHOKUTI = QString();
    e.ZENKIKURIKOSI = QStringLiteral("K301"); // the medical name replaces the general one
    e.UC_ZENKIKURIKOSI = QStringLiteral("301");
    e.KYUYO = QStringLiteral("K302");
    e.UC_KYUYO = QStringLiteral("302");
    e.SYOYO = QStringLiteral("K303");
    e.UC_SYOYO = QStringLiteral("303");
    e.SYOYO_HIKIATE = QStringLiteral("K304");
    e.UC_SYOYO_HIKIATE = QStringLiteral("304");
    e.TAISYOKU_KYUFU = QStringLiteral("K305");
    e.UC_TAISYOKU_KYUFU = QStringLiteral("305");
    e.ZaimuDataType = brztDunholt;
    e.SITEN_HonbuUse = 1;
    e.KISHU_A[1] = d(2024, 4, 21);
    e.KIMATU_A[1] = d(2025, 4, 20);
    e.KAISI_A[1] = d(2024, 4, 21);
    e.KISHU_A[2] = d(2023, 4, 21);
    // Each earlier year ends the day before the next start, on the 20th.
    e.KIMATU_A[2] = d(2024, 4, 20);
    e.KAISI_A[2] = d(2023, 4, 21);
    e.KISHU_A[3] = d(2022, 4, 21);
    e.KIMATU_A[3] = d(2023, 4, 20);
    e.KAISI_A[3] = d(2022, 4, 21);
    e.KikanTsukisu.fill(12);
    // BUMON is 1 but no BUMONMST row exists, so the count is 0.
    e.BUMCNT = 0;
    e.UseVostelClub_RendoCD = true;
    e.DataVerMajor = 17;
    // No version row is added, so the fixture's row 1 gives 17.0.0.
    e.DataVerMinor = 0;
    e.DataVerRev = 0;
    e.DataPassword = QString(); // "-" is outside the scrambler's alphabet
    e.MyNumber = QString();
    e.OutputSwkRecKbn = 0;
    // Quarter ends on the 20th: July, October, January and April.
    e.KessanHizuke[1] = d(2024, 7, 20);
    e.KessanHizuke[2] = d(2024, 10, 20);
    e.KessanHizuke[3] = d(2025, 1, 20);
    e.KessanHizuke[4] = d(2025, 4, 20);
    e.KANSA_FIXKessanSiwake = false;
    accinf::expectSame(e, AccInf);
    // The medical variant names the same two engine steps with medical.
    EXPECT_EQ(engine.calls, (QStringList{QStringLiteral("layout medical"), QStringLiteral("funds medical")}));
}

// A data set of a release before the optional columns: the fields that keep their
// values keep them, the others take their stated defaults.
TEST_F(AccInfoReaderTest, OptionalColumnsAbsent)
{
    open(dbschema::DataSetVariant::General);
    if (HasFatalFailure())
        return;
    // Drops the optional columns from ACCDEF1 before the row is written, as in an older data set.
    for (const char* column : {"KESSAN_KIKAN", "CASHFLOW_KIKAN1", "CASHFLOW_KIKAN2", "SDAI_HASUU3", "GENKA_HWORD6",
                               "WEB_HOLDER", "CLOUD_LINE", "CLOUD_TIME", "READ_ONLY", "KURIKOSI1", "KURIKOSI2"})
        exec(QStringLiteral("ALTER TABLE ACCDEF1 DROP %1").arg(QLatin1String(column)));
    Columns row = commonColumns();
    row.insert(row.end(), {{"DATATYPE", "1"},
                           {"CODETYPE", "1"},
                           {"SIME", "99"},
                           {"KAISINO", "1"},
                           {"TAXDEFUH", "2"},
                           {"KISHU", "'2024-04-01'"},
                           {"KIMATU", "'2025-03-31'"},
                           {"KAISI", "'2024-04-01'"}});
    insert("ACCDEF1", row);
    ASSERT_TRUE(DM->fnGetAccInfo());
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    // With their columns gone, these keep the stale values set by open().
    EXPECT_EQ(AccInf.KESSAN_KIKAN, 77);
    EXPECT_EQ(AccInf.CASHFLOW_KIKAN1, 78);
    EXPECT_EQ(AccInf.CASHFLOW_KIKAN2, 79);
    EXPECT_EQ(AccInf.SEIZOGENKA_GAICHUHI, QStringLiteral("stale"));
    // These take defaults instead: zero, empty or null.
    EXPECT_EQ(AccInf.SDAI_HASUU3, 0);
    EXPECT_EQ(AccInf.WEB_HOLDER, QString());
    EXPECT_EQ(AccInf.WEB_HOLDER2[1], QString());
    EXPECT_EQ(AccInf.CLOUD_LINE, 0);
    EXPECT_TRUE(AccInf.CLOUD_TIME.isNull());
    EXPECT_EQ(AccInf.Read_Only, 0);
    // READ_ONLY is gone, so DataAccessKbn stays 0.
    EXPECT_EQ(DataAccessKbn, 0);
    // KURIKOSI1 and 2 are gone, so all three slots take TAXDEFUH's 2.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(AccInf.TAXDEFUH_A[i], 2) << i;
    EXPECT_EQ(AccInf.SHOUGOU, QStringLiteral(u"株式会社テスト商事"));
    // The fixture's version row, 17.0.0, is read, so the reading went on past the missing columns.
    EXPECT_EQ(AccInf.DataVerMajor, 17);
}

// The data version decides where the password is kept and which rate table applies; a
// data set without a version row counts as 0.0.0, one newer than this program as the
// newest it knows.
TEST_F(AccInfoReaderTest, DataVersionsOlderAndNewer)
{
    open(dbschema::DataSetVariant::General);
    if (HasFatalFailure())
        return;
    Columns row = commonColumns();
    row.insert(row.end(), {{"DATATYPE", "1"},
                           {"CODETYPE", "1"},
                           {"SIME", "99"},
                           {"KAISINO", "1"},
                           {"KISHU", "'2024-04-01'"},
                           {"KIMATU", "'2025-03-31'"},
                           {"KAISI", "'2024-04-01'"}});
    insert("ACCDEF1", row);
    const QString txt = QStringLiteral(u"文字");
    // Both password settings are stored, so the version alone picks one. The V2 value has no
    // leading space here.
    setting(QStringLiteral(u"データパスワード"), txt, QStringLiteral("plain"));
    setting(QStringLiteral(u"データパスワードV2"), txt, scrambledPassword(QStringLiteral("Abc123")));
    struct Case {
        const char* version; // nullptr: no version row
        int major, minor, rev;
        const char* password;
        int rateEnd;
    };
    // Boundaries: 6.9.9 and 7.0.0 switch the password setting, and 11.0.9 and 11.1.0 switch the
    // rate table from end index 2 to 4. 99.9.9 is kept as read, with the newest table.
    const Case cases[] = {
        {nullptr, 0, 0, 0, "plain", 2},      {"6, 9, 9", 6, 9, 9, "plain", 2},    {"7, 0, 0", 7, 0, 0, "Abc123", 2},
        {"11, 0, 9", 11, 0, 9, "Abc123", 2}, {"11, 1, 0", 11, 1, 0, "Abc123", 4}, {"99, 9, 9", 99, 9, 9, "Abc123", 4},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case's version.
        SCOPED_TRACE(c.version ? c.version : "no version row");
        // Only the case's row exists for the reading; with none, the version reads as 0.0.0 and no
        // message is raised.
        exec(QStringLiteral("DELETE FROM ACCVERSION"));
        if (c.version)
            exec(QStringLiteral("INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (1, %1)")
                     .arg(QLatin1String(c.version)));
        // The reader runs again on the same fixture for each case; ASSERT ends the test at the
        // first failed reading.
        ASSERT_TRUE(DM->fnGetAccInfo()) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(AccInf.DataVerMajor, c.major);
        EXPECT_EQ(AccInf.DataVerMinor, c.minor);
        EXPECT_EQ(AccInf.DataVerRev, c.rev);
        EXPECT_EQ(AccInf.DataPassword, QLatin1String(c.password));
        EXPECT_EQ(ZeirituEndIdx, c.rateEnd);
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(AccInfoReaderTest, MissingMasterRow)
{
    open(dbschema::DataSetVariant::General);
    if (HasFatalFailure())
        return;
    // No ACCDEF1 row was inserted, so the reading fails with one error message.
    EXPECT_FALSE(DM->fnGetAccInfo());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Error);
    // The message is the general failure line, three carriage returns, a bracketed heading, then
    // the detail on its own line.
    EXPECT_EQ(
        messages.messages()[0].text,
        QStringLiteral(
            u"基本情報の取得に失敗しました。\r\r\r[詳細情報]\r基本設定(ACCDEF1)のレコードが見つかりませんでした。"));
    accinf::expectSame(stale(), AccInf); // nothing was copied
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

TEST_F(AccInfoReaderTest, KindsTheProgramDoesNotHandle)
{
    open(dbschema::DataSetVariant::Medical);
    if (HasFatalFailure())
        return;
    Columns row = commonColumns();
    // Medical data type 3 with code type 2 is a pair the reader refuses.
    row.insert(row.end(), {{"DATATYPE", "3"}, {"CODETYPE", "2"}, {"SIME", "99"}, {"KAISINO", "1"}});
    insert("ACCDEF1", row);
    insert("SISETUMST", {{"SCODE", "'00'"}, {"MB_JIGYOU", "16"}});

    EXPECT_FALSE(DM->fnGetAccInfo());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral(u"基本情報の取得に失敗しました。\r\r\r[詳細情報]\r"
                             u"このプログラムでは、該当のコードタイプを処理することが出来ません。(CodeType=2)"));
    // The names fail while they are read: the columns before them are copied, the
    // engine variant is not chosen.
    EXPECT_EQ(AccInf.DATATYPE, 3);
    EXPECT_EQ(AccInf.DATATYPENAME, QStringLiteral(u"医療法人"));
    EXPECT_EQ(AccInf.CODETYPE, 2);
    EXPECT_EQ(AccInf.CODETYPENAME, QStringLiteral("stale"));
    // NENDO is not the row's 2024, so the columns after the names were not copied.
    EXPECT_EQ(AccInf.NENDO, 0);
    EXPECT_EQ(AccInf.ZaimuDataType, brztDunholt);
    EXPECT_EQ(AccInf.SITEN_HonbuUse, 0);
    // No engine step ran.
    EXPECT_TRUE(engine.calls.isEmpty());
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());

    // Clears the first message, so the next check sees only the second.
    messages.clear();
    // DATATYPE 4 fails on the data type instead, with its number in the message.
    exec(QStringLiteral("UPDATE ACCDEF1 SET DATATYPE=4"));
    EXPECT_FALSE(DM->fnGetAccInfo());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.endsWith(
        QStringLiteral(u"このプログラムでは、該当のデータタイプを処理することが出来ません。(DataType=4)")));
}

TEST_F(AccInfoReaderTest, WithoutTheBalanceEngineTheReadingFails)
{
    open(dbschema::DataSetVariant::General);
    if (HasFatalFailure())
        return;
    Columns row = commonColumns();
    row.insert(row.end(), {{"DATATYPE", "1"}, {"CODETYPE", "1"}, {"SIME", "99"}, {"KAISINO", "1"}});
    insert("ACCDEF1", row);
    // Removes the balance engine; the reading then fails with one message.
    installBalanceEngineSeams(nullptr);
    EXPECT_FALSE(DM->fnGetAccInfo());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral(u"基本情報の取得に失敗しました。\r\r\r[詳細情報]\r"
                             u"決算書のレイアウトと資金繰り区分の設定は、このバージョンではまだ利用できません。"));
    EXPECT_EQ(AccInf.ZaimuDataType, brztDunholt); // not chosen
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

TEST_F(AccInfoReaderTest, ADatabaseErrorIsReported)
{
    open(dbschema::DataSetVariant::General);
    if (HasFatalFailure())
        return;
    Columns row = commonColumns();
    row.insert(row.end(), {{"DATATYPE", "1"}, {"CODETYPE", "1"}, {"SIME", "99"}, {"KAISINO", "1"}});
    insert("ACCDEF1", row);
    // Without MINOR2, the version query fails in the database after the ACCDEF1 columns have been
    // copied.
    exec(QStringLiteral("ALTER TABLE ACCVERSION DROP MINOR2"));
    EXPECT_FALSE(DM->fnGetAccInfo());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"基本情報の取得に失敗しました。\r")));
    // The failure does not leave the transaction open.
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    // What came before the failure is in the record.
    EXPECT_EQ(AccInf.GENKIN, QString());
    EXPECT_EQ(AccInf.SHOUGOU, QStringLiteral(u"株式会社テスト商事"));
    EXPECT_EQ(AccInf.KISHU_A[2], QDate(1898, 12, 30)); // no KISHU: twelve months before the zero date
}

TEST_F(AccInfoReaderTest, DataBaseVersionText)
{
    open(dbschema::DataSetVariant::General);
    if (HasFatalFailure())
        return;
    // A newer row 2 is added; fnGetDataBaseVer still answers with row 1's version.
    insert("ACCVERSION", {{"REC", "2"}, {"MAJOR", "18"}, {"MINOR1", "1"}, {"MINOR2", "4"}});
    DM->IBTransactionDAT.startTransaction();                     // left open by someone: committed first
    EXPECT_EQ(DM->fnGetDataBaseVer(), QStringLiteral("17.0.0")); // row 1, not the newest
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    // Without row 1 the text is 0.0.0, and no message is raised.
    exec(QStringLiteral("DELETE FROM ACCVERSION WHERE REC=1"));
    EXPECT_EQ(DM->fnGetDataBaseVer(), QStringLiteral("0.0.0"));
    EXPECT_TRUE(messages.messages().empty());

    // A failing query also gives 0.0.0, but with one message and with the transaction closed.
    exec(QStringLiteral("ALTER TABLE ACCVERSION DROP MINOR1"));
    EXPECT_EQ(DM->fnGetDataBaseVer(), QStringLiteral("0.0.0"));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(
        messages.messages()[0].text.startsWith(QStringLiteral(u"データベースのバージョンの取得に失敗しました。")));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
}

TEST_F(AccInfoReaderTest, StatementLineNamesAndBusinessKinds)
{
    open(dbschema::DataSetVariant::Medical);
    if (HasFatalFailure())
        return;
    // One row with both name columns; the second argument of the readers names the column to use.
    insert("ACCTOTALNAME",
           {{"KGROUP", "'5580'"}, {"PLUSNAME", text(QStringLiteral(u"材料費計"))}, {"MINUSNAME", "'M'"}});
    insert("SISETUMST", {{"SCODE", "'00'"}, {"MB_JIGYOU", "16"}});
    insert("SISETUMST", {{"SCODE", "'01'"}, {"MB_JIGYOU", "4"}});

    EXPECT_EQ(DM->fnGetAccTotalName(QStringLiteral("5580"), QStringLiteral("PLUSNAME")), QStringLiteral(u"材料費計"));
    EXPECT_EQ(DM->fnGetAccTotalName(QStringLiteral("5580"), QStringLiteral("MINUSNAME")), QStringLiteral("M"));
    // An unknown group reads as empty, with no message.
    EXPECT_EQ(DM->fnGetAccTotalName(QStringLiteral("9999"), QStringLiteral("PLUSNAME")), QString());
    // A put with a plain column name succeeds, and the next get sees the new text.
    EXPECT_TRUE(
        DM->fnPutAccTotalName(QStringLiteral("5580"), QStringLiteral("PLUSNAME"), QStringLiteral(u"原材料費計")));
    EXPECT_EQ(DM->fnGetAccTotalName(QStringLiteral("5580"), QStringLiteral("PLUSNAME")), QStringLiteral(u"原材料費計"));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());
    EXPECT_TRUE(messages.messages().empty());

    // A column name is written into the statement, so only a plain name is taken.
    EXPECT_EQ(DM->fnGetAccTotalName(QStringLiteral("5580"), QStringLiteral("PLUSNAME FROM ACCDEF1 --")), QString());
    // Both an unknown column and a name with more SQL after it fail with a message each, and the
    // stored name is unchanged, as checked below.
    EXPECT_FALSE(DM->fnPutAccTotalName(QStringLiteral("5580"), QStringLiteral("NO_SUCH_COLUMN"), QStringLiteral("x")));
    EXPECT_FALSE(DM->fnPutAccTotalName(QStringLiteral("5580"), QStringLiteral("PLUSNAME=''--"), QStringLiteral("x")));
    // Three messages: one from the get and one from each put.
    ASSERT_EQ(messages.messages().size(), 3u);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(QStringLiteral(u"集計名称の取得に失敗しました。")));
    EXPECT_TRUE(messages.messages()[1].text.startsWith(QStringLiteral(u"集計名称の更新に失敗しました。")));
    EXPECT_EQ(DM->fnGetAccTotalName(QStringLiteral("5580"), QStringLiteral("PLUSNAME")), QStringLiteral(u"原材料費計"));
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction());

    messages.clear();
    // Answers the MB_JIGYOU of the SISETUMST row with that code, and -1 for a code that has no
    // row.
    EXPECT_EQ(DM->fnGetJigyoukubun(QStringLiteral("00")), 16);
    EXPECT_EQ(DM->fnGetJigyoukubun(QStringLiteral("01")), 4);
    EXPECT_EQ(DM->fnGetJigyoukubun(QStringLiteral("99")), -1);
    // A code containing a quote reads as -1 like any unknown code, and raises no message.
    EXPECT_EQ(DM->fnGetJigyoukubun(QStringLiteral("0'0")), -1);
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace

/*
 * Tests that read fixed assets from a register database and write them as the DATA node of an XML
 * report. The fixture fills an AssetDatabase with accounts and assets. Its build helper runs
 * fnHojinGenkaXmlDataNodeSakusei on a document rooted at REPORT, saves the document, parses it
 * back with libxml2 and turns it into a compact outline. The tests compare that outline, the
 * per-schedule value rows kept by the maker, the returned TScheduleResult and the scripted
 * messages. Other tests check transaction handling, the single register scan against one select
 * per schedule, and the table of node names.
 */
#include "AssetFixture.h"
#include "BuiltInEras.h"
#include "ScheduleCases.h"

#include "app/core/FixedAssetReader.h"
#include "app/core/FixedAssetRegisterScan.h"
#include "common/RtlErrors.h"

#include "testkit/ScriptedMessages.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

namespace {

// The DATA node as a compact outline: element(children) with "[line=n]" for the record
// attribute and ":n" for the number of leaves of a record.
QString outline(xmlNode* n)
{
    // The outline starts with the element name; a "line" attribute, if present, is appended in
    // brackets.
    QString s = QString::fromUtf8(reinterpret_cast<const char*>(n->name));
    // xmlGetProp returns a newly allocated copy, so it is released with xmlFree right after use.
    if (xmlChar* line = xmlGetProp(n, reinterpret_cast<const xmlChar*>("line"))) {
        s += QStringLiteral("[line=%1]").arg(QString::fromUtf8(reinterpret_cast<const char*>(line)));
        xmlFree(line);
    }
    QStringList kids;
    int leaves = 0;
    bool records = false;
    // Text and other non-element children, such as whitespace between elements, are skipped.
    for (xmlNode* c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        // A child is a leaf when none of its own children is an element, so a value element with
        // only text counts as a leaf.
        bool leaf = true;
        for (xmlNode* g = c->children; g; g = g->next)
            leaf = leaf && g->type != XML_ELEMENT_NODE;
        // Under a node whose name starts with "DATA", every element child is outlined, even an
        // empty one, so each section appears by name rather than being counted.
        if (leaf && !QByteArray(reinterpret_cast<const char*>(n->name)).startsWith("DATA")) {
            ++leaves;
        } else {
            records = true;
            kids << outline(c);
        }
    }
    // When any record child exists, only the records are shown and any leaves beside them are
    // dropped; for example TEIGAKU_MEISAI_19[line=1]:61 is a record holding 61 leaves and no
    // element children.
    if (records)
        s += QLatin1Char('(') + kids.join(QLatin1Char(',')) + QLatin1Char(')');
    else if (leaves)
        s += QStringLiteral(":%1").arg(leaves);
    return s;
}

class FixedAssetReaderTest : public ::testing::Test {
protected:
    // Five accounts K100 to K500 are registered; an asset whose account is not among them (K999
    // below) is dropped by the reader's join.
    void SetUp() override
    {
        d.addAccount(QStringLiteral("K100"), QStringLiteral("器具備品"));
        d.addAccount(QStringLiteral("K200"), QStringLiteral("リース資産"));
        d.addAccount(QStringLiteral("K300"), QStringLiteral("一括償却資産"));
        d.addAccount(QStringLiteral("K400"), QStringLiteral("消耗品"));
        d.addAccount(QStringLiteral("K500"), QStringLiteral("機械装置"));
    }

    // The default asset uses method 1 and account K100, acquired on 2020-06-15 for 400000; tests
    // change the method, date or life as needed.
    AssetRow straightLine(int rec, int kanri, const QString& name)
    {
        AssetRow a;
        a.rec = rec;
        a.kanri = kanri;
        a.kcode = QStringLiteral("K100");
        a.method = 1;
        a.name = name;
        a.date = QDate(2020, 6, 15);
        a.syutokin = 400000;
        return a;
    }

    // Runs the DATA node builder on a document with the root REPORT; returns its result and
    // the outline of what it wrote under the root.
    TScheduleResult build(THojinZeiGenka19DataMake& maker, QString* tree)
    {
        TXmlSaveDoc doc(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
        doc.fnXmlNewRootNode(QStringLiteral("REPORT"), QString());
        // The result is taken before saving, so the saved file shows exactly what the maker wrote,
        // including nothing on failure.
        const TScheduleResult result = maker.fnHojinGenkaXmlDataNodeSakusei(doc);
        const QString path = d.dir.file(QStringLiteral("node.xml"));
        doc.pcXmlSaveToFile(path);
        const QByteArray bytes = testkit::readBytes(path);
        xmlDoc* parsed = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, nullptr, 0);
        xmlNode* root = xmlDocGetRootElement(parsed);
        *tree = root->children ? outline(root->children) : QString();
        xmlFreeDoc(parsed);
        return result;
    }

    AssetDatabase d;
    testkit::ScriptedMessages messages;
};

TEST_F(FixedAssetReaderTest, OneSectionPerKindWithAssetsInTheReadersOrder)
{
    // Both assets share management number 1 and are stored against the order of REC; the reader
    // sorts by KANRI and then REC, so REC 1 comes first.
    d.addAsset(straightLine(2, 1, QStringLiteral("second by REC")));
    d.addAsset(straightLine(1, 1, QStringLiteral("first by REC")));
    AssetRow lease;
    lease.rec = 3;
    lease.kcode = QStringLiteral("K200");
    lease.method = 6;
    lease.name = QStringLiteral("複合機");
    lease.date = QDate(2024, 7, 1);
    lease.syutokin = 900;
    d.addAsset(lease);
    THojinZeiGenka19DataMake maker(d.db, d.tr);
    QString tree;
    EXPECT_EQ(build(maker, &tree), TScheduleResult::AssetsRead);
    EXPECT_EQ(tree, QStringLiteral("DATA(HJK160119(TEIGAKU_MEISAI_19[line=1]:61,TEIGAKU_MEISAI_19[line=2]:61),"
                                   "HJK160419(LEASE_MEISAI[line=1]:60,LEASE_OTHER:2))"));
    ASSERT_EQ(maker.Teigakuhou_VALUE.size(), 2u);
    EXPECT_EQ(maker.Teigakuhou_VALUE[0][3].trimmed(), QStringLiteral("first by REC"));
    // Column 31 of the lease row carries the acquisition amount, 900, as text.
    EXPECT_EQ(maker.Lease_VALUE[0][31], QStringLiteral("900"));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(FixedAssetReaderTest, EveryKindHasItsSectionAndRecordElements)
{
    // Methods 1 to 6 map to sections HJK160119, HJK160219, HJK160619, HJK160819, HJK160719 and
    // HJK160419 in that order, as the outline below shows.
    const int methods[] = {1, 2, 3, 4, 5, 6};
    int rec = 0;
    for (int m : methods) {
        AssetRow a = straightLine(++rec, 0, QStringLiteral("資産%1").arg(m));
        a.method = m;
        a.kcode = QStringLiteral("K500");
        // The date lies inside the fiscal year, so the small-amount asset (method 5) is not
        // filtered out; a life of 5 keeps the declining-balance asset inside the rate table.
        a.date = QDate(2024, 5, 1);
        a.life = 5;
        d.addAsset(a);
    }
    THojinZeiGenka19DataMake maker(d.db, d.tr);
    QString tree;
    EXPECT_EQ(build(maker, &tree), TScheduleResult::AssetsRead);
    EXPECT_EQ(tree, QStringLiteral("DATA(HJK160119(TEIGAKU_MEISAI_19[line=1]:61),"
                                   "HJK160219(TEIRITU_MEISAI_19[line=1]:69),"
                                   "HJK160419(LEASE_MEISAI[line=1]:60,LEASE_OTHER:2),"
                                   "HJK160619(KINTOUSHOUKYAKU_MEISAI[line=1]:17),"
                                   "HJK160719(SHOUGAKU_MEISAI[line=1]:15),"
                                   "HJK160819(IKKATU_MEISAI[line=1]:15,IKKATU_TOUKI:9))"));
}

// Each asset of the schedule cases, stored in the register and read back, gives the row
// worked out by hand.
TEST(FixedAssetRegisterTest, EveryBranchReadFromTheRegisterGivesTheRowWorkedOutByHand)
{
    // A plain test with its own messages and database, reused across cases and cleared for each
    // one.
    testkit::ScriptedMessages messages;
    AssetDatabase d;
    for (const cases::ScheduleCase& c : cases::scheduleCases()) {
        SCOPED_TRACE(c.label);
        d.clear();
        // The fiscal year of each case is put into the global AccInf before the maker runs,
        // because the reader takes its year bounds from there.
        AccInf.KISHU = c.year.KISHU;
        AccInf.KIMATU = c.year.KIMATU;
        AccInf.StartMNum12 = c.year.StartMNum12;
        AccInf.EndMNum12 = c.year.EndMNum12;
        d.addAsset(c.r, 1, c.method, QStringLiteral("K1"));
        THojinZeiGenka19DataMake maker(d.db, d.tr);
        TXmlSaveDoc doc(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
        doc.fnXmlNewRootNode(QStringLiteral("REPORT"), QString());
        ASSERT_EQ(maker.fnHojinGenkaXmlDataNodeSakusei(doc), TScheduleResult::AssetsRead)
            << messages.texts().join(QLatin1Char('|')).toStdString();
        // Indexed by method number; slot 0 is null because method 0 belongs to no schedule.
        const std::vector<QStringList>* rows[] = {nullptr,
                                                  &maker.Teigakuhou_VALUE,
                                                  &maker.Teirituhou_VALUE,
                                                  &maker.KintouSyokyaku_VALUE,
                                                  &maker.IkkatuSyokyaku_VALUE,
                                                  &maker.SyogakuSyokyaku_VALUE,
                                                  &maker.Lease_VALUE};
        // The single stored asset must yield exactly one row in its own schedule before columns
        // are compared.
        ASSERT_EQ(rows[c.method]->size(), 1u);
        const QStringList& actual = rows[c.method]->front();
        const QStringList expected = cases::expectedRow(c);
        const QStringList& tags = cases::tagsOf(c.method);
        // Column count is checked against the tags first, so each failing column is reported with
        // its index and tag name.
        ASSERT_EQ(actual.size(), tags.size());
        for (int i = 0; i < tags.size(); ++i)
            EXPECT_EQ(actual[i], expected[i]) << "column " << i << " " << tags[i].toStdString();
    }
}

TEST_F(FixedAssetReaderTest, NoAssetGivesThreeAndAnEmptyDataNode)
{
    THojinZeiGenka19DataMake maker(d.db, d.tr);
    QString tree;
    EXPECT_EQ(build(maker, &tree), TScheduleResult::NoAsset);
    // With no asset, the DATA element is still written but holds no section.
    EXPECT_EQ(tree, QStringLiteral("DATA"));
    EXPECT_TRUE(maker.Teigakuhou_VALUE.empty());
    EXPECT_TRUE(maker.IkkatuTouki_VALUE.isEmpty());
}

TEST_F(FixedAssetReaderTest, SmallAmountScheduleReadsOnlyTheFiscalYear)
{
    // Two dates lie just outside the fiscal year 2024-04-01 to 2025-03-31 and two lie on its
    // bounds; only the two on the bounds are read.
    const QDate dates[] = {QDate(2024, 3, 31), QDate(2024, 4, 1), QDate(2025, 3, 31), QDate(2025, 4, 1)};
    int rec = 0;
    for (const QDate& date : dates) {
        AssetRow a;
        a.rec = ++rec;
        a.kcode = QStringLiteral("K400");
        a.method = 5;
        a.name = date.toString(Qt::ISODate);
        a.date = date;
        a.syutokin = 100000;
        d.addAsset(a);
    }
    THojinZeiGenka19DataMake maker(d.db, d.tr);
    QString tree;
    EXPECT_EQ(build(maker, &tree), TScheduleResult::AssetsRead);
    ASSERT_EQ(maker.SyogakuSyokyaku_VALUE.size(), 2u);
    EXPECT_EQ(maker.SyogakuSyokyaku_VALUE[0][6], QStringLiteral("2024-04-01"));
    EXPECT_EQ(maker.SyogakuSyokyaku_VALUE[1][6], QStringLiteral("2025-03-31"));
}

TEST_F(FixedAssetReaderTest, RegisterWithoutTheDecliningBalanceFlagsCountsThemAsZero)
{
    AssetRow a = straightLine(1, 1, QStringLiteral("旋盤"));
    a.method = 2;
    a.kcode = QStringLiteral("K500");
    a.date = QDate(2012, 4, 1);
    a.life = 10;
    // The flag is stored as 1 before the column is dropped, so the 0 read back comes from the
    // missing column and not from the stored value.
    a.t250 = 1; // dropped below with its column
    d.addAsset(a);
    d.db.executeImmediate(QStringLiteral("ALTER TABLE KS_SISAN DROP TEIRITU250, DROP TEIRITU200"));
    THojinZeiGenka19DataMake maker(d.db, d.tr);
    QString tree;
    EXPECT_EQ(build(maker, &tree), TScheduleResult::AssetsRead);
    ASSERT_EQ(maker.Teirituhou_VALUE.size(), 1u);
    EXPECT_EQ(maker.Teirituhou_VALUE[0][8], QStringLiteral("0"));
    // Column 8 holds the flag and column 40 the rate; without the flag the rate comes from the 200
    // % table.
    EXPECT_EQ(maker.Teirituhou_VALUE[0][40], QStringLiteral("0.06552")) << "without the flag: the 200 % table";
}

TEST_F(FixedAssetReaderTest, FlagOfTheRegisterIsWrittenAndChoosesTheTable)
{
    AssetRow a = straightLine(1, 1, QStringLiteral("旋盤"));
    a.method = 2;
    a.date = QDate(2012, 4, 1);
    a.life = 10;
    a.t250 = 1;
    d.addAsset(a);
    THojinZeiGenka19DataMake maker(d.db, d.tr);
    QString tree;
    EXPECT_EQ(build(maker, &tree), TScheduleResult::AssetsRead);
    EXPECT_EQ(maker.Teirituhou_VALUE[0][8], QStringLiteral("1"));
    EXPECT_EQ(maker.Teirituhou_VALUE[0][40], QStringLiteral("0.04448"));
}

TEST_F(FixedAssetReaderTest, AssetWithoutAcquisitionDateStopsTheReading)
{
    d.addAsset(straightLine(1, 1, QStringLiteral("正常")));
    AssetRow broken = straightLine(2, 2, QStringLiteral("日付なし"));
    // A null date for the second asset makes the whole reading fail, even though the first asset
    // is valid.
    broken.date = QDate();
    d.addAsset(broken);
    THojinZeiGenka19DataMake maker(d.db, d.tr);
    QString tree;
    EXPECT_EQ(build(maker, &tree), TScheduleResult::ReadFailed);
    EXPECT_EQ(tree, QString()) << "DATA is not written";
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Error);
    // The message says which asset: its management number and name.
    EXPECT_EQ(messages.texts()[0],
              QStringLiteral("例外エラー\r取得年月が設定されていません。\r管理番号:2 資産名:日付なし\r\r"));
    // The reader started the transaction, so it must also end it on the error path.
    EXPECT_FALSE(d.tr.inTransaction()) << "the transaction started here is ended";
}

TEST_F(FixedAssetReaderTest, MissingColumnIsADatabaseError)
{
    AssetRow lease = straightLine(1, 1, QStringLiteral("複合機"));
    lease.method = 6;
    d.addAsset(lease);
    // Dropping a column read for leases makes the select fail at the first register row.
    d.db.executeImmediate(QStringLiteral("ALTER TABLE KS_SISAN DROP ZANKAHOSYOUGAKU"));
    THojinZeiGenka19DataMake maker(d.db, d.tr);
    QString tree;
    EXPECT_EQ(build(maker, &tree), TScheduleResult::ReadFailed);
    ASSERT_EQ(messages.messages().size(), 1u);
    // The database error keeps the frame of the register's row it met, in the operator's words.
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral(u"ﾃﾞｰﾀﾍﾞｰｽ ｴﾗｰ\r固定資産台帳の1行目の読込中: ")))
        << messages.texts()[0].toStdString();
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("ZANKAHOSYOUGAKU")));
}

TEST_F(FixedAssetReaderTest, UsefulLifeOutsideTheRateTableIsReportedNotWritten)
{
    AssetRow a = straightLine(1, 1, QStringLiteral("新機"));
    a.method = 2;
    // A useful life of 120 years is outside the rate table, so the asset is reported in an
    // exception message instead of being written.
    a.life = 120;
    d.addAsset(a);
    THojinZeiGenka19DataMake maker(d.db, d.tr);
    QString tree;
    EXPECT_EQ(build(maker, &tree), TScheduleResult::ReadFailed);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("例外エラー\r")));
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("120")));
}

TEST_F(FixedAssetReaderTest, TransactionIsStartedAndEndedOnlyWhenItWasNotActive)
{
    d.addAsset(straightLine(1, 1, QStringLiteral("机")));
    {
        THojinZeiGenka19DataMake maker(d.db, d.tr);
        QString tree;
        ASSERT_FALSE(d.tr.inTransaction());
        EXPECT_EQ(build(maker, &tree), TScheduleResult::AssetsRead);
        EXPECT_FALSE(d.tr.inTransaction());
    }
    d.tr.startTransaction();
    THojinZeiGenka19DataMake maker(d.db, d.tr);
    QString tree;
    EXPECT_EQ(build(maker, &tree), TScheduleResult::AssetsRead);
    EXPECT_TRUE(d.tr.inTransaction()) << "the caller's transaction is neither started nor committed here";
    // The reader left the caller's transaction open, so the test commits it itself.
    d.tr.commit();
}

// The one select of the register yields the rows of the schedules' own selects (one per
// schedule, each sorted by KANRI and REC, the small-amount one limited to the fiscal year)
// in their order: on a register holding every method and two that are none, small-amount
// assets acquired on both sides of each bound of the year, management numbers shared by
// several assets (stored against the order of REC), assets without one (which the engine
// sorts first) and an asset whose account is missing.
TEST_F(FixedAssetReaderTest, OneScanYieldsTheRowsOfTheSixSelectsInTheirOrder)
{
    const QDate dates[] = {QDate(2024, 3, 31), QDate(2024, 4, 1), QDate(2024, 10, 15), QDate(2025, 3, 31),
                           QDate(2025, 4, 1)};
    // Eight methods times five assets are stored with REC counting down from 200, giving REC = 200
    // - (method*5 + i).
    int rec = 200;
    for (int method = 0; method <= 7; ++method) {
        for (int i = 0; i < 5; ++i) {
            // (i*7)%3 gives management numbers 0,1,2,0,1 for i = 0..4, so numbers repeat and run
            // against the order of REC.
            AssetRow a = straightLine(rec--, (i * 7) % 3, QStringLiteral("資産%1-%2").arg(method).arg(i));
            a.method = method;
            a.date = dates[i];
            a.kcode = i == 4 && method == 2 ? QStringLiteral("K999") : QStringLiteral("K500");
            d.addAsset(a);
        }
    }
    // These RECs are method 1 i=1 and i=3, method 2 i=2, method 5 i=2 and method 6 i=2; their null
    // KANRI sorts first.
    testkit::execSql(d.db, QStringLiteral("UPDATE KS_SISAN SET KANRI=NULL WHERE REC IN (194,192,188,173,168)"));
    // The schedules' own selects: kind 1 straight-line, 2 declining-balance, 3 lease, 4 equal
    // amortisation, 5 small-amount, 6 lump-sum.
    auto ownSelect = [](int kind) {
        // Kind k selects GSHOUHOU method[k]: kind 3 is method 6 (lease), kind 4 is method 3 and
        // kind 6 is method 4.
        const int method[] = {0, 1, 2, 6, 3, 5, 4};
        QString sql = QStringLiteral("SELECT KS.REC FROM KS_SISAN KS INNER JOIN KAMOKUMST K ON (KS.KCODE=K.KCODE) "
                                     "WHERE KS.GSHOUHOU=%1 ")
                          .arg(method[kind]);
        if (kind == 5)
            sql += QStringLiteral("AND KS.SYUTODATE>='2024-04-01' AND KS.SYUTODATE<='2025-03-31' ");
        return sql + QStringLiteral("ORDER BY KS.KANRI,KS.REC");
    };
    // The file's own order and two permutations check that the scan yields rows in whatever kind
    // order it is given.
    const TScheduleKindOrder orders[] = {kFileKindOrder, {1, 2, 4, 5, 6, 3}, {6, 5, 4, 3, 2, 1}};
    for (const TScheduleKindOrder& order : orders) {
        QStringList expected;
        for (int kind : order)
            for (const QString& r : testkit::queryRows(d.db, ownSelect(kind)))
                expected << QStringLiteral("%1:%2").arg(kind).arg(r);
        QStringList scanned;
        // The scan runs inside a transaction that is committed when the callback has seen every
        // row.
        fb::runInTransaction(d.tr, fb::EndRule::Commit, [&] {
            scanFixedAssetRegister(d.db, d.tr, order, AccInf.KISHU, AccInf.KIMATU, [&](int kind, fb::Sql& row) {
                scanned << QStringLiteral("%1:%2").arg(kind).arg(row.fieldByName(QStringLiteral("REC")).asInteger());
            });
        });
        EXPECT_EQ(scanned, expected) << "kinds " << order[0] << order[1] << order[2] << order[3] << order[4]
                                     << order[5];
        // 6 schedules times 5 assets gives 30, minus the method 2 asset on the missing account
        // K999 and minus the two small-amount assets dated 2024-03-31 and 2025-04-01, leaving 27.
        EXPECT_EQ(expected.size(), 6 * 5 - 1 - 2) << "the register's rows of the six schedules";
    }
}

TEST_F(FixedAssetReaderTest, NamesOfTheNodeTable)
{
    THojinZeiGenka19DataMake maker(d.db, d.tr);
    EXPECT_EQ(maker.GetSectionNodeName(4), QStringLiteral("HJK160619"));
    // The record table for section 4 names ICHIJISHOUKYAKU_MEISAI at slot 1.
    EXPECT_EQ(maker.GetRecordNodeName(4, 1), QStringLiteral("ICHIJISHOUKYAKU_MEISAI"));
    EXPECT_EQ(maker.GetRecordNodeName(2, 1), QStringLiteral("TEIRITU_OTHER_19"));
    // Slot (7,0) is within range and yields an empty name, while section 0 and record slots (5,1)
    // and (1,2) throw rtl::RangeError.
    EXPECT_EQ(maker.GetRecordNodeName(7, 0), QString());
    EXPECT_THROW(maker.GetSectionNodeName(0), rtl::RangeError);
    EXPECT_THROW(maker.GetRecordNodeName(5, 1), rtl::RangeError);
    EXPECT_THROW(maker.GetRecordNodeName(1, 2), rtl::RangeError);
}

} // namespace

// The data-list report against golden print data files: page ends at 55 portrait and 35
// landscape lines, a parent whose children run over a page end, the shared list's numbers,
// folders under the application-data folder, a data set without a year and monochrome
// colours. The clock is pinned and the temporary folder is written as "<TEMP>".

#include "datasets/selection/PrDataList.h"
#include "common/SystemDef.h"
#include "print/PrintEngine.h"
#include "print/Tarvello.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The golden folder hangs off VELMAR_SOURCE_DIR. When that is unset, the open fails and
// expectGolden compares against an empty string.
QString goldenPath(const QString& name)
{
    return qEnvironmentVariable("VELMAR_SOURCE_DIR") + QStringLiteral("/datasets/tests/unit/golden/") + name;
}

// Keeps the document as the preview or the print job would have found it.
class CapturingHandOver : public TTarvelloHandOver {
public:
    // The data file is read during the hand-over itself, because the report deletes printed and
    // previewed documents once it is done with them.
    QByteArray bytes;
    QString docTitle; // the document's title, which names the PDF file offered
    // These count the two routes separately: PrintOut with a first argument of 0 arrives as a
    // preview, and with 1 as a print.
    int previews = 0, prints = 0;
    int Preview(TTarvelloDEF& Def) override { return take(Def, previews); }
    int Print(TTarvelloDEF& Def) override { return take(Def, prints); }

private:
    // Returns 1 for every document. If the data file cannot be opened, bytes ends up empty and the
    // golden comparison fails later.
    int take(TTarvelloDEF& Def, int& Count)
    {
        ++Count;
        docTitle = Def.DocTitlet;
        QFile f(Def.DataFile);
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
        return 1;
    }
};

// Both the code and the path carry the record number padded to four digits: ARec 7 gives "0007"
// and "C:\VOSTEL\DATA\0007". An empty AName gives a generated company name with the number.
TDataSentakuRec row(int ARec, const QString& AName = {})
{
    TDataSentakuRec r;
    r.Data.Rec = ARec;
    r.Data.DataCode = QStringLiteral("%1").arg(ARec, 4, 10, QLatin1Char('0'));
    r.Data.DataListName = AName.isEmpty() ? QStringLiteral(u"株式会社テスト%1").arg(ARec) : AName;
    r.Data.Display_DataListName = r.Data.DataListName;
    r.Data.Nendo = 15;
    r.Data.Kikan = QStringLiteral(u"R06/04/01～R07/03/31");
    r.Data.DataPath = QStringLiteral("C:\\VOSTEL\\DATA\\%1").arg(ARec, 4, 10, QLatin1Char('0'));
    return r;
}

class PrDataListTest : public ::testing::Test {
protected:
    // m_temp is declared after temp, so temp already exists when its path is read here. It points
    // TEMP at that folder for the test's whole life.
    PrDataListTest() : m_temp("TEMP", temp.path())
    {
        resetSystemDef();
        SystemDef.NetColor1 = 0xC0C0C0;
        // In the monochrome case NETC1 is printed as set, while this colour comes out as $808080.
        SystemDef.NetColor2 = 0x0080FF;
        SystemDef.APPDATA = QStringLiteral("C:\\ProgramData\\Vostel");
        setTarvelloToday([] { return QDate(2026, 5, 1); });
        // Documents reach handOver instead of a real preview or printer. The destructor clears
        // this before handOver is destroyed.
        replaceTarvelloHandOver(&handOver);
        PrintEngine.PrintEngineReady = true;
        report.DefaultPrintRec.PrintName = QStringLiteral("DataSentakuList");
        report.DefaultPrintRec.ColorKbn = 1;
    }
    ~PrDataListTest() override
    {
        PrintEngine.reset();
        replaceTarvelloHandOver(nullptr);
        setTarvelloToday({});
        resetSystemDef();
    }
    void rows(int ACount)
    {
        for (int i = 1; i <= ACount; ++i)
            add(row(i));
    }
    void add(const TDataSentakuRec& ARow)
    {
        report.AllSentakuListRec.push_back(ARow);
        // SentakuListRec holds indexes into AllSentakuListRec. Each added row appends its own
        // index, size minus one, so the report lists the rows in the order they were added.
        report.SentakuListRec.push_back(static_cast<int>(report.AllSentakuListRec.size()) - 1);
    }
    // The written document with the temporary folder as "<TEMP>".
    QString written() const
    {
        // Replacing the absolute temporary path keeps the golden files independent of where the
        // test runs.
        return QString::fromUtf8(handOver.bytes).replace(QDir(temp.path()).absolutePath(), QStringLiteral("<TEMP>"));
    }
    void expectGolden(const QString& AName)
    {
        const QString actual = written();
        QFile f(goldenPath(AName));
        const QString expected = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        if (actual != expected) {
            // On a mismatch the actual text is kept as "<name>.actual" beside the system temporary
            // folder, for comparing with or replacing the golden file.
            QFile out(QDir::tempPath() + QStringLiteral("/") + AName + QStringLiteral(".actual"));
            out.open(QIODevice::WriteOnly);
            out.write(actual.toUtf8());
            ADD_FAILURE() << AName.toStdString() << " differs; written to " << out.fileName().toStdString();
        }
    }
    // n page ends mean n + 1 pages, so a document with no page end counts as one page.
    int pages() const { return static_cast<int>(written().count(QStringLiteral("\r\nE;\r\n"))) + 1; }

    testkit::TempDir temp;
    CapturingHandOver handOver;
    TPrDataList report;

private:
    testkit::ScopedEnv m_temp;
};

TEST_F(PrDataListTest, FiftyFivePortraitRowsFillOnePage)
{
    rows(55);
    report.PrintOut(0, 1, 1);
    EXPECT_EQ(handOver.previews, 1);
    EXPECT_EQ(handOver.docTitle, QStringLiteral(u"データリスト"));
    EXPECT_EQ(pages(), 1);
    expectGolden(QStringLiteral("datalist-55.tvd"));
}

TEST_F(PrDataListTest, TheFiftySixthRowStartsPageTwo)
{
    rows(56);
    report.PrintOut(1, 1, 1);
    EXPECT_EQ(handOver.prints, 1);
    EXPECT_EQ(pages(), 2);
    // The page number appears as fixed text on the second page.
    EXPECT_TRUE(written().contains(QStringLiteral("TEXT;2000;250;PAGE    2;")));
    expectGolden(QStringLiteral("datalist-56.tvd"));
}

TEST_F(PrDataListTest, LandscapeCarriesTheCodeAndBreaksAfterThirtyFive)
{
    // Landscape paper with font type 1: 36 rows need a second page, because a landscape page holds
    // 35.
    report.YousiHoukou = 1;
    report.DefaultPrintRec.PrintFontType = 1;
    rows(36);
    report.PrintOut(0, 1, 1);
    EXPECT_EQ(pages(), 2);
    expectGolden(QStringLiteral("datalist-landscape.tvd"));
}

TEST_F(PrDataListTest, ChildrenFollowTheirParentAcrossAPageEnd)
{
    // 53 rows leave two lines on the portrait page, fewer than the parent and its three children
    // need together. The golden file records where the break falls.
    rows(53);
    TDataSentakuRec parent = row(60, QStringLiteral(u"合算データ"));
    parent.Data.GassanDataKbn = 1;
    for (int i = 1; i <= 3; ++i) {
        TDataListRec child = row(60).Data;
        child.RowNo = i;
        child.DataListName = child.Display_DataListName = QStringLiteral(u"分散%1").arg(i);
        child.DataPath = QStringLiteral("C:\\VOSTEL\\DATA\\0060\\%1").arg(i, 2, 10, QLatin1Char('0'));
        parent.ChildData.push_back(child);
    }
    // The count is set alongside the children themselves. Both say 3.
    parent.ChildDataCnt = 3;
    add(parent);
    add(row(61));
    report.PrintOut(0, 1, 1);
    EXPECT_EQ(pages(), 2);
    expectGolden(QStringLiteral("datalist-children.tvd"));
}

TEST_F(PrDataListTest, SharedListNumbersAppDataFolderYearZeroAndMonochrome)
{
    // PrintType 1 prints the shared list, and ColorKbn 0 prints without colour.
    report.PrintType = 1;
    report.DefaultPrintRec.ColorKbn = 0;
    TDataSentakuRec a = row(7);
    a.Data.DataPath = QStringLiteral("c:\\programdata\\VOSTEL\\data\\0007");
    TDataSentakuRec b = row(3);
    b.Data.Nendo = 0;
    TDataSentakuRec c = row(12);
    c.Data.DataListName.clear();
    c.Data.Display_DataListName = QStringLiteral(u"（名称なし）");
    add(a);
    add(b);
    add(c);
    report.PrintOut(0, 1, 1);
    const QString text = written();
    EXPECT_TRUE(text.contains(QStringLiteral("*NETC1=$C0C0C0\r\n*NETC2=$808080\r\n")));
    // The APPDATA prefix matches without regard to case ("c:\programdata\VOSTEL" against
    // "C:\ProgramData\Vostel") and is printed as "~".
    EXPECT_TRUE(text.contains(QStringLiteral("TEXT;1600;405;~\\data\\0007;")));
    // Record 3, whose year is 0, has its number printed as "  3" on the second row.
    EXPECT_TRUE(text.contains(QStringLiteral("TEXT;170;493;  3;")));
    EXPECT_EQ(handOver.docTitle, QStringLiteral(u"共有データリスト")) << "the shared list's own title";
    expectGolden(QStringLiteral("datalist-shared-mono.tvd"));
}

TEST_F(PrDataListTest, ATabInAOneRowCellPrintsAsASpace)
{
    // A TAB would start a second row of the cell, over the next line of the list.
    report.YousiHoukou = 1;
    TDataSentakuRec r = row(1, QStringLiteral(u"株式会社\tテスト"));
    r.Data.DataCode = QStringLiteral("00\t1");
    r.Data.Kikan = QStringLiteral(u"R06/04/01\t～R07/03/31");
    r.Data.DataPath = QStringLiteral("C:\\VOSTEL\tDATA");
    add(r);
    report.PrintOut(0, 1, 1);
    const QString text = written();
    // Every TAB in the name, code, period and path is replaced, so none reaches the document.
    EXPECT_FALSE(text.contains(QLatin1Char('\t')));
    EXPECT_TRUE(text.contains(QStringLiteral(u"TEXT;450;405;株式会社 テスト;"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TEXT;250;405;00 1;")));
    EXPECT_TRUE(text.contains(QStringLiteral(u"R06/04/01 ～R07/03/31;")));
    EXPECT_TRUE(text.contains(QStringLiteral("C:\\VOSTEL DATA;")));
}

TEST_F(PrDataListTest, AFailedReportLeavesNoTemporaryFile)
{
    rows(3);
    // Removes write permission. Where the system ignores this, as for an administrator, the
    // throwing half of the test is skipped.
    QFile::setPermissions(temp.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool enforced = !QFileInfo(temp.path()).isWritable();
    if (enforced) {
        EXPECT_ANY_THROW(report.PrintOut(0, 1, 1));
    }
    QFile::setPermissions(temp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Whether or not the failure happened, no temporary "~TV*" file may stay behind.
    EXPECT_TRUE(QDir(temp.path()).entryList({QStringLiteral("~TV*")}, QDir::Files).isEmpty());
    // Printed and previewed documents are deleted after the hand-over.
    report.PrintOut(0, 1, 1);
    // After a successful preview the folder holds no files at all.
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files).isEmpty());
}

} // namespace

// The data-list report printed through the virtual PDF printer: 55 portrait rows make one
// page and 56 rows two, read back with pdfinfo.

#include "common/SystemDef.h"
#include "datasets/selection/PrDataList.h"
#include "print/PrintEngine.h"
#include "print/PrintRecord.h"
#include "print/PrinterObject.h"
#include "print/Tarvello.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The report is printed to a real PDF, with HOME, XDG_CONFIG_HOME and TEMP pointed into a
// temporary folder for the fixture's lifetime. home is declared before the ScopedEnv members, so
// its path exists when they are initialised.
class PrDataListPdfTest : public ::testing::Test {
protected:
    PrDataListPdfTest()
        : m_home("HOME", home.path()), m_config("XDG_CONFIG_HOME", home.file(QStringLiteral(".config"))),
          m_temp("TEMP", home.path())
    {
        // Resets the global definitions and sets no printer backend before starting the print
        // engine.
        resetSystemDef();
        platform::setPrinterBackend(nullptr);
        ResetPrintDef();
        EXPECT_TRUE(PrintEngineStart());
    }
    ~PrDataListPdfTest() override
    {
        PrintEngine.reset();
        ResetPrintDef();
        resetSystemDef();
    }
    void SetUp() override
    {
        // pdfinfo is needed to count pages, so the test is skipped without it.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
    }
    // Prints Rows rows to out and answers the page count pdfinfo reads.
    int printRows(int Rows)
    {
        // Row i gets Rec i, a name carrying i and a data path padded to four digits.
        // SentakuListRec holds zero-based indices into AllSentakuListRec, so every row is printed
        // in order.
        TPrDataList report;
        report.DefaultPrintRec.ColorKbn = 1;
        for (int i = 1; i <= Rows; ++i) {
            TDataSentakuRec r;
            r.Data.Rec = i;
            r.Data.DataListName = r.Data.Display_DataListName = QStringLiteral(u"株式会社テスト%1").arg(i);
            r.Data.Nendo = 15;
            r.Data.Kikan = QStringLiteral(u"R06/04/01～R07/03/31");
            r.Data.DataPath = QStringLiteral("C:\\VOSTEL\\DATA\\%1").arg(i, 4, 10, QLatin1Char('0'));
            report.AllSentakuListRec.push_back(r);
            report.SentakuListRec.push_back(i - 1);
        }
        // With the printer dialog off and a PDF file name set, the output goes straight to out.
        // PreviewCloseNum is expected to report 1.
        report.PTool->PrnDlg = false;
        report.PTool->PdfFileName = out;
        report.PrintOut(1, 1, 1);
        EXPECT_EQ(report.PTool->PreviewCloseNum(), 1);
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {out});
        // Waits up to 60 seconds. If no "Pages:" line is found the result is -1, which fails any
        // page-count comparison.
        p.waitForFinished(60000);
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages: +(\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    testkit::TempDir home;
    QString out = home.file(QStringLiteral("datalist.pdf"));

private:
    testkit::ScopedEnv m_home;
    testkit::ScopedEnv m_config;
    testkit::ScopedEnv m_temp;
};

TEST_F(PrDataListPdfTest, FiftyFiveRowsPrintOnOnePageAndFiftySixOnTwo)
{
    EXPECT_EQ(printRows(55), 1);
    // The 55-row PDF is kept under print-output when that folder can be made. out is then removed
    // so the 56-row run writes a fresh file.
    const QString kept = qEnvironmentVariable("VELMAR_BINARY_DIR") + QStringLiteral("/print-output");
    if (QDir().mkpath(kept)) {
        QFile::remove(kept + QStringLiteral("/datalist-55.pdf"));
        QFile::copy(out, kept + QStringLiteral("/datalist-55.pdf"));
    }
    QFile::remove(out);
    EXPECT_EQ(printRows(56), 2);
    // Nothing of the report is left in the temporary folder.
    EXPECT_TRUE(QDir(home.path()).entryList({QStringLiteral("~TV*")}, QDir::Files).isEmpty());
}

} // namespace

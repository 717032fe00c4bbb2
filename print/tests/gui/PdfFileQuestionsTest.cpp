// The PDF file questions of the preview, through Qt's own dialogs answered by an operator who
// clicks: the print button prints through the printer dialog into the file it names, and the
// current-page button asks its own question, never writing over that file without asking,
// whether it prints a page of the same document or of the next one.

#include "PrintFiles.h"
#include "PrintJobDoubles.h"

#include "print/ImageDispForm.h"
#include "print/PrintEngine.h"
#include "print/PrintJob.h"
#include "print/PrintRecord.h"
#include "print/PrinterObject.h"
#include "print/QtPrinterBackend.h"
#include "testkit/Patience.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <deque>
#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace printtest;

// The button of a dialog's button box with Role (the dialog's own box, not a nested one's).
QAbstractButton* buttonWithRole(QWidget& Dialog, QDialogButtonBox::ButtonRole Role)
{
    for (QDialogButtonBox* box : Dialog.findChildren<QDialogButtonBox*>())
        if (box->window() == &Dialog)
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == Role && b->isVisible())
                    return b;
    return nullptr;
}

void click(QAbstractButton* Button)
{
    ASSERT_NE(Button, nullptr);
    ASSERT_TRUE(Button->isEnabled()) << Button->text().toStdString();
    QTest::mouseClick(Button, Qt::LeftButton);
}

// Types Text over what a line edit shows.
void typeOver(QLineEdit* Edit, const QString& Text)
{
    ASSERT_NE(Edit, nullptr);
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClicks(Edit, Text);
}

// The operator at the screen: each question that shows (the printer dialog "print", the file
// dialog "file", Qt's question before a file is replaced "replace") is written down when it
// first shows, with the file it offers, and answered by the next answer, by clicks. A dialog
// that shows again (a file dialog after a refused replacement) takes the next answer too.
class Operator : public QObject {
public:
    using Answer = std::function<void(QWidget&)>;

    Operator()
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, [this] { look(); });
        m_poll.start();
    }

    std::deque<Answer> answers;
    QStringList asked;
    QStringList offered;

    // The printer dialog: the virtual PDF printer's entry, the file typed over the offer when
    // a name is given, then 印刷.
    Answer printTo(const QString& Name = QString())
    {
        return [this, Name](QWidget& W) {
            auto* printers = W.findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_NE(printers, nullptr);
            printers->setCurrentIndex(printers->count() - 1);
            auto* file = W.findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(file, nullptr);
            offered << file->text();
            if (!Name.isEmpty())
                typeOver(file, Name);
            click(buttonWithRole(W, QDialogButtonBox::AcceptRole));
        };
    }
    // The file dialog: the name typed over the offer when one is given, then 保存.
    Answer saveAs(const QString& Name = QString())
    {
        return [this, Name](QWidget& W) {
            auto& dialog = static_cast<QFileDialog&>(W);
            auto* file = W.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(file, nullptr);
            offered << dialog.directory().absolutePath() + QLatin1Char('/') + file->text();
            if (!Name.isEmpty())
                typeOver(file, Name);
            click(buttonWithRole(W, QDialogButtonBox::AcceptRole));
        };
    }
    Answer cancel()
    {
        return [this](QWidget& W) {
            if (auto* file = W.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                offered << static_cast<QFileDialog&>(W).directory().absolutePath() + QLatin1Char('/') + file->text();
            click(buttonWithRole(W, QDialogButtonBox::RejectRole));
        };
    }
    static Answer replace(bool Yes)
    {
        return
            [Yes](QWidget& W) { click(static_cast<QMessageBox&>(W).button(Yes ? QMessageBox::Yes : QMessageBox::No)); };
    }

private:
    static QString kindOf(QWidget* W)
    {
        if (qobject_cast<QPrintDialog*>(W))
            return QStringLiteral("print");
        if (qobject_cast<QFileDialog*>(W))
            return QStringLiteral("file");
        if (qobject_cast<QMessageBox*>(W))
            return QStringLiteral("replace");
        return QString(); // the printing dialog and the preview are no questions
    }

    void look()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || m_answering.contains(w))
            return;
        const QString kind = kindOf(w);
        if (kind.isEmpty())
            return;
        m_seen.removeAll(QPointer<QWidget>());
        if (!m_seen.contains(w)) {
            m_seen << w;
            asked << kind;
        }
        Answer a;
        if (answers.empty()) {
            // Not expected: the test fails, and the question is turned down so that it ends.
            ADD_FAILURE() << "no answer left for the question " << kind.toStdString();
            a = [](QWidget& W) { static_cast<QDialog&>(W).reject(); };
        } else {
            a = std::move(answers.front());
            answers.pop_front();
        }
        m_answering << w;
        // Answered from the event loop, so that the questions the answer opens are seen.
        QTimer::singleShot(0, this, [this, a = std::move(a), p = QPointer<QWidget>(w)] {
            if (p)
                a(*p);
            m_answering.removeAll(p.data());
        });
    }

    QTimer m_poll;
    QList<QPointer<QWidget>> m_seen;
    QList<QWidget*> m_answering;
};

int pdfPages(const QString& Path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {Path});
    if (!p.waitForFinished(testkit::kPatienceMs) || p.exitCode() != 0)
        return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages: +(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

class PdfFileQuestionsTest : public ::testing::Test {
protected:
    PdfFileQuestionsTest()
        : m_home("HOME", home.path()), m_config("XDG_CONFIG_HOME", home.file(QStringLiteral(".config"))), messages(log)
    {
        platform::setPrinterBackend(nullptr);
        ResetPrintDef();
        EXPECT_TRUE(PrintEngineStart());
    }
    ~PdfFileQuestionsTest() override
    {
        PrintEngine.reset();
        ResetPrintDef();
    }
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
    }

    QString documents() const { return home.file(QStringLiteral("Documents")); }

    // A document as the writer hands it to the preview: its data file and PrintDef.
    void handOver(const QString& Title, int Pages)
    {
        const QString data = home.file(Title + QStringLiteral(".tvl"));
        writeDataFile(data, Pages);
        PrintDef.DataFile = data;
        PrintDef.FormFile.clear();
        PrintDef.Title = Title;
        PrintDef.DocTitlet = Title;
        PrintDef.PRINTERNUM = static_cast<int>(platform::printerObject().printers().indexOf(platform::kPdfPrinterName));
        PrintDef.PaperSize = 9;
        PrintDef.CurrentPage = true;
    }

    // Opens the preview of what was handed over, runs Body in it and closes it.
    void preview(const std::function<void(TImageDispForm&)>& Body)
    {
        QTimer::singleShot(0, [&] {
            TImageDispForm* f = TImageDispForm::Current();
            ASSERT_NE(f, nullptr);
            Body(*f);
            if (TImageDispForm::Current())
                click(TImageDispForm::Current()->CloseButton);
        });
        StartPreview(&PrintDef);
    }

    testkit::TempDir home;

private:
    testkit::ScopedEnv m_home;
    testkit::ScopedEnv m_config;

protected:
    DeviceLog log;
    EventMessages messages;
    Operator person;
};

// The 7-page document printed through the printer dialog into the file it offers, then the
// current page (page 3 of it, or page 2 of the next document) printed with the question its
// row answers: the first PDF changes only when the operator agreed to replace it.
TEST_F(PdfFileQuestionsTest, TheCurrentPageAsksItsOwnQuestionAfterAPrintThroughTheDialog)
{
    enum class Then { Cancel, Offered, OfferedRefused, OfferedReplaced, AnotherName };
    const struct {
        const char* name;
        bool nextDocument;
        Then answer;
        QStringList asked;
        int firstPages;     // of the first PDF afterwards
        const char* pageTo; // the PDF that holds the current page, under Documents ("" none)
    } cases[] = {
        {"cancelled", false, Then::Cancel, {"print", "file"}, 7, ""},
        {"the same file, not replaced", false, Then::OfferedRefused, {"print", "file", "replace"}, 7, ""},
        {"the same file, replaced", false, Then::OfferedReplaced, {"print", "file", "replace"}, 1, "残高一覧表.pdf"},
        {"another name", false, Then::AnotherName, {"print", "file"}, 7, "page3.pdf"},
        {"the next document", true, Then::Offered, {"print", "file"}, 7, "試算表.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(documents()).removeRecursively();
        person.asked.clear();
        person.offered.clear();
        const QString first = documents() + QStringLiteral("/残高一覧表.pdf");
        const QString current = c.nextDocument ? documents() + QStringLiteral("/試算表.pdf") : first;

        const auto printCurrentPage = [&](TImageDispForm& f) {
            switch (c.answer) {
            case Then::Cancel: person.answers.push_back(person.cancel()); break;
            case Then::Offered: person.answers.push_back(person.saveAs()); break;
            case Then::OfferedRefused:
                person.answers.push_back(person.saveAs());
                person.answers.push_back(Operator::replace(false));
                person.answers.push_back(person.cancel());
                break;
            case Then::OfferedReplaced:
                person.answers.push_back(person.saveAs());
                person.answers.push_back(Operator::replace(true));
                break;
            case Then::AnotherName: person.answers.push_back(person.saveAs(QStringLiteral("page3.pdf"))); break;
            }
            click(f.CurrentPage);
        };

        handOver(QStringLiteral("残高一覧表"), 7);
        QByteArray printed;
        preview([&](TImageDispForm& f) {
            person.answers.push_back(person.printTo());
            click(f.PrintButton);
            ASSERT_EQ(pdfPages(first), 7);
            printed = testkit::readBytes(first);
            if (c.nextDocument)
                return;
            click(f.NextPage);
            click(f.NextPage);
            ASSERT_EQ(f.WherePage->text(), QStringLiteral("3/7"));
            printCurrentPage(f);
        });
        if (c.nextDocument) {
            handOver(QStringLiteral("試算表"), 3);
            preview([&](TImageDispForm& f) {
                click(f.NextPage);
                printCurrentPage(f);
            });
        }

        EXPECT_EQ(person.asked.join(QLatin1Char(' ')), c.asked.join(QLatin1Char(' ')));
        ASSERT_GE(person.offered.size(), 2);
        EXPECT_EQ(person.offered[0], first) << "the printer dialog offers the document's own file";
        EXPECT_EQ(person.offered[1], current) << "the question offers the current document's file";
        EXPECT_TRUE(person.answers.empty());
        EXPECT_EQ(pdfPages(first), c.firstPages);
        if (c.firstPages == 7) {
            EXPECT_EQ(testkit::readBytes(first), printed);
        }
        QStringList expected{QStringLiteral("残高一覧表.pdf")};
        if (*c.pageTo) {
            EXPECT_EQ(pdfPages(documents() + QLatin1Char('/') + QString::fromUtf8(c.pageTo)), 1);
            expected << QString::fromUtf8(c.pageTo);
        }
        expected.removeDuplicates();
        expected.sort();
        EXPECT_EQ(QDir(documents()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')),
                  expected.join(QLatin1Char(' ')))
            << "nothing else is left";
        EXPECT_TRUE(PrintDef.PdfFileName.isEmpty()) << "the dialog's file stays with its job";
    }
}

// A file typed in the printer dialog takes the whole document; the preview's print button
// asks again the next time, offering the document's file, not the one typed before.
TEST_F(PdfFileQuestionsTest, AFileTypedInThePrinterDialogServesThatPrintOnly)
{
    handOver(QStringLiteral("残高一覧表"), 2);
    const QString typed = home.file(QStringLiteral("hikae.pdf"));
    preview([&](TImageDispForm& f) {
        person.answers.push_back(person.printTo(typed));
        click(f.PrintButton);
        person.answers.push_back(person.printTo());
        click(f.PrintButton);
    });
    EXPECT_EQ(person.asked.join(QLatin1Char(' ')), QStringLiteral("print print"));
    const QString offered = documents() + QStringLiteral("/残高一覧表.pdf");
    EXPECT_EQ(person.offered.join(QLatin1Char('|')), offered + QLatin1Char('|') + offered);
    EXPECT_EQ(pdfPages(typed), 2);
    EXPECT_EQ(pdfPages(offered), 2);
}

} // namespace

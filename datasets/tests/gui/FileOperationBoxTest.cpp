/*
 * Tests TFileOperationBox and TFileOperationBoxEx1, the boxes that pick a folder or a file from
 * the places saved in a "history.ini" section. SetUp points SystemDef's INI and USER folders into
 * a temp folder, and setUp fills a box's fields before SetPrepare(true) builds it from them.
 * showModal runs exec with a timer that acts on the shown box and then closes it with Cancel if
 * still open. The tests read history.ini afterwards to see which places were kept and in what
 * order. OneFolderChooser replaces the platform folder dialog with a scripted answer.
 */
#include "datasets/selection/FileOperationBoxEx1.h"

#include "common/IniHelpers.h"
#include "common/SystemDef.h"
#include "platform/FolderChooser.h"
#include "testkit/Patience.h"
#include "testkit/ScopedEnv.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"
#include "ui/KeyComboBox.h"
#include "ui/KeyEdit.h"
#include "ui/KeyStyleControls.h"
#include "ui/PlButton.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Registers itself as the platform folder chooser for its lifetime and unregisters in the
// destructor. It records every title and start folder it is asked with and returns `answer`.
class OneFolderChooser : public platform::FolderChooser {
public:
    OneFolderChooser() { platform::setFolderChooser(this); }
    ~OneFolderChooser() override { platform::setFolderChooser(nullptr); }
    std::optional<QString> chooseFolder(const QString& title, const QString& start, const QString&) override
    {
        titles << title;
        starts << start;
        return answer;
    }
    std::optional<QString> chooseComputer(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> answer;
    QStringList titles, starts;
};

} // namespace

// The dialogs as the data-selection dialog sets them up: "history.ini" in the INI folder,
// section "DataBackFolder", default folder the user's folder.
class FileOperationBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SystemDef is reset on both setup and teardown so the paths set here do not reach other
        // tests.
        resetSystemDef();
        SystemDef.INI = dir.file(QStringLiteral("ini"));
        SystemDef.USER = dir.file(QStringLiteral("user"));
        QDir().mkpath(SystemDef.INI);
        QDir().mkpath(SystemDef.USER);
        // Folders a–d exist so that history entries pointing at them name real folders.
        for (const char* name : {"a", "b", "c", "d"})
            QDir().mkpath(dir.file(QLatin1String(name)));
    }
    void TearDown() override { resetSystemDef(); }

    template <class Box>
    void setUp(Box& box, int procType)
    {
        box.ProcType = procType;
        box.IniRead = true;
        box.IniWrite = true;
        box.IniFile = QStringLiteral("history.ini");
        box.IniSection = QStringLiteral("DataBackFolder");
        box.WindowTitle = QStringLiteral(u"データの保存");
        box.MainCaption = QStringLiteral(u"データを保存する場所を指定して下さい。");
        box.MainCaptionColor = Qt::blue;
        box.DefaultFolder = SystemDef.USER;
        box.DefaultFile = QStringLiteral("backup.fbk");
        box.FolderHint = QStringLiteral(u"保存先|保存する場所です。");
        box.SetPrepare(true);
    }

    QString historyFile() const { return SystemDef.INI + QStringLiteral("/history.ini"); }
    void writeHistory(const QStringList& places)
    {
        // Writes the places as HIST1, HIST2, … in the given order, so index 0 becomes HIST1.
        QStringList lines;
        for (int i = 0; i < places.size(); ++i)
            lines << QStringLiteral("HIST%1=%2").arg(i + 1).arg(places[i]);
        pcWriteIniSection(historyFile(), QStringLiteral("DataBackFolder"), lines);
    }
    QStringList history() const
    {
        QString text;
        fnReadIniSection(historyFile(), QStringLiteral("DataBackFolder"), text);
        // The section comes back as one text with CRLF between lines. Empty pieces are dropped, so
        // an empty section gives an empty list.
        return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    static QStringList items(const QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    // Shows the dialog modally, lets `act` work on it once it is up and closes it with
    // Cancel when `act` left it open; the modal result.
    static int showModal(TFileOperationBox& box, const std::function<void()>& act)
    {
        // The timer fires inside exec's loop. The nested timer lets an accepting OK close the box
        // first, so Cancel is only clicked on a box that stayed open. The tests see 1 after an
        // accepting OK and 2 after Cancel.
        QTimer::singleShot(0, &box, [&box, act] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&box, testkit::kPatienceMs));
            act();
            // A dialog that stayed open is closed with Cancel (an accepting OK closes first).
            QTimer::singleShot(0, &box, [&box] {
                if (box.isVisible())
                    box.btnCancel->click();
            });
        });
        return box.exec();
    }
    QString p(const char* name) const { return dir.file(QLatin1String(name)); }

    testkit::TempDir dir;
    // Points VELMAR_DATA_ROOT at the temp folder while the fixture lives. The UAC test puts its
    // registry.ini in that same folder.
    testkit::ScopedEnv root{"VELMAR_DATA_ROOT", dir.path()};
    testkit::ScriptedMessages messages;
};

TEST_F(FileOperationBoxTest, AnEmptySectionOffersTheDefaultFolderOnly)
{
    TFileOperationBox box;
    setUp(box, 2);
    EXPECT_EQ(items(box.cmbFileSelect), QStringList{SystemDef.USER});
    EXPECT_EQ(box.cmbFileSelect->currentIndex(), 0);
    EXPECT_FALSE(box.txtFileName->isVisibleTo(&box));
    EXPECT_FALSE(box.lblFileName->isVisibleTo(&box));
    EXPECT_TRUE(box.btnHistDelete->isVisibleTo(&box));
    EXPECT_EQ(box.windowTitle(), QStringLiteral(u"データの保存"));
    // The label comes from FolderHint's text before '|': "保存先" becomes "保存先の場所:", while the
    // tooltip keeps the whole hint.
    EXPECT_EQ(box.lblFileSelect->text(), QStringLiteral(u"保存先の場所:"));
    EXPECT_EQ(box.cmbFileSelect->toolTip(), QStringLiteral(u"保存先|保存する場所です。"));
}

TEST_F(FileOperationBoxTest, TheDefaultFolderInTheHistoryIsListedOnce)
{
    writeHistory({p("a"), SystemDef.USER, p("b")});
    TFileOperationBox box;
    setUp(box, 2);
    // The default folder already sits second in the history, so it keeps that place and is not
    // added again at the end.
    EXPECT_EQ(items(box.cmbFileSelect), (QStringList{p("a"), SystemDef.USER, p("b")}));
}

TEST_F(FileOperationBoxTest, TenLinesAreShownButTheNextSaveKeepsTheEightNewest)
{
    QStringList ten;
    for (int i = 0; i < 10; ++i) {
        ten << dir.file(QStringLiteral("h%1").arg(i));
        QDir().mkpath(ten.last());
    }
    writeHistory(ten);
    TFileOperationBox box;
    setUp(box, 3);
    // Only the first ten items are compared because the default folder follows them as an eleventh
    // item.
    EXPECT_EQ(items(box.cmbFileSelect).mid(0, 10), ten);
    box.cmbFileSelect->SetItemIndex(9);
    ASSERT_EQ(showModal(box, [&] { box.btnOK->click(); }), 1);
    EXPECT_EQ(box.ResultFilePath(), ten[9]);
    // The chosen tenth place becomes HIST1, followed by the seven oldest. That makes eight lines
    // in all, and ten[7] and ten[8] are dropped.
    QStringList expected{QStringLiteral("HIST1=") + ten[9]};
    for (int i = 0; i < 7; ++i)
        expected << QStringLiteral("HIST%1=%2").arg(i + 2).arg(ten[i]);
    EXPECT_EQ(history(), expected);
}

TEST_F(FileOperationBoxTest, APlaceAlreadyInTheHistoryMovesToTheFront)
{
    writeHistory({p("a"), p("b"), p("c")});
    TFileOperationBox box;
    setUp(box, 2);
    // Chosen through the folder dialog, in another letter case.
    OneFolderChooser chooser;
    // The browse answer is the upper-case form of an existing place. It must match c rather than
    // become a new item.
    chooser.answer = p("c").toUpper();
    box.cmbFileSelect->SetItemIndex(0);
    box.btnSansyoClick();
    EXPECT_EQ(chooser.titles, QStringList{QStringLiteral(u"フォルダの選択")});
    // The browse starts from the current item, place a.
    EXPECT_EQ(chooser.starts, QStringList{p("a")});
    EXPECT_EQ(box.cmbFileSelect->Text(), p("c"));
    // Four items: a, b and c plus the default folder.
    EXPECT_EQ(box.cmbFileSelect->count(), 4) << "no second item for the same place";
    ASSERT_EQ(showModal(box, [&] { box.btnOK->click(); }), 1);
    EXPECT_EQ(history(), (QStringList{QStringLiteral("HIST1=") + p("c"), QStringLiteral("HIST2=") + p("a"),
                                      QStringLiteral("HIST3=") + p("b")}))
        << "the default folder is offered, not remembered";
}

TEST_F(FileOperationBoxTest, PlacesAreComparedWithoutRegardToLetterCase)
{
    writeHistory({QStringLiteral("/Data/Back"), p("a")});
    TFileOperationBox box;
    setUp(box, 2);
    // Clearing leaves "/DATA/BACK" as the only item, so the history entry "/Data/Back" can only be
    // matched ignoring case.
    box.cmbFileSelect->clear();
    box.cmbFileSelect->addItem(QStringLiteral("/DATA/BACK"));
    box.cmbFileSelect->SetItemIndex(0);
    ASSERT_EQ(showModal(box, [&] { box.btnOK->click(); }), 1);
    // The matched entry is stored in the chosen spelling at the front, and the other entries
    // follow.
    EXPECT_EQ(history(), (QStringList{QStringLiteral("HIST1=/DATA/BACK"), QStringLiteral("HIST2=") + p("a")}));
}

TEST_F(FileOperationBoxTest, FileModeNeedsAFileNameAndJoinsItToThePlace)
{
    writeHistory({p("a")});
    TFileOperationBox box;
    setUp(box, 1);
    EXPECT_TRUE(box.txtFileName->isVisibleTo(&box));
    EXPECT_EQ(box.txtFileName->text(), QStringLiteral("backup.fbk"));
    const int refused = showModal(box, [&] {
        EXPECT_EQ(QApplication::focusWidget(), box.txtFileName);
        // Both ASCII and full-width spaces count as blank, so OK is refused and the box ends up
        // closed by Cancel.
        box.txtFileName->setText(QStringLiteral(u" 　 "));
        box.btnOK->click();
    });
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(u"ファイル名を入力または[参照]ボタンより選択して下さい。\r")});
    EXPECT_TRUE(box.ResultFilePath().isEmpty());
    // Leading and trailing spaces of both widths are trimmed before the name is joined to the
    // place with '/'.
    box.txtFileName->setText(QStringLiteral(u"　data.fbk "));
    ASSERT_EQ(showModal(box, [&] { box.btnOK->click(); }), 1);
    EXPECT_EQ(box.ResultFilePath(), p("a") + QStringLiteral("/data.fbk"));
}

TEST_F(FileOperationBoxTest, BrowsingForAFileTakesItsFolderAndName)
{
    testkit::writeBytes(p("b") + QStringLiteral("/old.fbk"), "x");
    writeHistory({p("a")});
    TFileOperationBox box;
    setUp(box, 0);
    box.DefaultExt = QStringLiteral("fbk");
    box.DefaultFileFilter = QStringLiteral(u"バックアップ");
    QTimer::singleShot(0, &box, [&] {
        EXPECT_EQ(box.OpenDialog1->windowTitle(), QStringLiteral(u"ファイルの選択"));
        // The filter lists DefaultExt in both letter cases under DefaultFileFilter, followed by an
        // all-files entry.
        EXPECT_EQ(box.OpenDialog1->nameFilters(), (QStringList{QStringLiteral(u"バックアップ (*.fbk *.FBK)"),
                                                               QStringLiteral(u"すべてのﾌｧｲﾙ(*.*) (*)")}));
        EXPECT_EQ(QDir(box.OpenDialog1->directory()).absolutePath(), p("a"));
        box.OpenDialog1->selectFile(p("b") + QStringLiteral("/old.fbk"));
        static_cast<QDialog*>(box.OpenDialog1)->accept();
    });
    box.btnSansyoClick();
    // A chosen file is split: its folder goes to the place and its name to the file-name field.
    EXPECT_EQ(box.cmbFileSelect->Text(), p("b"));
    EXPECT_EQ(box.txtFileName->text(), QStringLiteral("old.fbk"));
}

TEST_F(FileOperationBoxTest, AMissingTypedFolderStartsTheBrowseInTheDefaultFolder)
{
    writeHistory({dir.file(QStringLiteral("gone"))});
    TFileOperationBox box;
    setUp(box, 0);
    QTimer::singleShot(0, &box, [&] {
        // The typed place does not exist, so the file dialog starts in the default folder instead.
        EXPECT_EQ(QDir(box.OpenDialog1->directory()).absolutePath(), SystemDef.USER);
        box.OpenDialog1->reject();
    });
    box.btnSansyoClick();
    // Rejecting the file dialog leaves both the place and the default file name as they were.
    EXPECT_EQ(box.cmbFileSelect->Text(), dir.file(QStringLiteral("gone")));
    EXPECT_EQ(box.txtFileName->text(), QStringLiteral("backup.fbk"));
}

TEST_F(FileOperationBoxTest, DeletingTheHistoryKeepsTheCurrentPlace)
{
    writeHistory({p("a"), p("b"), p("c")});
    TFileOperationBox box;
    setUp(box, 2);
    box.cmbFileSelect->SetItemIndex(1);
    // Cancel on the confirmation leaves all four items and the three saved lines.
    messages.answer(platform::MbCancel);
    box.btnHistDeleteClick();
    EXPECT_EQ(box.cmbFileSelect->count(), 4);
    EXPECT_EQ(history().size(), 3);
    messages.answer(platform::MbOk);
    box.btnHistDeleteClick();
    EXPECT_EQ(messages.texts().last(), QStringLiteral(u"履歴を削除します。よろしいですか？"));
    // After confirming, only the current place b remains, in the list and in the saved section.
    EXPECT_EQ(items(box.cmbFileSelect), QStringList{p("b")});
    EXPECT_EQ(history(), QStringList{QStringLiteral("HIST1=") + p("b")});
}

TEST_F(FileOperationBoxTest, TheSystemDriveRootIsRefusedUnderUserAccountControl)
{
    // The emulated registry turns on User Account Control (EnableLUA 1), and the only saved place
    // is the root "/".
    testkit::writeBytes(dir.file(QStringLiteral("registry.ini")),
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System]\n"
                        "EnableLUA=dword:1\n");
    writeHistory({QStringLiteral("/")});
    TFileOperationBox box;
    setUp(box, 2);
    messages.answer(platform::MbNo);
    // Answering No to the one warning refuses the root, and the box then closes with Cancel.
    EXPECT_EQ(showModal(box, [&] { box.btnOK->click(); }), 2);
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(history(), QStringList{QStringLiteral("HIST1=/")}) << "nothing saved";
}

TEST_F(FileOperationBoxTest, SecondChoiceReturnsWithoutAPlace)
{
    TFileOperationBoxEx1 box;
    setUp(box, 3);
    box.cmbFileSelect->clear();
    // The first choice starts checked, with the place controls enabled.
    EXPECT_EQ(box.CheckedBtn(), 1);
    EXPECT_TRUE(box.btnSelect1->isChecked());
    EXPECT_TRUE(box.cmbFileSelect->isEnabled());
    box.SetCheckedBtn(2);
    // The second choice disables the place, browse and delete controls.
    EXPECT_FALSE(box.cmbFileSelect->isEnabled());
    EXPECT_FALSE(box.btnSansyo->isEnabled());
    EXPECT_FALSE(box.btnHistDelete->isEnabled());
    ASSERT_EQ(showModal(box, [&] { box.btnOK->click(); }), 1);
    EXPECT_EQ(box.CheckedBtn(), 2);
    EXPECT_TRUE(box.ResultFilePath().isEmpty());
    EXPECT_TRUE(messages.messages().empty());
    // Accepting the second choice writes no history at all, so the history file is never created.
    EXPECT_FALSE(QFileInfo::exists(historyFile()));
}

TEST_F(FileOperationBoxTest, FirstChoiceRunsTheOrdinaryOk)
{
    writeHistory({p("d")});
    TFileOperationBoxEx1 box;
    setUp(box, 2);
    box.SetCheckedBtn(2);
    box.btnSelect1->click();
    EXPECT_TRUE(box.cmbFileSelect->isEnabled());
    const int height = box.height();
    box.SetPrepare(true);
    // Calling SetPrepare again does not grow the form a second time.
    EXPECT_EQ(box.height(), height) << "the form grows on the first preparation only";
    // In folder mode there is no file-name row, so the second choice is placed on that row.
    EXPECT_EQ(box.btnSelect2->y(), box.lblFileName->y()) << "folder mode: the second choice takes the file row";
    ASSERT_EQ(showModal(box, [&] { box.btnOK->click(); }), 1);
    EXPECT_EQ(box.CheckedBtn(), 1);
    EXPECT_EQ(box.ResultFilePath(), p("d"));
}

TEST_F(FileOperationBoxTest, Screenshots)
{
    // Screenshots are only saved when VELMAR_SHOT_DIR is set. Both boxes are still shown and
    // checked for exposure either way.
    const QString out = qEnvironmentVariable("VELMAR_SHOT_DIR");
    writeHistory({p("a"), p("b")});
    TFileOperationBox save;
    setUp(save, 1);
    TFileOperationBoxEx1 restore;
    setUp(restore, 2);
    restore.WindowTitle = QStringLiteral(u"データの復元");
    // The restore box is prepared again so that its changed window title takes effect.
    restore.SetPrepare(true);
    for (auto [box, name] : {std::pair<QWidget*, const char*>{&save, "FileOperationBox"},
                             std::pair<QWidget*, const char*>{&restore, "FileOperationBoxEx1"}}) {
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box, testkit::kPatienceMs));
        if (!out.isEmpty())
            box->grab().save(out + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
        box->hide();
    }
}

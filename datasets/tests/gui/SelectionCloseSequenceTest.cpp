// The data-selection dialog as a calling program opens it (processing type 0), walked by an
// operator through a nested dialog and then closed in every way there is: the dialog's
// modal run ends only when it closes, with the result of the way it closed, and afterwards
// the caller's window answers the mouse. Also what killed programs left beside the data
// folders, dealt with when the dialog starts.
#include "datasets/tests/gui/SelectionDialogFixture.h"

#include "common/SystemDef.h"
#include "data/DataInfomation.h"
#include "data/DataSetReplace.h"
#include "datasets/migration/ConvertDataSet.h"
#include "datasets/selection/ServerSentakuBox.h"
#include "testkit/OperatorInput.h"

#include <QPushButton>

#include <functional>

namespace {

enum class Nested { SharedGetCancelled, InUseMessage };
enum class Close { F12Click, F12Key, EscClick, EscKey, CloseBox };

struct Case {
    const char* name;
    Nested nested;
    Close close;
};

class SelectionSequenceBase : public SelectionDialogFixture {
protected:
    // The row of area `rec` (by its folder).
    int rowOf(int rec) const
    {
        for (int i = 0; i < rows(); ++i)
            if (box->Grid().DataPath(i).compare(folderOf(rec), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // Each step of the operator runs from the event loop, as the next input would.
    void then(std::function<void()> AStep) { QTimer::singleShot(0, qApp, std::move(AStep)); }
};

class SelectionCloseSequenceTest : public SelectionSequenceBase, public ::testing::WithParamInterface<Case> {};
class LeftoverWorkTest : public SelectionSequenceBase {};

TEST_P(SelectionCloseSequenceTest, TheDialogEndsWhenItClosesAndTheCallerAnswersTheMouse)
{
    const Case c = GetParam();
    addDozen();
    // Area 7 is open in another program.
    TDataInfomation info;
    TDataInfomationRec held;
    held.Shougou = held.DataListName = QStringLiteral(u"合同会社北斗");
    held.Status = brdsExec;
    held.OpCode = 20001;
    held.OpName = QStringLiteral(u"鈴木");
    info.WriteIniFile(folderOf(7), QString(), held);

    // The caller's window, with a button of its own.
    QWidget caller;
    auto* next = new QPushButton(QStringLiteral(u"次へ"), &caller);
    int nextClicks = 0;
    QObject::connect(next, &QPushButton::clicked, [&] { ++nextClicks; });
    caller.resize(300, 200);
    caller.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&caller));

    box = new TDataSentakuBox(nullptr);
    box->ManualFree = true;
    box->SetOptions({QStringLiteral("SyoriType=0"), QStringLiteral("FormStyle=2")});

    bool walked = false;
    auto closeIt = [&] {
        TDataSentakuBox& b = *box;
        if (c.close == Close::F12Click || c.close == Close::F12Key) {
            focusRow(rowOf(5));
            b.cxGridView1->setFocus();
            b.FuncKeySettei();
        }
        walked = true;
        switch (c.close) {
        case Close::F12Click: testkit::clickButton(b.KeyButton(dskF12)); break;
        case Close::F12Key: keyIntoGrid(Qt::Key_F12); break;
        case Close::EscClick: testkit::clickButton(b.KeyButton(dskEsc)); break;
        case Close::EscKey: keyIntoGrid(Qt::Key_Escape); break;
        case Close::CloseBox: testkit::closeBox(b); break;
        }
    };
    int statusBoxes = 0;
    then([&] {
        TDataSentakuBox& b = *box;
        QApplication::setActiveWindow(&b);
        b.cxGridView1->setFocus();
        if (c.nested == Nested::SharedGetCancelled) {
            // 共有取得 on an empty area, then ESC:ｷｬﾝｾﾙ in the shared-drive selection.
            focusRow(rowOf(6));
            b.FuncKeySettei();
            testkit::whenModal<TServerSentakuBox>(
                [](TServerSentakuBox& s) { testkit::clickButton(s.KeyButton(sskEsc)); });
            testkit::clickButton(b.btnKyoyuDataDown);
        } else {
            // The data set another program holds: the status box, answered by its OK.
            focusRow(rowOf(7));
            b.FuncKeySettei();
            testkit::whenModal<TMessageBox>([&](TMessageBox& m) {
                ++statusBoxes;
                // A status box has the one button OK (its right-hand button).
                testkit::clickButton(m.btnOK->isVisible() ? m.btnOK : m.btnCancel);
                if (m.isVisible())
                    m.done(0); // not answerable: the test goes on and fails
            });
            testkit::clickButton(b.KeyButton(dskF12));
        }
        then(closeIt);
    });
    const int result = box->ShowDisplay(istShowModal);
    ASSERT_TRUE(walked) << "the dialog's run ended before it was closed";
    const bool chosen = c.close == Close::F12Click || c.close == Close::F12Key;
    EXPECT_EQ(result, chosen ? 1 : 2);
    if (chosen) {
        EXPECT_EQ(SystemDef.IBPATHDAT, folderOf(5));
    }
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(statusBoxes, c.nested == Nested::InUseMessage ? 1 : 0);

    QApplication::setActiveWindow(&caller);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(nextClicks, 1) << "the caller's window no longer hears the mouse";
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(, SelectionCloseSequenceTest,
                         ::testing::Values(Case{"SharedGetThenF12Click", Nested::SharedGetCancelled, Close::F12Click},
                                           Case{"SharedGetThenF12Key", Nested::SharedGetCancelled, Close::F12Key},
                                           Case{"SharedGetThenEscClick", Nested::SharedGetCancelled, Close::EscClick},
                                           Case{"SharedGetThenEscKey", Nested::SharedGetCancelled, Close::EscKey},
                                           Case{"SharedGetThenCloseBox", Nested::SharedGetCancelled, Close::CloseBox},
                                           Case{"InUseThenF12Click", Nested::InUseMessage, Close::F12Click},
                                           Case{"InUseThenF12Key", Nested::InUseMessage, Close::F12Key},
                                           Case{"InUseThenEscClick", Nested::InUseMessage, Close::EscClick},
                                           Case{"InUseThenEscKey", Nested::InUseMessage, Close::EscKey},
                                           Case{"InUseThenCloseBox", Nested::InUseMessage, Close::CloseBox}),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// What a killed paste and a killed migration left beside a data folder is dealt with when the
// dialog starts: the paste's work folder gives the target its own ini back and goes, the
// target is no longer "being pasted into", the temporary of an ini write cut short goes, the
// migration's work folder goes.
TEST_F(LeftoverWorkTest, TheDialogsStartMakesAKilledPastesTargetWholeAndRemovesTheWorkFolders)
{
    addDozen();
    const QString target = folderOf(5);
    const QString paste = fnReplaceWorkFolder(target);
    const QString migrate = convertWorkFolder(target);
    // The paste was killed after the target's ini (marked as being pasted into) went to its
    // work folder, before the new data file took its place.
    TDataInfomation().InitIniFile(target, QStringLiteral("DATAINFO"));
    TDataInfomation().WriteIniFileDataStatus(target, brdsPaste);
    QDir().mkpath(paste + QStringLiteral("/old"));
    QDir().mkpath(paste + QStringLiteral("/new"));
    ASSERT_TRUE(QFile::rename(fnDataIniFileName(target), paste + QStringLiteral("/old/vsacc2.ini")));
    testkit::writeBytes(paste + QStringLiteral("/new/vsacc2.fdb"), "the new data set's data file");
    testkit::writeBytes(paste + QStringLiteral("/plan"), "");
    const QString iniTemporary = fnDataIniFileName(target) + QStringLiteral(".Ab3xYz");
    testkit::writeBytes(iniTemporary, "[DATASTS]\r\nSTATUS=");
    QDir().mkpath(migrate);
    testkit::writeBytes(migrate + QStringLiteral("/vsacc2.fdb"), "a converted copy");

    open({QStringLiteral("SyoriType=0")});
    EXPECT_FALSE(QFileInfo::exists(paste));
    EXPECT_FALSE(QFileInfo::exists(migrate));
    EXPECT_FALSE(QFileInfo::exists(iniTemporary));
    TDataInfomationRec rec;
    TDataInfomation().ReadIniFile(target, rec);
    EXPECT_EQ(rec.Status, brdsNone);
    EXPECT_EQ(DM->ValidateFDB(3, QString(), target + QStringLiteral("/vsacc2.fdb")), 1);
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace

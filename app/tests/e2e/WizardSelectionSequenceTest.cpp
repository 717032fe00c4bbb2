// The wizard holding a data set while the operator opens the data-selection dialog again,
// meets a message in it and closes it in each way there is: the wizard still answers the
// mouse, page2 shows the data set it holds, and that data set exports. Choosing the held data
// set again is accepted as it is.
#include "WizardWalk.h"

#include "testkit/FbTest.h"
#include "testkit/OperatorInput.h"
#include "tools/sampleset/DataRoot.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PlButton.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace wizard_selection_sequence {

using sampleset::SampleSet;

const QString kCode = QString::number(SampleSet::kOperatorCode);

enum class Close { F12Click, F12Key, EscClick, EscKey, CloseBox };

struct Case {
    const char* name;
    Close close;
};

class WizardSelectionSequenceTest : public ::testing::TestWithParam<Case> {
protected:
    testkit::TempDir dir;
    WizardWalk w{dir.path()};
};

TEST_P(WizardSelectionSequenceTest, TheWizardKeepsItsDataSetAndAnswersTheMouse)
{
    const Case c = GetParam();
    const QString held = sampleset::sampleCorporation().listName;
    const QString other = sampleset::emptyCorporation().listName;
    ASSERT_TRUE(w.create());
    ASSERT_TRUE(w.showAndLogOn(false, kCode, SampleSet::kOperatorPassword))
        << w.messages.texts().join(QLatin1Char('|')).toStdString();
    testkit::clickButton(w.form->Button2);
    ASSERT_EQ(w.form->currentPageName(), QStringLiteral("page2"));
    ASSERT_TRUE(w.chooseDataSet(held).contains(held));
    ASSERT_TRUE(w.form->FDatConnected) << w.messages.texts().join(QLatin1Char('|')).toStdString();
    const QString heldFolder = SystemDef.IBPATHDAT;
    const QStringList shown = w.listedDataInfo();

    // The other data set is open in another program.
    TDataInfomation info;
    info.WriteIniFileDataStatus(w.root().dataFolder(SampleSet::kEmptyArea), brdsExec);

    int statusBoxes = 0;
    bool closed = false;
    testkit::whenModal<TDataSentakuBox>([&](TDataSentakuBox& box) {
        // These run again from the event loop after this handler has returned: they hold
        // the grid by value, never a reference to this frame.
        TcxGridTableView* view = box.cxGridView1;
        auto rowOf = [view](const QString& name) {
            for (int r = 0; r < view->DataController()->RecordCount(); ++r)
                if (view->DataController()->Value(r, dscName).toString() == name)
                    return r;
            return -1;
        };
        auto moveTo = [view](int row) {
            QTest::keyClick(view, Qt::Key_Home);
            for (int i = 0; i < row; ++i)
                QTest::keyClick(view, Qt::Key_Down);
        };
        moveTo(rowOf(other));
        testkit::whenModal<TMessageBox>([&](TMessageBox& m) {
            ++statusBoxes;
            // A status box has the one button OK (its right-hand button).
            testkit::clickButton(m.btnOK->isVisible() ? m.btnOK : m.btnCancel);
            if (m.isVisible())
                m.done(0); // not answerable: the test goes on and fails
        });
        testkit::clickButton(box.KeyButton(dskF12));
        // The next input comes from the event loop, as the operator's would.
        QPointer<TDataSentakuBox> guard(&box);
        QTimer::singleShot(0, qApp, [&, guard, moveTo, rowOf] {
            if (!guard || !guard->isVisible())
                return;
            TDataSentakuBox& b = *guard;
            closed = true;
            if (c.close == Close::F12Click || c.close == Close::F12Key)
                moveTo(rowOf(held));
            switch (c.close) {
            case Close::F12Click: testkit::clickButton(b.KeyButton(dskF12)); break;
            case Close::F12Key: QTest::keyClick(b.cxGridView1, Qt::Key_F12); break;
            case Close::EscClick: testkit::clickButton(b.KeyButton(dskEsc)); break;
            case Close::EscKey: QTest::keyClick(b.cxGridView1, Qt::Key_Escape); break;
            case Close::CloseBox: testkit::closeBox(b); break;
            }
        });
    });
    testkit::clickButton(w.form->btnDataSentaku);
    ASSERT_TRUE(closed) << "the dialog's run ended before it was closed";
    EXPECT_EQ(statusBoxes, 1);
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);

    // The wizard holds its data set, connected, and page2 shows it.
    EXPECT_EQ(SystemDef.IBPATHDAT, heldFolder);
    EXPECT_TRUE(w.form->FDatConnected);
    EXPECT_TRUE(DM->IBDatabaseDAT.connected());
    EXPECT_EQ(w.listedDataInfo(), shown);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(QLatin1Char('|')).toStdString();

    // 次へ by the mouse reaches the output page, and the data set exports.
    QApplication::setActiveWindow(w.form.get());
    QTest::mouseClick(w.form->Button2, Qt::LeftButton);
    ASSERT_EQ(w.form->currentPageName(), QStringLiteral("page4"));
    w.typeFileName(QStringLiteral("again.xml"));
    QTest::mouseClick(w.form->Button2, Qt::LeftButton);
    ASSERT_EQ(w.form->currentPageName(), QStringLiteral("page5"));
    QTest::mouseClick(w.form->Button2, Qt::LeftButton); // 完了
    EXPECT_EQ(w.messages.texts(), QStringList{QStringLiteral("中間ファイルが作成されました。\r")});
    EXPECT_TRUE(QFileInfo(w.documents() + QStringLiteral("/again.xml")).size() > 0);
    w.endRun();
}

INSTANTIATE_TEST_SUITE_P(, WizardSelectionSequenceTest,
                         ::testing::Values(Case{"HeldDataSetChosenAgainByF12Click", Close::F12Click},
                                           Case{"HeldDataSetChosenAgainByF12Key", Close::F12Key},
                                           Case{"EscClick", Close::EscClick}, Case{"EscKey", Close::EscKey},
                                           Case{"CloseBox", Close::CloseBox}),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

} // namespace wizard_selection_sequence

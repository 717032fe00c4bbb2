// The data-selection dialog's function buttons and top buttons under the mouse: a click does
// on the focused row what the key does there, and the list keeps the focus.
#include "SelectionDialogFixture.h"

#include "testkit/ScriptedMessages.h"

#include <QDialog>

#include <functional>

namespace {

// What an operation showed: the windows it opened (each closed again at once, as a
// Cancel) and the messages it said (each answered with Cancel).
class Observed : public QObject {
public:
    explicit Observed(QWidget* AOwnWindow) : m_own(AOwnWindow) { qApp->installEventFilter(this); }
    ~Observed() override { qApp->removeEventFilter(this); }
    QStringList windows;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::Show || !AObject->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(AObject);
        if (!w->isWindow() || w == m_own || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)
            return false;
        windows << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(':') + w->windowTitle();
        if (auto* dialog = qobject_cast<QDialog*>(w)) {
            QPointer<QDialog> guard(dialog);
            QTimer::singleShot(0, dialog, [guard] {
                if (guard && guard->isVisible())
                    guard->reject();
            });
        }
        return false;
    }

private:
    QWidget* m_own;
};

class FunctionButtonsTest : public SelectionDialogFixture {
protected:
    void SetUp() override
    {
        SelectionDialogFixture::SetUp();
        SystemDef.OPLevel = 9;
        addDataSet(1, QStringLiteral(u"株式会社青葉商事"), QStringLiteral("A001"), 1, 17, 2, 0);
        addEmptyArea(2);
    }

    // Everything the operation reached shows, as one line: windows, messages and the F2
    // caption afterwards (F2 starts a copy without a window).
    QString run(int ASyoriType, int ARow, const std::function<void()>& AAct)
    {
        open({QStringLiteral("SyoriType=%1").arg(ASyoriType)});
        focusRow(ARow);
        QApplication::processEvents();
        testkit::ScriptedMessages messages;
        for (int i = 0; i < 8; ++i)
            messages.answer(platform::MbCancel);
        Observed observed(box);
        AAct();
        QApplication::processEvents();
        const QString seen = observed.windows.join(QLatin1Char(',')) + QLatin1Char('|') +
                             messages.texts().join(QLatin1Char(',')) + QLatin1Char('|') + caption(dskF2);
        QWidget* focus = box->focusWidget();
        reopenedFocus = focus && (focus == box->cxGridView1 || box->cxGridView1->isAncestorOf(focus));
        // A copy that was started is given up, as the operator would, so that the data set's
        // mark does not stand in the way of the next case.
        if (caption(dskF2) == QStringLiteral(u"F2:貼り付け"))
            keyIntoGrid(Qt::Key_Escape);
        delete box.data();
        QApplication::processEvents();
        return seen;
    }

    bool reopenedFocus = false;
};

TEST_F(FunctionButtonsTest, AClickDoesWhatTheKeyDoesOnTheFocusedRow)
{
    const struct {
        TDataSentakuKey key;
        Qt::Key qtKey;
    } keys[] = {{dskF2, Qt::Key_F2}, {dskF3, Qt::Key_F3}, {dskF4, Qt::Key_F4}, {dskF5, Qt::Key_F5},
                {dskF6, Qt::Key_F6}, {dskF7, Qt::Key_F7}, {dskF8, Qt::Key_F8}};
    for (const int type : {0, 1, 5}) {
        for (const int row : {0, 1}) { // a data set, an empty area
            for (const auto& k : keys) {
                SCOPED_TRACE(QStringLiteral("type %1, row %2, F%3").arg(type).arg(row).arg(int(k.key)).toStdString());
                const QString byKey = run(type, row, [&] { keyIntoGrid(k.qtKey); });
                const QString byClick =
                    run(type, row, [&] { QTest::mouseClick(box->KeyButton(k.key), Qt::LeftButton); });
                EXPECT_EQ(byClick, byKey);
                EXPECT_TRUE(reopenedFocus) << "the list keeps the focus";
            }
        }
    }
}

// The top buttons have no key: what they reach is seen on their own. Each is enabled for
// the row it serves and, clicked, opens its operation with the list's row still focused.
TEST_F(FunctionButtonsTest, TopButtonsReachTheirOperationUnderTheMouse)
{
    const struct {
        const char* name;
        int row;
        std::function<TxPlButton*(TDataSentakuBox&)> button;
    } cases[] = {
        {"migration on an empty area", 1, [](TDataSentakuBox& b) { return b.btnDataConvert; }},
        {"cloud on a data set", 0, [](TDataSentakuBox& b) { return b.btnCloudShare; }},
        {"shared copy taken on an empty area", 1, [](TDataSentakuBox& b) { return b.btnKyoyuDataDown; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool enabled = false;
        const QString seen = run(1, c.row, [&] {
            TxPlButton* button = c.button(*box);
            enabled = button->isEnabled();
            QTest::mouseClick(button, Qt::LeftButton);
        });
        EXPECT_TRUE(enabled);
        EXPECT_NE(seen.section(QLatin1Char('|'), 0, 1), QStringLiteral("|")) << "the operation showed something";
        EXPECT_TRUE(reopenedFocus) << "the list keeps the focus";
    }
}

} // namespace

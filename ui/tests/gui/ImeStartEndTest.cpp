// Input-method compositions reported to the listeners, from synthetic input-method events.
#include "ScreenForms.h"

#include "ui/ImeStartEnd.h"

#include <QInputMethodEvent>

namespace {

struct Listener {
    QStringList heard;
    void Notify(QWidget* AWnd, bool AStart)
    {
        heard << QStringLiteral("%1:%2").arg(AWnd ? AWnd->objectName() : QStringLiteral("-")).arg(AStart ? 1 : 0);
    }
    void Other(QWidget*, bool AStart) { heard << QStringLiteral("other:%1").arg(AStart ? 1 : 0); }
};

void preedit(QWidget* w, const QString& text)
{
    QInputMethodEvent e(text, {});
    QApplication::sendEvent(w, &e);
}

void commit(QWidget* w, const QString& text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

TEST(ImeStartEnd, CompositionsStartStepAndEnd)
{
    QLineEdit edit;
    edit.setObjectName(QStringLiteral("edit"));
    Listener a;
    const auto la = TIMEStartEndNotifyEvent::of(&a, &Listener::Notify);
    AddIMEListener(la);
    AddIMEListener(la); // the same method of the same object is listed once
    Listener b;
    AddIMEListener(TIMEStartEndNotifyEvent::of(&b, &Listener::Notify));
    AddIMEListener(TIMEStartEndNotifyEvent::of(&b, &Listener::Other)); // another method: listed

    preedit(&edit, QStringLiteral(u"か"));
    preedit(&edit, QStringLiteral(u"かん"));
    commit(&edit, QStringLiteral(u"漢"));
    EXPECT_EQ(a.heard, (QStringList{QStringLiteral("edit:1"), QStringLiteral("edit:1"), QStringLiteral("edit:0")}));
    EXPECT_EQ(b.heard, (QStringList{QStringLiteral("edit:1"), QStringLiteral("other:1"), QStringLiteral("edit:1"),
                                    QStringLiteral("other:1"), QStringLiteral("edit:0"), QStringLiteral("other:0")}));

    // Text committed without a composition neither starts nor ends one.
    a.heard.clear();
    commit(&edit, QStringLiteral("a"));
    EXPECT_TRUE(a.heard.isEmpty());

    // A cancelled composition ends it.
    preedit(&edit, QStringLiteral(u"に"));
    preedit(&edit, QString());
    EXPECT_EQ(a.heard, (QStringList{QStringLiteral("edit:1"), QStringLiteral("edit:0")}));

    // A removed listener is not called; removing one that is not listed changes nothing.
    RemoveIMEListener(la);
    RemoveIMEListener(la);
    a.heard.clear();
    preedit(&edit, QStringLiteral(u"や"));
    EXPECT_TRUE(a.heard.isEmpty());
    commit(&edit, QStringLiteral(u"矢"));
    RemoveIMEListener(TIMEStartEndNotifyEvent::of(&b, &Listener::Notify));
    RemoveIMEListener(TIMEStartEndNotifyEvent::of(&b, &Listener::Other));
}

TEST(ImeStartEnd, TheBaseFormFollowsTheComposition)
{
    TestScreen form(bsDialog);
    form.showActive();
    EXPECT_FALSE(form.ImeOnFlg);
    preedit(form.edit, QStringLiteral(u"にほん"));
    EXPECT_TRUE(form.ImeOnFlg);
    commit(form.edit, QStringLiteral(u"日本"));
    EXPECT_FALSE(form.ImeOnFlg);
    preedit(form.edit, QStringLiteral(u"に"));
    EXPECT_TRUE(form.ImeOnFlg);
    // A focus change clears the flag.
    auto* other = new QLineEdit(&form);
    other->show();
    other->setFocus();
    EXPECT_FALSE(form.ImeOnFlg);
}

} // namespace

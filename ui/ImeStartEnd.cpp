/*
 * Watches the application's input-method events and reports composition starts, steps and ends to
 * registered listeners. One event filter, installed on the application object and parented to it,
 * sees each QInputMethodEvent before its widget and keeps the widgets that are now composing.
 * Listeners live in a function-local static list. AddIMEListener installs the filter when none is
 * installed. NotifyIMEListeners calls the listeners from a copy of that list. DoneIMEStartEnd
 * removes the filter, deletes it and clears the list.
 */
#include "ui/ImeStartEnd.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

std::vector<TIMEStartEndNotifyEvent>& listeners()
{
    static std::vector<TIMEStartEndNotifyEvent> list;
    return list;
}

// The watch: sees every event the application delivers before its receiver does.
class TIMEMessageHook : public QObject {
public:
    // Always returns false, so each event still reaches its receiver unchanged.
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::InputMethod || !AObject->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(AObject);
        const auto* e = static_cast<const QInputMethodEvent*>(AEvent);
        if (!e->preeditString().isEmpty()) {
            if (std::find(FComposing.begin(), FComposing.end(), widget) == FComposing.end())
                FComposing.emplace_back(widget);
            NotifyIMEListeners(widget, true);
        } else {
            // Only a widget that was composing ends a composition: a text committed
            // without one (a plain character) starts and ends nothing.
            const auto it = std::find(FComposing.begin(), FComposing.end(), widget);
            if (it != FComposing.end()) {
                FComposing.erase(it);
                NotifyIMEListeners(widget, false);
            }
        }
        // Drops widgets destroyed mid-composition (their QPointer reads null), so the list does
        // not keep dead entries.
        FComposing.erase(
            std::remove_if(FComposing.begin(), FComposing.end(), [](const QPointer<QWidget>& w) { return w.isNull(); }),
            FComposing.end());
        return false;
    }

private:
    std::vector<QPointer<QWidget>> FComposing;
};

// A guarded pointer: it reads null once the hook is deleted, by DoneIMEStartEnd or with its parent
// application, so InitIMEStartEnd can install it again.
QPointer<TIMEMessageHook>& hook()
{
    static QPointer<TIMEMessageHook> h;
    return h;
}

} // namespace

void AddIMEListener(const TIMEStartEndNotifyEvent& AListener)
{
    InitIMEStartEnd();
    auto& list = listeners();
    for (const auto& l : list)
        if (l.SameAs(AListener))
            return;
    list.push_back(AListener);
}

void RemoveIMEListener(const TIMEStartEndNotifyEvent& AListener)
{
    auto& list = listeners();
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const TIMEStartEndNotifyEvent& l) { return l.SameAs(AListener); }),
        list.end());
}

void NotifyIMEListeners(QWidget* AWnd, bool AStart)
{
    // A listener removed by an earlier one (its screen closed) is not called any more.
    const std::vector<TIMEStartEndNotifyEvent> snapshot = listeners();
    for (const auto& l : snapshot) {
        const auto& list = listeners();
        if (std::any_of(list.begin(), list.end(), [&](const TIMEStartEndNotifyEvent& x) { return x.SameAs(l); }))
            l(AWnd, AStart);
    }
}

void InitIMEStartEnd()
{
    // Installs once, and only when the application object exists. Otherwise it does nothing.
    if (hook() || !QCoreApplication::instance())
        return;
    hook() = new TIMEMessageHook;
    hook()->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(hook());
}

void DoneIMEStartEnd()
{
    if (hook()) {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(hook());
        // Deleting the object nulls the guarded pointer.
        delete hook().data();
    }
    listeners().clear();
}

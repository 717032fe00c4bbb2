// The event filter that blocks paste in the system's edits.
#include "ui/PasteBlockFilter.h"

#include <QKeyEvent>
#include <QMouseEvent>

// The filter is a child of the edit, so it is deleted with the edit. The callback is asked again
// on every paste gesture, so blocking can be switched on or off at any time without reinstalling
// the filter.
TPasteBlockFilter::TPasteBlockFilter(QObject* AEdit, std::function<bool()> ABlocked)
    : QObject(AEdit), m_blocked(std::move(ABlocked))
{
    AEdit->installEventFilter(this);
}

bool TPasteBlockFilter::eventFilter(QObject* AObject, QEvent* AEvent)
{
    bool paste = false;
    switch (AEvent->type()) {
    case QEvent::KeyPress: {
        const auto* k = static_cast<QKeyEvent*>(AEvent);
        paste = k->matches(QKeySequence::Paste) || (k->key() == Qt::Key_Insert && k->modifiers() == Qt::ShiftModifier);
        break;
    }
    case QEvent::MouseButtonPress: paste = static_cast<QMouseEvent*>(AEvent)->button() == Qt::RightButton; break;
    case QEvent::MouseButtonRelease: {
        const auto button = static_cast<QMouseEvent*>(AEvent)->button();
        paste = button == Qt::MiddleButton || button == Qt::RightButton;
        break;
    }
    case QEvent::ContextMenu: paste = true; break;
    default: break;
    }
    // Events that are not paste gestures, and any gesture that arrives while the callback answers
    // false, go on to the edit unchanged. The callback is called only for candidate events. A
    // blocked event is accepted and swallowed.
    if (!paste || !m_blocked())
        return QObject::eventFilter(AObject, AEvent);
    AEvent->accept();
    return true;
}

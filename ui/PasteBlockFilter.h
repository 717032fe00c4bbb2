#pragma once

// The one blocking of paste for the system's edits: an event filter on the edit.

#include <QObject>

#include <functional>

// Keeps every way of pasting away from the edit it is installed on while ABlocked answers
// true: the paste keys (the platform's paste sequence and Shift+Insert), the right button
// (press and release), the middle button's release (the X11 selection paste) and the
// context menu. Drops are the edit's own setting (setAcceptDrops). The filter is a child
// of the edit and installs itself.
class TPasteBlockFilter : public QObject {
public:
    TPasteBlockFilter(QObject* AEdit, std::function<bool()> ABlocked);

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    std::function<bool()> m_blocked;
};

#pragma once

// What an operator does to a window in a test, through the same paths as a real mouse and
// window system: a click on a button he can see and use, the window's close box.
#include "testkit/Patience.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace testkit {

// A left click on AButton, which must be shown and enabled (as the operator finds it).
inline void clickButton(QWidget* AButton)
{
    ASSERT_TRUE(AButton && AButton->isVisible() && AButton->isEnabled());
    QTest::mouseClick(AButton, Qt::LeftButton);
}

// The window's close box, as the window system reports it to the window.
inline void closeBox(QWidget& AWindow)
{
    QCloseEvent event;
    QCoreApplication::sendEvent(AWindow.windowHandle(), &event);
}

// Runs `action` on the modal dialog of type T as soon as it is the active modal widget
// (polled from whatever event loop runs, the dialog's own included), as an operator answers
// what he sees. A dialog that never shows fails the test after `timeoutMs`.
template <class T>
void whenModal(std::function<void(T&)> action, int timeoutMs = kPatienceMs)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, deadline, action = std::move(action)] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            poll->stop();
            poll->deleteLater();
            action(*dialog);
        } else if (deadline.hasExpired()) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " was shown";
        }
    });
    poll->start();
}

} // namespace testkit

#pragma once

// What an operator does to a window in a test, through the same paths as a real mouse and
// window system: a click on a button he can see and use, the window's close box.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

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

} // namespace testkit

/*
 * SetScreenCursorWait pushes the application's wait cursor only when the top override is not
 * already one. SetScreenCursorDefault pops every override, including overrides set elsewhere.
 */
#include "ui/ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

void SetScreenCursorWait()
{
    if (!ScreenCursorIsWait())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void SetScreenCursorDefault()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

bool ScreenCursorIsWait()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

#pragma once

// Window, message and measuring routines of the user-interface thread.

#include "common/WaitTime.h"

#include <QString>

class QFont;
class QWidget;

// Window, message and measuring routines of the user-interface thread.

// Brings the window to the front and makes it the active window.
void pcForceForeground(QWidget* Window);

// Drops the mouse and key events still waiting in the queue for the window.
void pcFlushInputMessages(QWidget* Window);

// The top-level window of this program with the class name (its class, as
// QObject::metaObject()->className() gives it) and title; by class alone when Title is
// empty, by title alone when ClassName is empty. nullptr when both are empty or none
// matches. The keyword "desktop" (the desktop's icon list) has no window here: nullptr.
QWidget* fnFindWindowByName(const QString& ClassName, const QString& Title);

// Value unchanged when TargetDpi equals SourceDpi, else Value x TargetDpi / SourceDpi
// truncated toward zero. SourceDpi 0 stands for the screen's pixels per inch. A result
// beyond the integer range raises rtl::OverflowError, a source of 0 pixels per inch
// rtl::InvalidOpError.
int fnScaleDpi(int Value, int TargetDpi, int SourceDpi);

// With F the doubled height of a window's sizing frame: Size unchanged when F is 8 or less
// than 7, else Size - (F - 8) for Mode 0 and Size - 2 x (F - 8) for Mode 1 (other modes:
// unchanged). The window manager draws the frames here, so the program's F is 8 and the
// two-argument form gives Size back; the three-argument form takes F.
int fnAdjustFrameSize(int Size, int Mode);
int fnAdjustFrameSize(int Size, int Mode, int FrameSize);

// The width in pixels of Text in Font, times Factor, truncated.
int fnGetTextWidth(const QString& Text, const QFont& Font, double Factor);

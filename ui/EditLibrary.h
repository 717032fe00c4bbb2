#pragma once

#include "common/SmallSet.h"

#include <QString>

// Small pieces that the formatted edit and the date edit share.

// Why an edit wants the focus to move on, reported to its owner instead of moving (or
// as well as moving): the field is full, Tab or Down was pressed, or the owner is to act
// as on Enter.
enum TAutoNextCtl { acMaxLength, acTabKey, acDownKey, acSendEnter };
using TAutoNextCtls = rtl::SmallSet<TAutoNextCtl, 8>;

// The bytes of `Text` in the system's ANSI code page (code page 932).
int fnAnsiLength(const QString& Text);

// `AValue` cut (toward minus infinity, never rounded) to `ADecimals` decimals; a value
// within 0.000001 below a step counts as that step.
long double fnCutDecimals(int ADecimals, long double AValue);

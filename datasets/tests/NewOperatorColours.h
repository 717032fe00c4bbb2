#pragma once
// The screen colours of an operator who has set none, for the pictures of the dialogs.

#include "common/ConstantTables.h"
#include "common/SystemDef.h"

inline void useNewOperatorColours()
{
    SystemDef.ColHeaderColor = DefColHeaderColor;
    SystemDef.ColHeaderGradColor1 = DefGradColor1;
    SystemDef.ColHeaderGradColor2 = DefGradColor2;
    SystemDef.ClientColor = DefClientColor;
    SystemDef.ClientColor1 = DefClientColor1;
    SystemDef.ClientColor2 = DefClientColor2;
    SystemDef.ActiveColor = DefActiveColor;
}

#pragma once

// The screen's cursor as the system's screens use it: one value for the whole
// application, the hour-glass while work runs and the default otherwise (not a stack of
// overrides: setting the default drops every hour-glass that is set).
void SetScreenCursorWait();
void SetScreenCursorDefault();
bool ScreenCursorIsWait();

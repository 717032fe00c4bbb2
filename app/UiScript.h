#pragma once

// Scripted runs of the real program, for the end-to-end tests: when the environment
// variable VELMAR_UI_SCRIPT or VELMAR_UI_LOG is set, no message box is shown; every
// message is written to the log file (VELMAR_UI_LOG) as one line
//   message <kind> <text>          kind: information, warning, error, confirmation, custom
// (line breaks of the text written as \r and \n), and answered by the script.
//
// The script (VELMAR_UI_SCRIPT) is a text file of steps, one per line, done in order
// ("#" begins a comment line):
//   answer <code>                       answers the next message with a button code
//                                       (platform::MessageButton); a message that finds no
//                                       answer step next gets its default button
//   fill <window> <widget> [<text>]     sets the text of an edit or a combo box
//   check <window> <widget>             checks a radio button or check box
//   click <window> <widget>             clicks a button
//   close <window>                      closes a window
//   fail <window> <text>                raises an error with the text that no handler
//                                       catches (while the window shows)
// <window> is the object name of a shown top-level window (a dialog waits until it is
// shown), <widget> the object name of one of its widgets. Each step done is logged as
// "done <step>", each window when it first shows as "window <name>".
//
// Nothing happens when neither variable is set.
void installUiScriptFromEnvironment();

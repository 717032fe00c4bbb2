#pragma once
// The message box the data-set operations and their dialogs show their notices and
// questions in, a line of the box for each line given.

#include "common/Message2.h"

#include <QStringList>

// Up to the box's lines of ALines in the box of AKind (0 warning, 1 error, 2 information,
// 3 question; OK and Cancel for a question, Yes and No with AYesNo). With ASecondByDefault
// the second button (Cancel, No) has the focus. The modal result (platform::MbOk, MbYes, ...).
inline int fnShowOperationMessage(int AKind, const QStringList& ALines, bool AYesNo = false,
                                  bool ASecondByDefault = false)
{
    TMessage2InfoRec rec;
    pcInitMessage2Info(AKind, rec);
    if (AYesNo)
        rec.DlgButtons = TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
    if (ASecondByDefault)
        rec.DlgButtonFocusIdx = 1;
    for (int i = 0; i < ALines.size() && i < kMessage2Lines; ++i)
        rec.Caption[static_cast<std::size_t>(i)].Text = ALines[i];
    return fnShowMessage2(rec);
}

// AText in the box of AKind, a line of the box for each line of the text (lines end with a
// carriage return).
inline int fnShowOperationText(int AKind, const QString& AText)
{
    return fnShowOperationMessage(AKind, AText.split(QLatin1Char('\r')));
}

#pragma once
// The hint memo of the dialogs' lower panels: made readable inside its disabled panel, and
// measured so that a dialog can give it the height its longest hint needs.
#include <QStringList>

class QPlainTextEdit;
class QRect;
class QWidget;

// A read-only memo filling a disabled panel at AGeometry in AParent (the panel keeps it
// from taking the focus or input). The memo keeps the colours of an enabled one: the
// platform would otherwise grey its text out on grey.
QPlainTextEdit* NewPanelHintMemo(QWidget* AParent, const QRect& AGeometry);

// The height AMemo needs, at its present width and font, to show each of AHints whole:
// the part after the first "|" of a hint, its lines broken at CR LF, wrapped as the memo
// wraps them.
int HintMemoHeight(const QPlainTextEdit* AMemo, const QStringList& AHints);

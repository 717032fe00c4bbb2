#pragma once
// The rounded push button of the small dialogs (OK, キャンセル, 参照 and the like), created in place.
#include <QRect>
#include <QString>

class QWidget;
class TxPlButton;

// A rounded button named AName with ACaption at AGeometry in AParent.
TxPlButton* NewRoundRectButton(QWidget* AParent, const char* AName, const QString& ACaption, const QRect& AGeometry);

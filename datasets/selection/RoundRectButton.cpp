// The rounded push button of the small dialogs.
#include "datasets/selection/RoundRectButton.h"

#include "ui/PlButton.h"

// The button is a Qt child of AParent, which deletes it; it comes back already named, placed at
// AGeometry, styled and captioned.
TxPlButton* NewRoundRectButton(QWidget* AParent, const char* AName, const QString& ACaption, const QRect& AGeometry)
{
    auto* b = new TxPlButton(AParent);
    b->setObjectName(QLatin1String(AName));
    b->setGeometry(AGeometry);
    b->SetButtonStyle(TxPlButtonStyle::bsRoundRect);
    SetButtonCaption(b, ACaption);
    return b;
}

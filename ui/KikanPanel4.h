#pragma once

#include "ui/KikanPanelBase.h"

#include <QDate>

// The quarter panel: four buttons "1" to "4", or (with `BtnCnt` 2) two half-year buttons
// "上" and "下". `SetKikan` enables the quarters from the start period's to the year end's.
//
// Left and Right move between the buttons in use: Left stops at the first of them, Right
// from the last one goes back to the first.
class TxKikanPanel4 : public TxKikanPanelBase {
    Q_OBJECT
public:
    explicit TxKikanPanel4(QWidget* AParent = nullptr);

    virtual void SetKikan(const QDate& tKishu, const QDate& tKimatu, const QDate& tKaisi, int iSime);

    int BtnCnt() const { return FBTNCNT; }
    // 2 or 4; any other value is ignored.
    void SetBtnCnt(int AValue);

protected:
    void KeyStep(bool ALeft) override;
    int CountedButtons() const override { return FBTNCNT; }

private:
    int FBTNCNT = 4;
};

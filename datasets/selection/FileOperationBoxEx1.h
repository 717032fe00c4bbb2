#pragma once

#include "datasets/selection/FileOperationBox.h"

class TxRadioButton;

// The file-operation dialog with two choices: choose a place (btnSelect1, the default),
// or run from the default place (btnSelect2). With the second choice OK closes with modal
// result 1 and CheckedBtn 2, and ResultFilePath is left as it was.
class TFileOperationBoxEx1 : public TFileOperationBox {
    Q_OBJECT
public:
    explicit TFileOperationBoxEx1(QWidget* AOwner = nullptr);
    ~TFileOperationBoxEx1() override;

    void SetBtnCaption1(const QString& AValue);
    void SetBtnCaption2(const QString& AValue);
    // 1 or 2: checks that button; after OK the choice.
    int CheckedBtn() const { return FCheckedBtn; }
    void SetCheckedBtn(int AValue);
    void SetPrepare(bool AValue) override;

    TxRadioButton* btnSelect1 = nullptr;
    TxRadioButton* btnSelect2 = nullptr;

private:
    void btnSelect1Click();
    void OKButtonClick() override;

    int FCheckedBtn = 1;
    bool FPrepared = false;
};

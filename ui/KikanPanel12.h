#pragma once

#include "ui/KikanPanelBase.h"

#include <QDate>

#include <array>

// The twelve-month panel: one button per month of the accounting year (no closing
// periods). Its selection is always kept in order and within the year.
class TxKikanPanel12 : public TxKikanPanelBase {
    Q_OBJECT
public:
    explicit TxKikanPanel12(QWidget* AParent = nullptr);

    virtual void SetKikan(const QDate& tKishu, const QDate& tKimatu, const QDate& tKaisi, int iSime);

    // Both go through NormalizeRange: each value kept within 0..the last month, the
    // smaller one the start.
    void SetStno(int AValue) override;
    void SetEdno(int AValue) override;
    // The sixteen-period slots of the first and last selected months.
    int StMonNo() const;
    int EdMonNo() const;
    int LastNo() const { return FLASTPANELNO; }
    int Num(int AIndex) const { return FNUM.at(static_cast<std::size_t>(AIndex)); }

    using TxKikanPanelBase::KakuteiBackColor;
    using TxKikanPanelBase::KakuteiFontColor;
    using TxKikanPanelBase::KakuteiMNo;
    using TxKikanPanelBase::KakuteiMode;
    using TxKikanPanelBase::SetKakuteiBackColor;
    using TxKikanPanelBase::SetKakuteiFontColor;
    using TxKikanPanelBase::SetKakuteiMNo;
    using TxKikanPanelBase::SetKakuteiMode;

private:
    void NormalizeRange(int AStart, int AEnd);

    std::array<int, 12> FNUM{};
    int FLASTPANELNO = 11;
};

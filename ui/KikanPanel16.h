#pragma once

#include "ui/KikanPanelBase.h"

#include <QDate>

#include <array>

// The sixteen-period panel: one button per period of the accounting year, three month
// buttons and a closing-period button per quarter; the month buttons show the month,
// the quarter-closing buttons "・" and the year-end closing period "決". `SetKikan` lays
// the data set's year out; a year shorter than twelve months leaves the buttons after it
// blank and disabled, and the buttons before the start period disabled.
class TxKikanPanel16 : public TxKikanPanelBase {
    Q_OBJECT
public:
    explicit TxKikanPanel16(QWidget* AParent = nullptr);

    // Lays out the year from `tKishu` to `tKimatu` with the selection starting at the
    // period of `tKaisi`; `iSime` is the closing day (1..28, 99 month end).
    virtual void SetKikan(const QDate& tKishu, const QDate& tKimatu, const QDate& tKaisi, int iSime);

    void SetEdno(int AValue) override; // at most LastNo
    bool Kessan() const { return FKessan; }
    void SetKessan(bool AValue);
    // The sixteen-period slots (0-based) of the first and last selected buttons.
    int StMonthNo() const;
    int EdMonthNo() const;
    int LastNo() const { return FLASTPANELNO; }
    // The period slot of a button (-1 after the year).
    int Num(int AIndex) const { return FNUM.at(static_cast<std::size_t>(AIndex)); }

    using TxKikanPanelBase::KakuteiBackColor;
    using TxKikanPanelBase::KakuteiFontColor;
    using TxKikanPanelBase::KakuteiMNo;
    using TxKikanPanelBase::KakuteiMode;
    using TxKikanPanelBase::SetKakuteiBackColor;
    using TxKikanPanelBase::SetKakuteiFontColor;
    using TxKikanPanelBase::SetKakuteiMNo;
    using TxKikanPanelBase::SetKakuteiMode;

    QDate Kishu() const { return FKishu; }
    QDate Kimatu() const { return FKimatu; }
    QDate Kaisi() const { return FKaisi; }
    int Sime() const { return FSime; }

private:
    std::array<int, 16> FNUM{};
    int FLASTPANELNO = 16;
    bool FKessan = true;
    QDate FKishu;
    QDate FKimatu;
    QDate FKaisi;
    int FSime = 99;
};

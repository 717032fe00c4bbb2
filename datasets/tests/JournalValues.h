#pragma once

// The process values of the journal tests' data set, shared by their fixture and the child
// programs that the kill tests start: the operator, the company, the year from 2024-04-01
// to 2025-03-31 closing at the month's end, listed branches, and a data version with its
// rate tables and the tax master as the data set holds it.

#include "common/AccInf.h"
#include "common/ConsumptionTax.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"

#include <QDate>
#include <QString>

// The data version and what follows from it: the rate tables and the tax master (read by
// the rules without a data module).
inline void setJournalDataVersion(int major, int minor, int rev)
{
    AccInf.DataVerMajor = major;
    AccInf.DataVerMinor = minor;
    AccInf.DataVerRev = rev;
    pcSetZeirituTable(QDate());
    TaxKbnList.clear();
    const struct {
        int code, uh;
        const char16_t* name;
    } rows[] = {{110, 1, u"課税売上"},
                {510, 2, u"課税仕入"},
                {551, 2, u"特定課税仕入"},
                {810, 0, u"不課税"},
                {910, 0, u"対象外"}};
    for (const auto& r : rows) {
        TTaxKbnRec rec;
        rec.TCODE = r.code;
        rec.TNAME = QString::fromUtf16(r.name);
        rec.KariukeKaribaraiKbn = r.uh;
        rec.ClassKbn = fnTaxClassKbn(r.code);
        TaxKbnList.append(rec);
    }
}

// Every value reset, then those of the data set (data version 12.0.0).
inline void setJournalProcessValues()
{
    resetProcessValues();
    resetSystemDef();
    resetAccInf();
    resetConsumptionTax();
    SystemDef.OPCODE = 10003;
    SystemDef.DataSeigenNasi = 1;
    SystemDef.PCNAME = QStringLiteral("PC01");
    AccInf.SHOUGOU = QStringLiteral(u"株式会社テスト");
    AccInf.KISHU = QDate(2024, 4, 1);
    AccInf.KAISI = QDate(2024, 4, 1);
    AccInf.KIMATU = QDate(2025, 3, 31);
    AccInf.SIME = 99;
    setJournalDataVersion(12, 0, 0);
}

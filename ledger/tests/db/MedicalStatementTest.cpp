// The hand-worked medical ledger (MedicalLedger.h) read through the real procedures for the
// whole corporation and turned into statement figures by the medical period calculation.
// Every figure below is worked out by hand from the ledger's rows and the total lines of
// MedicalLedger::addStatementLines:
//
//   row  code  line                           collects
//   10   1900  current assets                 K111, K131
//   11   1990  assets (rows 5 + 9 + 10)       -
//   18   3460  (set by the reading)           K311
//   24   3900  liabilities and net assets     -
//   26   4300  medical revenue                K410
//   32   4800  (set by the reading)           -
//   39   6780  (set by the reading)           K610
//   42   6950  medical profit (sign-worded)   -
//   48   9280  profit of the year (sign-worded)
//
// Whole corporation, including tax:
//   K111 DAC 1  opening 1879  p1 +400 p2 -100 p3 +40 p5 +200        closing 2419
//   K131 DAC 1  opening 2700  p1 +1100 p2 +440                       closing 4240
//   K311 DAC 3  opening 5000
//   K410 DAC 3  P  credits p1 1430, p2 500, p4 90                    closing 2020
//   K610 DAC 1  P  debits p1 440, p6 11                              closing 451

#include "MedicalLedger.h"

#include "common/AccInf.h"
#include "ledger/medical/BalanceSheetCalcuMedical.h"

namespace {

Currency figure(double n) { return Currency::fromDouble(n); }

class MedicalStatementTest : public MedicalLedger {
protected:
    void SetUp() override
    {
        MedicalLedger::SetUp();
        if (HasFatalFailure())
            return;
        addStatementLines();
        AccInf.KISHU = QDate(2024, 4, 1);
        AccInf.KIMATU = QDate(2025, 3, 31);
        AccInf.SIME = 99;
        AccInf.ZENKIKURIKOSI = QStringLiteral("K999"); // not in the ledger: row 0 takes the restatement
    }

    int row(const char* kcode)
    {
        for (int i = MEDICAL_FIRST_ACCOUNT_ROW; i <= rows.high(); ++i)
            if (rows[i].KAMOKU.KCODE == QLatin1String(kcode))
                return i;
        ADD_FAILURE() << kcode << " not read";
        return 0;
    }
    void expectWork(int i, double w1, double w2, double w3, double w4, double w5, const char* what)
    {
        const TBALANCE& r = rows[i];
        SCOPED_TRACE(testing::Message() << what << " row " << i);
        EXPECT_EQ(r.WNUM1, figure(w1));
        EXPECT_EQ(r.WNUM2, figure(w2));
        EXPECT_EQ(r.WNUM3, figure(w3));
        EXPECT_EQ(r.WNUM4, figure(w4));
        EXPECT_EQ(r.WNUM5, figure(w5));
    }
};

TEST_F(MedicalStatementTest, TheYear)
{
    pcReadSisanhyoMedical(rows, keys, QString(), QString(), 0, 0, 0, 2, 0, 0);
    pcBalanceSheet_CalcuMedical(rows, 0, 0, 1, 16, 0);

    // Ratios: K111 2419 / 6659 = 36.33 %; K131 4240 / 6659 = 63.67 %; K311 5000 / 6659 =
    // 75.09 %; K410 2020 / 2020; K610 451 / 2020 = 22.33 %.
    expectWork(row("K111"), 1879, 640, 100, 2419, 36.3, "K111");
    expectWork(row("K131"), 2700, 1540, 0, 4240, 63.7, "K131");
    expectWork(row("K311"), 5000, 0, 0, 5000, 75.1, "K311");
    expectWork(row("K410"), 0, 0, 2020, 2020, 100.0, "K410");
    expectWork(row("K610"), 0, 451, 0, 451, 22.3, "K610");

    expectWork(10, 4579, 2180, 100, 6659, 100.0, "current assets");
    expectWork(11, 4579, 2180, 100, 6659, 0, "assets"); // code 1990 lies in no ratio section
    expectWork(18, 5000, 0, 0, 5000, 75.1, "3460");
    // Row 19 takes what the balance sheet leaves over: 6659 - 5000, 4579 - 5000 brought forward.
    expectWork(19, -421, 0, 2080, 1659, 0, "19");
    expectWork(24, 4579, 0, 2080, 6659, 100.0, "liabilities and net assets");
    expectWork(32, 0, 0, 2020, 2020, 100.0, "business total");
    expectWork(41, 0, 451, 0, 451, 0, "41");
    expectWork(42, 0, 0, 1569, 1569, 77.7, "medical profit"); // 1569 / 2020 = 77.67 %
    expectWork(48, 0, 0, 1569, 1569, 77.7, "profit of the year");
    EXPECT_EQ(rows[10].WCNT, 2);
    EXPECT_EQ(rows[18].WCNT, 1);
    EXPECT_EQ(rows[39].WCNT, 1);
    // The whole corporation's wording: "医業" reads "事業".
    EXPECT_EQ(rows[42].KAMOKU.KNAME, QStringLiteral(u"事業利益"));
    EXPECT_EQ(rows[48].KAMOKU.KNAME, QStringLiteral(u"当期純利益"));
    EXPECT_EQ(rows[10].KAMOKU.KNAME, QStringLiteral(u"流動資産合計"));
}

TEST_F(MedicalStatementTest, TheSecondQuarter)
{
    pcReadSisanhyoMedical(rows, keys, QString(), QString(), 0, 0, 0, 2, 0, 0);
    pcBalanceSheet_CalcuMedical(rows, 0, 2, 1, 16, 0); // periods 5 to 8

    // Brought forward to period 5: K111 1879 + 400 - 100 + 40, K131 2700 + 1540; profit and
    // loss restarts, and the balance sheet's remainder (6459 - 5000) goes to row 0, the data
    // set having no carried-forward account.
    expectWork(row("K111"), 2219, 200, 0, 2419, 36.3, "K111");
    expectWork(row("K131"), 4240, 0, 0, 4240, 63.7, "K131");
    expectWork(row("K410"), 0, 0, 0, 0, 0, "K410");
    expectWork(row("K610"), 0, 11, 0, 11, 0, "K610"); // the business total is 0: no ratio
    EXPECT_EQ(rows[0].WNUM1, figure(1459));
    expectWork(19, 1459, 0, 200, 1659, 0, "19"); // a line without a code has no ratio
    expectWork(42, 0, 0, -11, -11, 0, "medical loss");
    expectWork(48, 0, 0, -11, -11, 0, "loss of the year");
    EXPECT_EQ(rows[42].KAMOKU.KNAME, QStringLiteral(u"事業損失"));
    EXPECT_EQ(rows[48].KAMOKU.KNAME, QStringLiteral(u"当期純損失"));
}

} // namespace

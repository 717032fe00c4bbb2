// The accounting-data loader over the engine that the program's start-up installs, on the
// hand-worked general and medical ledgers of the ledger's tests: each reading gives, row for
// row, what the engine's operations give when called directly with the arguments the loader
// passes, its period range follows the loader's rules, and the figures are those worked out
// by hand from the ledgers.

#include "ledger/tests/db/HandLedger.h"
#include "ledger/tests/db/MedicalLedger.h"

#include "app/core/AccDataLoader.h"
#include "common/AccInf.h"
#include "ledger/BalanceEngineOperations.h"
#include "ledger/BalanceEngineSetup.h"

#include <functional>

namespace {

Currency whole(std::int64_t n) { return Currency::fromUnits(n); }

// The loader on the open data set's database, reading through the installed engine.
class ReadingLoader : public TZaimuDataLoad {
public:
    ReadingLoader() : TZaimuDataLoad(DM->IBDatabaseDAT) {}
    const TBalanceRecArray& rows() const { return FBalanceRec; }
    const TQSortArray& keys() const { return FBalanceSortRec; }
};

struct Reading {
    TBalanceRecArray rows;
    TQSortArray keys;
};

// The engine's operations called directly on arrays sized as the loader sizes them.
Reading direct(const std::function<void(TBalanceRecArray&, TQSortArray&)>& operations)
{
    Reading r;
    r.rows.setLength(fnBalanceRecMax());
    r.keys.setLength(fnBalanceRecMax());
    operations(r.rows, r.keys);
    return r;
}

// The differences between the loader's rows and keys and the direct ones, as text.
QStringList differences(const ReadingLoader& l, const Reading& d)
{
    QStringList out;
    if (l.rows().length() != d.rows.length() || l.keys().length() != d.keys.length())
        return {QStringLiteral("lengths %1/%2 against %3/%4")
                    .arg(l.rows().length())
                    .arg(l.keys().length())
                    .arg(d.rows.length())
                    .arg(d.keys.length())};
    for (int i = 0; i < d.rows.length(); ++i) {
        const TBALANCE& a = l.rows()[i];
        const TBALANCE& b = d.rows[i];
        QStringList row = rowDifferences(a, b);
        const Currency work[][2] = {{a.WNUM1, b.WNUM1}, {a.WNUM2, b.WNUM2}, {a.WNUM3, b.WNUM3},
                                    {a.WNUM4, b.WNUM4}, {a.WNUM5, b.WNUM5}, {a.ZENKI, b.ZENKI}};
        for (int w = 0; w < 6; ++w)
            if (work[w][0] != work[w][1])
                row << QStringLiteral("work figure %1: %2 / %3")
                           .arg(w)
                           .arg(work[w][0].toDouble())
                           .arg(work[w][1].toDouble());
        if (a.WCNT != b.WCNT)
            row << QStringLiteral("WCNT %1 / %2").arg(a.WCNT).arg(b.WCNT);
        for (int j = 0; j < std::min(a.HOJOUTIWAKE.length(), b.HOJOUTIWAKE.length()); ++j)
            if (a.HOJOUTIWAKE[j].WNUM4 != b.HOJOUTIWAKE[j].WNUM4 || a.HOJOUTIWAKE[j].WNUM5 != b.HOJOUTIWAKE[j].WNUM5)
                row << QStringLiteral("entry %1 closing or share").arg(j);
        if (l.keys()[i].Key != d.keys[i].Key || l.keys()[i].Rec != d.keys[i].Rec)
            row << QStringLiteral("key %1/%2 against %3/%4")
                       .arg(l.keys()[i].Key)
                       .arg(l.keys()[i].Rec)
                       .arg(d.keys[i].Key)
                       .arg(d.keys[i].Rec);
        if (!row.isEmpty())
            out << QStringLiteral("row %1: ").arg(i) + row.join(QStringLiteral("; "));
    }
    return out;
}

const TBALANCE* account(const TBalanceRecArray& rows, const char* kcode)
{
    for (const TBALANCE& r : rows)
        if (r.KAMOKU.KCODE == QLatin1String(kcode))
            return &r;
    return nullptr;
}

// The brought-forward, debit, credit and closing figures of an account, as whole numbers.
QString work(const TBalanceRecArray& rows, const char* kcode)
{
    const TBALANCE* r = account(rows, kcode);
    if (!r)
        return QStringLiteral("not read");
    return QStringLiteral("%1 %2 %3 %4")
        .arg(r->WNUM1.toDouble())
        .arg(r->WNUM2.toDouble())
        .arg(r->WNUM3.toDouble())
        .arg(r->WNUM4.toDouble());
}

// A case of the loader: its period fields before, what they are after, and the figures of
// two accounts.
struct Case {
    bool financialStatements;
    int start, end, last;
    int startAfter, endAfter, selEnd12;
    int first, lastPeriod; // the range the direct period calculation is given
    const char* first_account;
    const char* second_account;
};

template <typename Fixture>
class LoaderReadings : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (this->HasFatalFailure())
            return;
        installBalanceEngine(); // as the program starts
        installBalanceEngineSeams(&this->engine);
    }
    void TearDown() override
    {
        replaceBalanceEngineOperations(nullptr);
        Fixture::TearDown();
    }

    // Reads the case through the loader and directly, and checks both against each other and
    // the hand-worked figures.
    void check(const Case& c, const char* a1, const char* a2, int jigyo = 0)
    {
        SCOPED_TRACE(testing::Message() << (c.financialStatements ? "financial statements " : "trial balance ")
                                        << c.start << ".." << c.end << " last " << c.last);
        ReadingLoader l;
        l.setStartMNum(c.start);
        l.setEndMNum(c.end);
        l.setLastMNum(c.last);
        l.setJigyoKbn(jigyo);
        if (c.financialStatements)
            l.ReadKessansyo();
        else
            l.ReadSisanhyo();
        EXPECT_EQ(l.StartMNum(), c.startAfter);
        EXPECT_EQ(l.EndMNum(), c.endAfter);
        EXPECT_EQ(l.SelEndNum12(), c.selEnd12);

        const Reading d = direct([&](TBalanceRecArray& rows, TQSortArray& keys) {
            if (c.financialStatements) {
                pcReadKessanSisanhyo(rows, keys, 1, 0, jigyo, 0);
                pcCalcPeriods(rows, 0, 7, c.first, c.lastPeriod, jigyo);
            } else {
                const QString blank = QStringLiteral(" ");
                pcReadSisanhyo(rows, keys, blank, blank, 0, 0, 0, 2, 0, jigyo, 0);
                pcCalcPeriods(rows, 0, 0, c.first, c.lastPeriod, jigyo);
            }
        });
        const QStringList diff = differences(l, d);
        EXPECT_TRUE(diff.isEmpty()) << diff.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(work(l.rows(), c.first_account), QLatin1String(a1));
        EXPECT_EQ(work(l.rows(), c.second_account), QLatin1String(a2));
    }

    // With notes offsetting the trial balance reads balances and budgets instead, and computes
    // no statement periods; a short year read to its end moves to the closing period.
    void checkBalances(const char* kcode, std::int64_t opening, std::int64_t closing)
    {
        ReadingLoader l;
        l.setTegataSosaiKbn(1);
        l.setEndMNum(11);
        l.setLastMNum(11);
        l.ReadSisanhyo();
        EXPECT_EQ(l.EndMNum(), 15);
        EXPECT_EQ(l.SelEndNum12(), 9);
        const Reading d = direct([](TBalanceRecArray& rows, TQSortArray& keys) {
            const QString blank = QStringLiteral(" ");
            pcReadZandaka(rows, keys, blank, blank, 0, 0, 0, 0, 0, 1, 2, 0);
        });
        const QStringList diff = differences(l, d);
        EXPECT_TRUE(diff.isEmpty()) << diff.join(QLatin1Char('\n')).toStdString();
        const TBALANCE* r = account(l.rows(), kcode);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->KAISIZAN, whole(opening));
        EXPECT_EQ(r->TZANDAKA[16], whole(closing));
        EXPECT_EQ(r->WNUM4, Currency()) << "no statement periods";
    }
};

using GeneralLoaderReadingsTest = LoaderReadings<HandLedger>;
using MedicalLoaderReadingsTest = LoaderReadings<MedicalLedger>;

// The general ledger, whole company including tax: K111 opens at 1900 and moves +400 (p1),
// -100 (p2), +200 (p5); K131 opens at 2850 and moves +1277 (p1), +440 (p2), +10 (p3), -500
// (p16).
TEST_F(GeneralLoaderReadingsTest, ReadingsEqualTheOperationsAndFollowThePeriodRules)
{
    struct Row {
        Case c;
        const char *k111, *k131;
    } cases[] = {
        {{false, 0, 15, 15, 0, 15, 12, 1, 16, "K111", "K131"}, "1900 600 100 2400", "2850 1727 500 4077"},
        // Periods 1 to 8, to the month of June.
        {{false, 0, 7, 15, 0, 7, 6, 1, 8, "K111", "K131"}, "1900 600 100 2400", "2850 1727 0 4577"},
        // A short year read to its end: to the closing period, the month before its last.
        {{false, 0, 11, 11, 0, 15, 9, 1, 16, "K111", "K131"}, "1900 600 100 2400", "2850 1727 500 4077"},
        // From period 5: the earlier movements are brought forward.
        {{false, 4, 15, 15, 4, 15, 12, 5, 16, "K111", "K131"}, "2200 200 0 2400", "4577 0 500 4077"},
    };
    for (const Row& r : cases)
        check(r.c, r.k111, r.k131);
}

// The financial statements: one row per statement line (1110 K111; 1130 K131 and K190), read
// with the financial-statement form 10; entries start in period 4, so the loader reads from
// period 1 and the balance sheet's openings are restated from the year-0 balances (K111 900).
TEST_F(GeneralLoaderReadingsTest, FinancialStatementsEqualTheOperations)
{
    AccInf.KAISINO = 4;
    ReadingLoader l;
    l.setStartMNum(2);
    l.setEndMNum(3); // before the year end: the first half
    l.ReadKessansyo();
    EXPECT_EQ(l.StartMNum(), 0);
    EXPECT_EQ(l.EndMNum(), 7);
    const Reading d = direct([](TBalanceRecArray& rows, TQSortArray& keys) {
        pcReadKessanSisanhyo(rows, keys, 1, 0, 0, 0);
        pcCalcPeriods(rows, 0, 7, 1, 8, 0);
    });
    const QStringList diff = differences(l, d);
    EXPECT_TRUE(diff.isEmpty()) << diff.join(QLatin1Char('\n')).toStdString();
    const TBALANCE* cash = nullptr;
    for (const TBALANCE& r : l.rows())
        if (r.KAMOKU.GROUPM2 == QStringLiteral("1110") && !cash)
            cash = &r;
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->WNUM1, whole(900));
    EXPECT_EQ(cash->WNUM2, whole(600));
    EXPECT_EQ(cash->WNUM3, whole(100));
    EXPECT_EQ(cash->WNUM4, whole(2400));
}

// The medical ledger, whole corporation including tax: K111 opens at 1879 and moves +400
// (p1), -100 (p2), +40 (p3), +200 (p5); K610 moves 440 (p1) and 11 (p6). The statement lines of
// addStatementLines name the profit lines by their sign.
TEST_F(MedicalLoaderReadingsTest, ReadingsEqualTheOperationsAndFollowThePeriodRules)
{
    addStatementLines();
    struct Row {
        Case c;
        const char *k111, *k610;
    } cases[] = {
        {{false, 0, 15, 15, 0, 15, 12, 1, 16, "K111", "K610"}, "1879 640 100 2419", "0 451 0 451"},
        {{false, 0, 3, 15, 0, 3, 3, 1, 4, "K111", "K610"}, "1879 440 100 2219", "0 440 0 440"},
        {{false, 0, 11, 11, 0, 15, 9, 1, 16, "K111", "K610"}, "1879 640 100 2419", "0 451 0 451"},
        {{false, 5, 15, 15, 5, 15, 12, 6, 16, "K111", "K610"}, "2419 0 0 2419", "440 11 0 451"},
    };
    for (const Row& r : cases)
        check(r.c, r.k111, r.k610);
}

TEST_F(MedicalLoaderReadingsTest, FinancialStatementsEqualTheOperations)
{
    addStatementLines();
    AccInf.KISHU = QDate(2024, 4, 1);
    AccInf.KIMATU = QDate(2025, 3, 31);
    AccInf.SIME = 99;
    for (int end : {3, 15}) {
        SCOPED_TRACE(end);
        ReadingLoader l;
        l.setStartMNum(1);
        l.setEndMNum(end);
        l.ReadKessansyo();
        const int last = end == 15 ? 16 : 8;
        EXPECT_EQ(l.StartMNum(), 0); // entries start in period 4
        const Reading d = direct([&](TBalanceRecArray& rows, TQSortArray& keys) {
            pcReadKessanSisanhyo(rows, keys, 1, 0, 0, 0);
            pcCalcPeriods(rows, 0, 7, 1, last, 0);
        });
        const QStringList diff = differences(l, d);
        EXPECT_TRUE(diff.isEmpty()) << diff.join(QLatin1Char('\n')).toStdString();
        // Revenue 2020 less costs 451: both fall before period 8, and profit and loss is not
        // restarted, the entries starting in period 4.
        EXPECT_EQ(l.rows()[48].WNUM4, whole(1569)) << "profit of the year";
    }
}

TEST_F(GeneralLoaderReadingsTest, BalancesEqualTheOperation) { checkBalances("K111", 1900, 2400); }

TEST_F(MedicalLoaderReadingsTest, BalancesEqualTheOperation) { checkBalances("K111", 1879, 2419); }

} // namespace

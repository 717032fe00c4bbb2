// The engine's four operations over spy variants: each reaches exactly one variant, chosen by
// the data set's kind, with the arguments that variant takes.

#include "ledger/BalanceEngineOperations.h"

#include "common/AccInf.h"
#include "common/RtlErrors.h"
#include "data/BalanceEngineSeams.h"
#include "ledger/BalanceEngineSetup.h"
#include "ledger/shared/LedgerError.h"

#include <QStringList>

#include <climits>

#include <gtest/gtest.h>

namespace {

// Joins the logged arguments with commas, so {"S", "B", "1"} logs as "S,B,1", and an empty QString
// leaves an empty slot, as in ",,1".
QString joinedArgs(std::initializer_list<QString> parts) { return QStringList(parts).join(QLatin1Char(',')); }
// Writes an int argument in decimal for the log; INT_MAX / 10 * 10 logs as 2147483640.
QString num(int v) { return QString::number(v); }

// Spies that log "Name[rows/keys](arguments)".
TBalanceEngineVariants spies(QStringList& log)
{
    // Each lambda captures log by reference, so the returned variants can only be called while
    // that list lives.
    TBalanceEngineVariants v;
    // The bracketed pair is the length of the row array and of the key array the variant received.
    // The fixture sets them to 3 and 4, so a swapped or replaced array would change the logged
    // text.
    v.ReadZandakaMedical = [&log](TBalanceRecArray& r, TQSortArray& k, const QString& s, const QString& b, int zei,
                                  int bt, int layout, int haifu, int jigyo, int yousiki, int zenki) {
        log << QStringLiteral("ZandakaMedical[%1/%2](%3)")
                   .arg(r.length())
                   .arg(k.length())
                   .arg(joinedArgs(
                       {s, b, num(zei), num(bt), num(layout), num(haifu), num(jigyo), num(yousiki), num(zenki)}));
    };
    // The general reading takes two scalars fewer than the medical one and has no
    // business-division argument.
    v.ReadZandakaGeneral = [&log](TBalanceRecArray& r, TQSortArray& k, const QString& s, const QString& b, int zei,
                                  int bt, int layout, int haifu, int kurikosi) {
        log << QStringLiteral("ZandakaGeneral[%1/%2](%3)")
                   .arg(r.length())
                   .arg(k.length())
                   .arg(joinedArgs({s, b, num(zei), num(bt), num(layout), num(haifu), num(kurikosi)}));
    };
    v.ReadSisanhyoMedical = [&log](TBalanceRecArray& r, TQSortArray& k, const QString& s, const QString& b, int zei,
                                   int bt, int layout, int yousiki, int haifu, int jigyo) {
        log << QStringLiteral("SisanhyoMedical[%1/%2](%3)")
                   .arg(r.length())
                   .arg(k.length())
                   .arg(joinedArgs({s, b, num(zei), num(bt), num(layout), num(yousiki), num(haifu), num(jigyo)}));
    };
    v.ReadSisanhyoGeneral = [&log](TBalanceRecArray& r, TQSortArray& k, const QString& s, const QString& b, int zei,
                                   int bt, int layout, int yousiki, int haifu, int zenki) {
        log << QStringLiteral("SisanhyoGeneral[%1/%2](%3)")
                   .arg(r.length())
                   .arg(k.length())
                   .arg(joinedArgs({s, b, num(zei), num(bt), num(layout), num(yousiki), num(haifu), num(zenki)}));
    };
    // The calculation variants receive the rows but no key array, so their tag carries a single
    // length.
    v.CalcuMedical = [&log](TBalanceRecArray& r, int syuukei, int kikan, int first, int last, int jigyo) {
        log << QStringLiteral("CalcuMedical[%1](%2)")
                   .arg(r.length())
                   .arg(joinedArgs({num(syuukei), num(kikan), num(first), num(last), num(jigyo)}));
    };
    v.CalcuGeneral = [&log](TBalanceRecArray& r, int syuukei, int kikan, int first, int last) {
        log << QStringLiteral("CalcuGeneral[%1](%2)")
                   .arg(r.length())
                   .arg(joinedArgs({num(syuukei), num(kikan), num(first), num(last)}));
    };
    return v;
}

class BalanceEngineOperationsTest : public ::testing::Test {
protected:
    // resetAccInf clears the data-set kind that other tests may have left in the global AccInf,
    // which the engine consults at each call.
    void SetUp() override
    {
        resetAccInf();
        rows.setLength(3);
        keys.setLength(4);
    }
    void TearDown() override { resetAccInf(); }

    QStringList log;
    // Members are built in declaration order, so log already exists when spies captures it, and
    // the engine keeps those spies for the whole test.
    TBalanceEngine engine{spies(log)};
    TBalanceRecArray rows;
    TQSortArray keys;
};

TEST_F(BalanceEngineOperationsTest, EachOperationReachesOneVariantWithItsArguments)
{
    // Each kind lists the log lines expected from the same four calls, in call order. Kind 7
    // dispatches like kind 0, and of the kinds tried only kind 1 reaches the medical variants.
    struct Case {
        int kind;
        QStringList calls;
    } cases[] = {
        {0,
         {"ZandakaGeneral[3/4](S,B,1,2,3,4,6)", "SisanhyoGeneral[3/4](S,B,1,2,3,4,5,7)",
          "SisanhyoGeneral[3/4](dummy,dummy,1,30,4,1,0,7)", "CalcuGeneral[3](1,2,3,4)"}},
        {1,
         {"ZandakaMedical[3/4](S,B,1,2,3,4,5,7,8)", "SisanhyoMedical[3/4](S,B,1,2,3,4,5,6)",
          "SisanhyoMedical[3/4](,,1,0,3,1,0,6)", "CalcuMedical[3](1,2,3,4,5)"}},
        {7,
         {"ZandakaGeneral[3/4](S,B,1,2,3,4,6)", "SisanhyoGeneral[3/4](S,B,1,2,3,4,5,7)",
          "SisanhyoGeneral[3/4](dummy,dummy,1,30,4,1,0,7)", "CalcuGeneral[3](1,2,3,4)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The kind is set as a plain int cast to the enum, so it is read at each call without
        // rebuilding the engine.
        AccInf.ZaimuDataType = static_cast<TBrZaimuDataType>(c.kind);
        // Clearing per case makes the comparison cover only this kind's four calls.
        log.clear();
        // With the scalars 1 to 8, the general variant keeps 1 to 4 and 6. The medical variant
        // keeps 1 to 5, 7 and 8.
        engine.pcReadZandaka(rows, keys, QStringLiteral("S"), QStringLiteral("B"), 1, 2, 3, 4, 5, 6, 7, 8);
        // Here the general variant keeps 1 to 5 and 7, while the medical variant keeps 1 to 6 and
        // drops 7.
        engine.pcReadSisanhyo(rows, keys, QStringLiteral("S"), QStringLiteral("B"), 1, 2, 3, 4, 5, 6, 7);
        // Form 3 of the financial statements, tax kind 1, business division 6, carry-forward tax 7.
        engine.pcReadKessanSisanhyo(rows, keys, 3, 1, 6, 7);
        // The general calculation drops the fifth argument, and the medical one receives all five.
        engine.pcCalcPeriods(rows, 1, 2, 3, 4, 5);
        // In the year-end reading, form 3 appears as 30 in the general variant's fourth slot and
        // not at all in the medical one. The medical variant gets empty strings where the general
        // one gets "dummy".
        EXPECT_EQ(log, c.calls);
        // The row count follows the same kind: 700 for kind 1, 500 for kinds 0 and 7.
        EXPECT_EQ(engine.fnBalanceRecMax(), c.kind == 1 ? 700 : 500);
    }
}

TEST_F(BalanceEngineOperationsTest, AFormWhoseBalanceTypeOverflowsReadsNothing)
{
    // Under the kind left by resetAccInf the form is multiplied by 10. INT_MAX / 10 + 1 gives
    // 2147483650 and INT_MIN / 10 - 1 gives -2147483650, both outside int, so the call throws
    // before any variant is logged.
    for (int form : {INT_MAX / 10 + 1, INT_MIN / 10 - 1, INT_MAX}) {
        SCOPED_TRACE(form);
        EXPECT_THROW(engine.pcReadKessanSisanhyo(rows, keys, form, 0, 0, 0), rtl::OverflowError);
    }
    EXPECT_TRUE(log.isEmpty());
    // The largest forms that fit still read; the medical variant does not use the form.
    engine.pcReadKessanSisanhyo(rows, keys, INT_MAX / 10, 0, 0, 0);
    // From here calls dispatch to the medical variant, as the second expected line shows, so
    // INT_MAX passes.
    AccInf.ZaimuDataType = brztDunholt;
    engine.pcReadKessanSisanhyo(rows, keys, INT_MAX, 0, 0, 0);
    // INT_MAX / 10 is 214748364, and ten times that, 2147483640, still fits in an int.
    EXPECT_EQ(log, (QStringList{QStringLiteral("SisanhyoGeneral[3/4](dummy,dummy,0,%1,4,1,0,0)").arg(INT_MAX / 10 * 10),
                                QStringLiteral("SisanhyoMedical[3/4](,,0,0,3,1,0,0)")}));
}

TEST_F(BalanceEngineOperationsTest, AVariantsErrorPassesThrough)
{
    // Starts from the logging spies and replaces only the medical year-end reading with one that
    // throws.
    TBalanceEngineVariants v = spies(log);
    v.ReadSisanhyoMedical = [](TBalanceRecArray&, TQSortArray&, const QString&, const QString&, int, int, int, int, int,
                               int) { throw ELedgerError(QStringLiteral("reading"), QStringLiteral("failed")); };
    // A separate engine leaves the fixture's engine with its plain spies.
    TBalanceEngine failing(v);
    AccInf.ZaimuDataType = brztDunholt;
    // The engine lets the variant's ELedgerError reach the caller as that same type.
    EXPECT_THROW(failing.pcReadKessanSisanhyo(rows, keys, 1, 0, 0, 0), ELedgerError);
}

TEST(BalanceEngineInstallTest, StartUpInstallsTheEngineForTheReadersOfBalances)
{
    // Clearing first makes the nullptr check independent of anything earlier tests installed.
    replaceBalanceEngineOperations(nullptr);
    EXPECT_EQ(installedBalanceEngine(), nullptr);
    installBalanceEngine();
    // The dynamic_cast checks the installed object's actual type, not just that something was
    // installed.
    EXPECT_NE(dynamic_cast<TBalanceEngine*>(installedBalanceEngine()), nullptr);
    // Both global hooks are reset so that later tests start with nothing installed.
    replaceBalanceEngineOperations(nullptr);
    installBalanceEngineSeams(nullptr);
}

} // namespace

// The balance engine's operations and their dispatch to the medical or the general variant.

#include "ledger/BalanceEngineOperations.h"

#include "common/AccInf.h"
#include "common/RtlErrors.h"
#include "ledger/general/BalanceSheetCalcuGeneral.h"
#include "ledger/general/ReadSisanhyoGeneral.h"
#include "ledger/general/ReadZandakaGeneral.h"
#include "ledger/medical/BalanceSheetCalcuMedical.h"
#include "ledger/medical/ReadSisanhyoMedical.h"
#include "ledger/medical/ReadZandakaMedical.h"
#include "ledger/shared/BalanceRows.h"

#include <utility>

namespace {

// AccInf.ZaimuDataType is read on every call, so a data set opened between calls switches the
// route without rebuilding the engine.
bool medicalDataSet() { return AccInf.ZaimuDataType == brztDunholt; }

} // namespace

const TBalanceEngineVariants& engineVariants()
{
    // The function-local static is built on the first call and shared by every engine that takes
    // the default.
    static const TBalanceEngineVariants variants{
        pcReadZandakaMedical,  pcReadZandakaGeneral,        pcReadSisanhyoMedical,
        pcReadSisanhyoGeneral, pcBalanceSheet_CalcuMedical, pcBalanceSheet_Calcu,
    };
    return variants;
}

TBalanceEngine::TBalanceEngine(TBalanceEngineVariants AVariants) : m_variants(std::move(AVariants)) {}

// Forwards to the global fnBalanceRecMax. The variants are not involved.
int TBalanceEngine::fnBalanceRecMax() { return ::fnBalanceRecMax(); }

void TBalanceEngine::pcCalcPeriods(TBalanceRecArray& Rows, int SyuukeiKbn, int Kikan, int AFirst, int ALast,
                                   int JigyoKbn)
{
    // Only the medical routine takes JigyoKbn.
    if (medicalDataSet())
        m_variants.CalcuMedical(Rows, SyuukeiKbn, Kikan, AFirst, ALast, JigyoKbn);
    else
        m_variants.CalcuGeneral(Rows, SyuukeiKbn, Kikan, AFirst, ALast);
}

void TBalanceEngine::pcReadKessanSisanhyo(TBalanceRecArray& Rows, TQSortArray& SortKeys, int KessanType, int ZeiKbn,
                                          int JigyoKbn, int ZenkiZeiAtukai)
{
    // The medical route ignores KessanType and ZenkiZeiAtukai. It reads with empty codes, balance
    // type 0, layout 3 and YousikiKbn 1 through this engine's own pcReadSisanhyo, which checks the
    // data type again.
    if (medicalDataSet()) {
        pcReadSisanhyo(Rows, SortKeys, QString(), QString(), ZeiKbn, 0, 3, 1, 0, JigyoKbn, 0);
        return;
    }
    int balanceType = 0;
    // For example, KessanType 3 gives balance type 30. A value whose product does not fit an int
    // stops the call before any reading starts.
    if (__builtin_mul_overflow(KessanType, 10, &balanceType))
        throw rtl::OverflowError(QStringLiteral(u"決算書の様式%1が範囲外です。").arg(KessanType));
    const QString dummy = QStringLiteral("dummy");
    // The general route reads with the codes "dummy", layout 4 and YousikiKbn 1, and passes
    // ZenkiZeiAtukai through.
    pcReadSisanhyo(Rows, SortKeys, dummy, dummy, ZeiKbn, balanceType, 4, 1, 0, JigyoKbn, ZenkiZeiAtukai);
}

void TBalanceEngine::pcReadSisanhyo(TBalanceRecArray& Rows, TQSortArray& SortKeys, const QString& SCODE,
                                    const QString& BCODE, int ZeiKbn, int BalanceType, int LayoutKbn, int YousikiKbn,
                                    int BumonHaifu, int JigyoKbn, int ZenkiZeiAtukai)
{
    // The medical routine drops ZenkiZeiAtukai, and the general one drops JigyoKbn.
    if (medicalDataSet())
        m_variants.ReadSisanhyoMedical(Rows, SortKeys, SCODE, BCODE, ZeiKbn, BalanceType, LayoutKbn, YousikiKbn,
                                       BumonHaifu, JigyoKbn);
    else
        m_variants.ReadSisanhyoGeneral(Rows, SortKeys, SCODE, BCODE, ZeiKbn, BalanceType, LayoutKbn, YousikiKbn,
                                       BumonHaifu, ZenkiZeiAtukai);
}

void TBalanceEngine::pcReadZandaka(TBalanceRecArray& Rows, TQSortArray& SortKeys, const QString& SCODE,
                                   const QString& BCODE, int ZeiKbn, int BalanceType, int LayoutKbn, int BumonHaifu,
                                   int JigyoKbn, int KurikosiMode, int YousikiKbn, int ZenkiZeiAtukai)
{
    // The medical routine drops KurikosiMode. The general one drops JigyoKbn, YousikiKbn and
    // ZenkiZeiAtukai.
    if (medicalDataSet())
        m_variants.ReadZandakaMedical(Rows, SortKeys, SCODE, BCODE, ZeiKbn, BalanceType, LayoutKbn, BumonHaifu,
                                      JigyoKbn, YousikiKbn, ZenkiZeiAtukai);
    else
        m_variants.ReadZandakaGeneral(Rows, SortKeys, SCODE, BCODE, ZeiKbn, BalanceType, LayoutKbn, BumonHaifu,
                                      KurikosiMode);
}

namespace {

TBalanceEngine& ownEngine()
{
    // This engine with the default variants is built on first use. It is a separate object from
    // the engine that installBalanceEngine installs, so replacing the installed engine does not
    // change the free operations below.
    static TBalanceEngine engine;
    return engine;
}

} // namespace

// Each free operation forwards all of its arguments to ownEngine, in the same order.
void pcReadZandaka(TBalanceRecArray& Rows, TQSortArray& SortKeys, const QString& SCODE, const QString& BCODE,
                   int ZeiKbn, int BalanceType, int LayoutKbn, int BumonHaifu, int JigyoKbn, int KurikosiMode,
                   int YousikiKbn, int ZenkiZeiAtukai)
{
    ownEngine().pcReadZandaka(Rows, SortKeys, SCODE, BCODE, ZeiKbn, BalanceType, LayoutKbn, BumonHaifu, JigyoKbn,
                              KurikosiMode, YousikiKbn, ZenkiZeiAtukai);
}

void pcReadSisanhyo(TBalanceRecArray& Rows, TQSortArray& SortKeys, const QString& SCODE, const QString& BCODE,
                    int ZeiKbn, int BalanceType, int LayoutKbn, int YousikiKbn, int BumonHaifu, int JigyoKbn,
                    int ZenkiZeiAtukai)
{
    ownEngine().pcReadSisanhyo(Rows, SortKeys, SCODE, BCODE, ZeiKbn, BalanceType, LayoutKbn, YousikiKbn, BumonHaifu,
                               JigyoKbn, ZenkiZeiAtukai);
}

void pcReadKessanSisanhyo(TBalanceRecArray& Rows, TQSortArray& SortKeys, int KessanType, int ZeiKbn, int JigyoKbn,
                          int ZenkiZeiAtukai)
{
    ownEngine().pcReadKessanSisanhyo(Rows, SortKeys, KessanType, ZeiKbn, JigyoKbn, ZenkiZeiAtukai);
}

void pcCalcPeriods(TBalanceRecArray& Rows, int SyuukeiKbn, int Kikan, int AFirst, int ALast, int JigyoKbn)
{
    ownEngine().pcCalcPeriods(Rows, SyuukeiKbn, Kikan, AFirst, ALast, JigyoKbn);
}

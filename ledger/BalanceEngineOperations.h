#pragma once

// The four doors into the balance engine: balances and budgets, a trial balance, the trial
// balance of the financial statements and the statement figures of a period range. Each
// sends the call to the medical variant (AccInf.ZaimuDataType 1, read afresh on every call)
// or to the general variant, with the arguments that variant takes, and does nothing else:
// the variants' errors pass through.

#include "ledger/BalanceEngine.h"

#include <functional>

// The variant routines the operations reach. The engine's own are engineVariants(); tests
// hand in spies.
struct TBalanceEngineVariants {
    std::function<void(TBalanceRecArray&, TQSortArray&, const QString& SCODE, const QString& BCODE, int ZeiKbn,
                       int BalanceType, int LayoutKbn, int BumonHaifu, int JigyoKbn, int YousikiKbn,
                       int ZenkiZeiAtukai)>
        ReadZandakaMedical;
    std::function<void(TBalanceRecArray&, TQSortArray&, const QString& SCODE, const QString& BCODE, int ZeiKbn,
                       int BalanceType, int LayoutKbn, int BumonHaifu, int KurikosiMode)>
        ReadZandakaGeneral;
    std::function<void(TBalanceRecArray&, TQSortArray&, const QString& SCODE, const QString& BCODE, int ZeiKbn,
                       int BalanceType, int LayoutKbn, int YousikiKbn, int BumonHaifu, int JigyoKbn)>
        ReadSisanhyoMedical;
    std::function<void(TBalanceRecArray&, TQSortArray&, const QString& SCODE, const QString& BCODE, int ZeiKbn,
                       int BalanceType, int LayoutKbn, int YousikiKbn, int BumonHaifu, int ZenkiZeiAtukai)>
        ReadSisanhyoGeneral;
    std::function<void(TBalanceRecArray&, int SyuukeiKbn, int Kikan, int AFirst, int ALast, int JigyoKbn)> CalcuMedical;
    std::function<void(TBalanceRecArray&, int SyuukeiKbn, int Kikan, int AFirst, int ALast)> CalcuGeneral;
};

// The engine's own variants: pcReadZandakaMedical, pcReadZandakaGeneral,
// pcReadSisanhyoMedical, pcReadSisanhyoGeneral, pcBalanceSheet_CalcuMedical and
// pcBalanceSheet_Calcu.
const TBalanceEngineVariants& engineVariants();

// The engine over a set of variants (the engine's own by default).
class TBalanceEngine final : public IBalanceEngine {
public:
    explicit TBalanceEngine(TBalanceEngineVariants AVariants = engineVariants());

    int fnBalanceRecMax() override;
    void pcCalcPeriods(TBalanceRecArray& Rows, int SyuukeiKbn, int Kikan, int AFirst, int ALast, int JigyoKbn) override;
    // KessanType × 10 is the general variant's balance type; one that does not fit an
    // integer raises rtl::OverflowError before anything is read.
    void pcReadKessanSisanhyo(TBalanceRecArray& Rows, TQSortArray& SortKeys, int KessanType, int ZeiKbn, int JigyoKbn,
                              int ZenkiZeiAtukai) override;
    void pcReadSisanhyo(TBalanceRecArray& Rows, TQSortArray& SortKeys, const QString& SCODE, const QString& BCODE,
                        int ZeiKbn, int BalanceType, int LayoutKbn, int YousikiKbn, int BumonHaifu, int JigyoKbn,
                        int ZenkiZeiAtukai) override;
    void pcReadZandaka(TBalanceRecArray& Rows, TQSortArray& SortKeys, const QString& SCODE, const QString& BCODE,
                       int ZeiKbn, int BalanceType, int LayoutKbn, int BumonHaifu, int JigyoKbn, int KurikosiMode,
                       int YousikiKbn, int ZenkiZeiAtukai) override;

private:
    TBalanceEngineVariants m_variants;
};

// The operations over the engine's own variants.
void pcReadZandaka(TBalanceRecArray& Rows, TQSortArray& SortKeys, const QString& SCODE, const QString& BCODE,
                   int ZeiKbn, int BalanceType, int LayoutKbn, int BumonHaifu, int JigyoKbn, int KurikosiMode,
                   int YousikiKbn, int ZenkiZeiAtukai);
void pcReadSisanhyo(TBalanceRecArray& Rows, TQSortArray& SortKeys, const QString& SCODE, const QString& BCODE,
                    int ZeiKbn, int BalanceType, int LayoutKbn, int YousikiKbn, int BumonHaifu, int JigyoKbn,
                    int ZenkiZeiAtukai);
void pcReadKessanSisanhyo(TBalanceRecArray& Rows, TQSortArray& SortKeys, int KessanType, int ZeiKbn, int JigyoKbn,
                          int ZenkiZeiAtukai);
void pcCalcPeriods(TBalanceRecArray& Rows, int SyuukeiKbn, int Kikan, int AFirst, int ALast, int JigyoKbn);

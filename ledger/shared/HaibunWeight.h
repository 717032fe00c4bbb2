#pragma once

#include "platform/Currency.h"

#include <QString>

#include <cstdint>

// An allocation ratio as the exact decimal the balance tables give: HAIBUNnn * 0.01, the
// percentage of a period (four decimals) as a fraction, so six decimals (33.33 % is
// 0.333300). It is held in millionths; no floating step touches it.
struct THaibunRatio {
    std::int64_t Micro = 0; // millionths: 1,000,000 is 100 %

    constexpr THaibunRatio() = default;
    // The nearest millionth of a floating fraction (0.25 is 25 %); for callers that hold
    // a ratio as a number. A value that is not finite or out of range raises CurrencyOverflow.
    THaibunRatio(double AFraction);
    static constexpr THaibunRatio fromMicro(std::int64_t AMicro)
    {
        THaibunRatio r;
        r.Micro = AMicro;
        return r;
    }
    // The decimal text of a column ("0.333300", "-1", "1.5"); more than six decimals are
    // rounded half to even. A text that is not a decimal number raises rtl::ConvertError.
    static THaibunRatio fromText(const QString& AText);

    double toDouble() const { return static_cast<double>(Micro) / 1e6; }
    friend constexpr bool operator==(THaibunRatio, THaibunRatio) = default;
};

// The one weighting of the engine: the amount times the ratio, exactly, rounded to four
// decimals half to even and then truncated toward zero to whole units (33.33 % of 100 is
// 33, of -100 -33; 29 % of 100 is 29). A result that does not fit an amount raises
// CurrencyOverflow.
Currency fnHaibunWeight(Currency AAmount, THaibunRatio ARatio);

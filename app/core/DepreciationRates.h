#pragma once

// The depreciation rate tables of the fixed-asset export.

#include <array>
#include <cstdint>

// The declining-balance rate tables of the fixed-asset export: one entry per useful life
// 0 to 100 years. Rates are kept as exact integers: the straight-line, declining-balance,
// revised and older-method rates in thousandths (0.334 = 334), the guarantee rate in
// hundred-thousandths (0.02789 = 2789). Entries 0 and 1 are all zero, and the tables print
// no revised or guarantee rate for 2 years (zero here).
struct TTeirituRateRec {
    int Taiyou;     // useful life in years
    int Teigaku;    // straight-line rate (from 2007-04-01)
    int Teiritu;    // declining-balance rate
    int Kaitei;     // revised rate
    int Hosyou;     // guarantee rate, hundred-thousandths
    int OldTeigaku; // straight-line rate of the older method (to 2007-03-31)
    int OldTeiritu; // declining-balance rate of the older method
};

inline constexpr int kRateThousandths = 1000;
inline constexpr int kGuaranteeScale = 100000;

// The 250 % declining-balance method (assets acquired 2007-04-01 to 2012-03-31).
extern const std::array<TTeirituRateRec, 101> Teiritu250Rates;
// The 200 % declining-balance method (assets acquired from 2012-04-01).
extern const std::array<TTeirituRateRec, 101> Teiritu200Rates;

// The entry of a useful life; a life outside 0..100 raises a range error (rtl::RangeError).
const TTeirituRateRec& fnTeirituRate(bool rate200, int usefulLife);

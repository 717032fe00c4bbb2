#pragma once

#include <cstdint>

// Numbers, flags and colours.

// exp(exponent x ln base); 0 when base is 0. A negative base raises an InvalidOpError.
long double fnPower(long double exponent, long double base);

// x cut down to (digits - 1) decimals (digits 1: a whole number, 3: two decimals), toward
// minus infinity; a value within 0.000001 below a step counts as that step.
long double fnRoundDownDigit(std::int16_t digits, long double x);

// Sets bit n - 1 of flags for n = 1..24; other n change nothing.
void pcSetBitFlag(int& flags, int n);
// Bit (n - 1) mod 32 of flags.
bool fnIsBitFlag(int flags, int n);

// w = a x c + b (the operator level number: data kind x 1000 + job level); a result above
// 65,535 raises a RangeError.
void pcMakeLevelNo(std::uint16_t& w, std::uint16_t a, std::uint16_t b, std::uint16_t c);

// The grey of a colour ($BBGGRR): the rounded mean of red, green and blue in all three;
// black and white unchanged; a system colour (negative value) gives mid grey 0x808080.
int fnGrayColor(int color);

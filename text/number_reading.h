// SPDX-License-Identifier: MIT
// How store values are read as numbers. Both readings skip the white-space bytes
// 0x09 to 0x0D and 0x20, take one optional sign and the digits that follow, and
// saturate at the 32-bit signed limits instead of wrapping. No locale applies.
#ifndef KELO_TEXT_NUMBER_READING_H
#define KELO_TEXT_NUMBER_READING_H

#include <cstdint>
#include <string_view>

namespace kelo {

enum class NumberBase { Decimal, Hexadecimal };

// A number's text as the readings take it apart: the digits they read, and the rest,
// which they ignore.
struct NumberText {
    bool negative = false;
    std::string_view digits;
    std::string_view rest;
};

// Blanks, a sign, for hexadecimal an optional "0x" or "0X", then the digits.
NumberText ScanNumber(std::string_view text, NumberBase base);

// Decimal digits only: "12abc" reads as 12, "" and "abc" as 0.
std::int32_t ReadDecimal(std::string_view text);

// Hexadecimal digits of either case, after an optional "0x" or "0X" behind the sign.
std::int32_t ReadHexadecimal(std::string_view text);

// Milliseconds to 100-nanosecond units (times 10000), saturating at the 32-bit limits.
std::int32_t MillisecondsToMediaTime(std::int32_t milliseconds);

}  // namespace kelo

#endif  // KELO_TEXT_NUMBER_READING_H

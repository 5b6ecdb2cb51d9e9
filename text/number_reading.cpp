// SPDX-License-Identifier: MIT
#include "text/number_reading.h"

#include <algorithm>
#include <limits>

#include "text/ascii.h"

namespace kelo {
namespace {

// Turns text into 32-bit numbers in two steps: ScanNumber cuts it into sign, digits and rest, then
// ReadNumber adds up the digits in 64 bits and Saturate clamps the result. The limit is
// 2147483648, one past the largest positive result, because the smallest negative one has that
// magnitude.
constexpr std::int64_t kMagnitudeLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;

// The digit's value, or -1 for a byte that is no digit of the base.
int DigitValue(char c, NumberBase base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == NumberBase::Decimal) return -1;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t ReadNumber(std::string_view text, NumberBase base) {
    const NumberText number = ScanNumber(text, base);
    const int radix = base == NumberBase::Decimal ? 10 : 16;
    // The magnitude stops growing once it is past every 32-bit result.
    std::int64_t magnitude = 0;
    for (const char c : number.digits) {
        // Capping at each digit keeps any length of text within 64 bits. "4294967295" stops at
        // 2147483648, which Saturate turns into 2147483647, or after a minus sign into
        // -2147483648.
        magnitude = std::min(magnitude * radix + DigitValue(c, base), kMagnitudeLimit);
    }
    return Saturate(number.negative ? -magnitude : magnitude);
}

}  // namespace

NumberText ScanNumber(std::string_view text, NumberBase base) {
    NumberText number;
    std::size_t at = 0;
    while (at < text.size() && IsAsciiBlank(text[at])) ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        number.negative = text[at] == '-';
        ++at;
    }
    // The prefix is skipped even when no digit follows, so "0x" leaves no digits and reads as 0.
    if (base == NumberBase::Hexadecimal && at + 1 < text.size() && text[at] == '0' &&
        UpperAscii(text[at + 1]) == 'X') {
        at += 2;
    }
    const std::size_t first = at;
    while (at < text.size() && DigitValue(text[at], base) >= 0) ++at;
    number.digits = text.substr(first, at - first);
    number.rest = text.substr(at);
    return number;
}

std::int32_t ReadDecimal(std::string_view text) { return ReadNumber(text, NumberBase::Decimal); }

std::int32_t ReadHexadecimal(std::string_view text) {
    return ReadNumber(text, NumberBase::Hexadecimal);
}

std::int32_t MillisecondsToMediaTime(std::int32_t milliseconds) {
    // Widened before multiplying: 214749 ms makes 2147490000, which no longer fits and becomes
    // 2147483647.
    return Saturate(std::int64_t{milliseconds} * 10000);
}

}  // namespace kelo

/*
 * Reads a number from the front of a text and never fails: leading blanks and one sign are taken,
 * digits are read up to the first other character, and a text without digits gives 0. Both readers
 * run through ReadNumber, differing in base, prefix and digit test. Results beyond 32 bits stop at
 * the nearer limit in Saturate, which the time conversion shares.
 */
#include "queries/number_reading.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace kelo {
namespace {

// One more than the largest result, so that negating it gives exactly the smallest, -2147483648.
constexpr std::int64_t kMagnitudeLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::optional<int> DecimalDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return std::nullopt;
}

std::optional<int> HexadecimalDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

template <typename DigitOf>
std::int32_t ReadNumber(std::string_view text, int base, bool skipHexPrefix, DigitOf digitOf) {
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // Tested after the sign, so "-0x10" reads as -16.
    if (skipHexPrefix && at + 1 < text.size() && text[at] == '0' &&
        (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        at += 2;
    }
    // The magnitude stops growing once it is past every 32-bit result.
    std::int64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        const std::optional<int> digit = digitOf(text[at]);
        if (!digit) break;
        magnitude = std::min(magnitude * base + *digit, kMagnitudeLimit);
    }
    return Saturate(negative ? -magnitude : magnitude);
}

}  // namespace

std::int32_t ReadDecimal(std::string_view text) {
    return ReadNumber(text, 10, false, DecimalDigit);
}

// Saturates rather than wraps: "FFFFFFFF" gives 2147483647, not -1.
std::int32_t ReadHexadecimal(std::string_view text) {
    return ReadNumber(text, 16, true, HexadecimalDigit);
}

// Widened before multiplying, so the product cannot overflow: 214748 gives 2147480000, while
// 214749 gives the limit, 2147483647.
std::int32_t MillisecondsToMediaTime(std::int32_t milliseconds) {
    return Saturate(std::int64_t{milliseconds} * 10000);
}

}  // namespace kelo

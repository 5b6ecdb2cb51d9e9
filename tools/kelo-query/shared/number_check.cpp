// SPDX-License-Identifier: MIT
#include "shared/number_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "text/ascii.h"
#include "text/number_reading.h"

namespace kelo::query {
namespace {

// The largest number of milliseconds whose media time (times 10000) fits 32 bits.
constexpr std::int32_t kLargestMilliseconds = 214748;

using kelo::IsAsciiBlank;
using kelo::NumberText;
using kelo::UpperAscii;

// Splits the text into its digits and the rest, while Read below gives the value. Both must get
// the same `hexadecimal`, or the digits and the value would belong to different readings.
NumberText Scan(std::string_view text, bool hexadecimal) {
    return kelo::ScanNumber(
        text, hexadecimal ? kelo::NumberBase::Hexadecimal : kelo::NumberBase::Decimal);
}

std::int32_t Read(std::string_view text, bool hexadecimal) {
    return hexadecimal ? kelo::ReadHexadecimal(text) : kelo::ReadDecimal(text);
}

// As the export answers it: hexadecimal values as their unsigned 32-bit pattern.
std::string Shown(std::int32_t number, bool hexadecimal) {
    if (!hexadecimal) return std::to_string(number);
    char text[16];
    // The cast to 32 bits comes first because unsigned long may have 64: -1 prints as 0xFFFFFFFF,
    // not with sixteen digits, which `text` could not hold.
    std::snprintf(text, sizeof text, "0x%lX",
                  static_cast<unsigned long>(static_cast<std::uint32_t>(number)));
    return text;
}

// A reading that stopped at a 32-bit limit its digits go past.
bool Saturated(std::int32_t number, std::string_view digits, bool hexadecimal) {
    // Only a value at one of the two limits can come from a reading that was stopped there.
    if (number != std::numeric_limits<std::int32_t>::max() &&
        number != std::numeric_limits<std::int32_t>::min()) {
        return false;
    }
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    // Widened before the negation, because 2147483648, the magnitude of the minimum, does not fit
    // 32 bits.
    const std::int64_t magnitude = number < 0 ? -std::int64_t{number} : number;
    char limit[24];
    std::snprintf(limit, sizeof limit, hexadecimal ? "%llX" : "%lld",
                  static_cast<long long>(magnitude));
    // The limit itself may be what was written. "2147483647" equals the printed magnitude and is
    // no saturation; "2147483648", read as the same maximum, differs and is. Leading zeros are
    // gone by now, and the upper case matches %llX.
    return UpperAscii(digits) != limit;
}

}  // namespace

bool HasDecimalDigits(std::string_view text) { return !Scan(text, false).digits.empty(); }

void CheckNumber(std::string_view subject, std::string_view text, bool hexadecimal,
                 std::vector<Finding>& findings) {
    const NumberText number = Scan(text, hexadecimal);
    const std::int32_t read = Read(text, hexadecimal);
    const std::string said = std::string(subject) + " " + Quoted(text);
    if (number.digits.empty()) {
        findings.push_back({Severity::Error, said + " is not a number; it reads as 0"});
        // Without digits there is no value to judge, so the error stays the only finding. The two
        // warnings below do not exclude each other: digits past the limit with letters behind them
        // get both.
        return;
    }
    // Blanks after the digits change nothing.
    if (std::any_of(number.rest.begin(), number.rest.end(),
                    [](char c) { return !IsAsciiBlank(c); })) {
        findings.push_back({Severity::Warning, said + " reads as " + Shown(read, hexadecimal) +
                                                   "; " + Quoted(number.rest) + " is ignored"});
    }
    if (Saturated(read, number.digits, hexadecimal)) {
        findings.push_back({Severity::Warning, said + " is beyond the 32-bit range; it reads as " +
                                                   Shown(read, hexadecimal)});
    }
}

void CheckMilliseconds(std::string_view subject, std::string_view text,
                       std::vector<Finding>& findings) {
    // This adds its own findings first, so a value beyond 32 bits is reported here and again by
    // the range test below.
    CheckNumber(subject, text, false, findings);
    const std::int32_t read = kelo::ReadDecimal(text);
    // 214748 times 10000 is 2147480000, which fits; 214749 gives 2147490000, past 2147483647. The
    // same bound holds for negative values.
    if (read > kLargestMilliseconds || read < -kLargestMilliseconds) {
        findings.push_back(
            {Severity::Warning, std::string(subject) + " " + Quoted(text) + " is outside " +
                                    std::to_string(-kLargestMilliseconds) + " to " +
                                    std::to_string(kLargestMilliseconds) +
                                    " milliseconds; its media time does not fit 32 bits"});
    }
}

}  // namespace kelo::query

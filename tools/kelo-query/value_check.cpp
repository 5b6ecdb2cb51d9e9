/*
 * Checks a configuration value against the shape its key expects and reports where it would be
 * read differently from how it looks. CheckValue picks the check by shape and gathers the
 * findings. For numbers, ScanNumber splits the text while the library's own readers supply the
 * value, and the messages combine the two, so the scan has to accept the same syntax as those
 * readers.
 */
#include "value_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "ascii_case.h"
#include "latency_check.h"
#include "queries/number_reading.h"

namespace kelo_query {
namespace {

// The largest number of milliseconds whose media time (times 10000) fits 32 bits.
constexpr std::int32_t kLargestMilliseconds = 214748;

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c, bool hexadecimal) {
    if (c >= '0' && c <= '9') return true;
    return hexadecimal && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// The parts of a number as the library reads it: the digits it takes and the rest,
// which it ignores.
struct NumberText {
    std::string_view digits;
    std::string_view rest;
};

// Skips blanks, one sign and, for hexadecimal, a 0x prefix. Hexadecimal " -0x1Fz" gives digits
// "1F" and rest "z"; decimal "0x10" gives "0" and "x10"; a bare hexadecimal "0x" gives no digits.
// Both parts are views into `text` and must not outlive it.
NumberText ScanNumber(std::string_view text, bool hexadecimal) {
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (hexadecimal && at + 1 < text.size() && text[at] == '0' && UpperAscii(text[at + 1]) == 'X')
        at += 2;
    const std::size_t first = at;
    while (at < text.size() && IsDigit(text[at], hexadecimal)) ++at;
    return {text.substr(first, at - first), text.substr(at)};
}

std::int32_t Read(std::string_view text, bool hexadecimal) {
    return hexadecimal ? kelo::ReadHexadecimal(text) : kelo::ReadDecimal(text);
}

// As the export answers it: hexadecimal values as their unsigned 32-bit pattern.
std::string Shown(std::int32_t number, bool hexadecimal) {
    if (!hexadecimal) return std::to_string(number);
    char text[16];
    // Going through uint32_t first keeps a 64-bit long from sign-extending: -1 shows as
    // 0xFFFFFFFF.
    std::snprintf(text, sizeof text, "0x%lX",
                  static_cast<unsigned long>(static_cast<std::uint32_t>(number)));
    return text;
}

// A reading that stopped at a 32-bit limit its digits go past.
bool Saturated(std::int32_t number, std::string_view digits, bool hexadecimal) {
    // Only a reading that sits on a limit can have been cut off there; whether it was is decided
    // by comparing digits.
    if (number != std::numeric_limits<std::int32_t>::max() &&
        number != std::numeric_limits<std::int32_t>::min()) {
        return false;
    }
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    // Widened before negating, because the magnitude of the smallest 32-bit value does not fit 32
    // bits.
    const std::int64_t magnitude = number < 0 ? -std::int64_t{number} : number;
    char limit[24];
    std::snprintf(limit, sizeof limit, hexadecimal ? "%llX" : "%lld",
                  static_cast<long long>(magnitude));
    // Compared as text, so digit strings of any length cannot overflow. With a reading of
    // 2147483647, "002147483647" loses its zeros and matches, while "2147483648" differs and
    // counts as saturated. Upper-casing lets "7fffffff" match the limit printed by %llX.
    return UpperAscii(digits) != limit;
}

bool LooksLikeYes(std::string_view value) {
    const std::string upper = UpperAscii(value);
    return upper == "1" || upper == "YES" || upper == "ON";
}

// Tests the value against each of the key's words twice, as the word's test demands and ignoring
// case. A value that fails only through its case, such as "true" where "TRUE" must be contained,
// is an error. Other mismatches pass silently, except a "1", "yes" or "on" given where the word is
// "TRUE".
void CheckWords(const KnownKey& key, std::string_view value, std::vector<Finding>& findings) {
    const std::string subject = Quoted(key.key) + " value " + Quoted(value);
    const std::string upper = UpperAscii(value);
    for (const Word& word : key.words) {
        const std::string upperWord = UpperAscii(word.word);
        bool passes = false;
        bool passesIgnoringCase = false;
        switch (word.test) {
            case WordTest::Equals:
                passes = value == word.word;
                passesIgnoringCase = upper == upperWord;
                break;
            case WordTest::Contains:
                passes = value.find(word.word) != std::string_view::npos;
                passesIgnoringCase = upper.find(upperWord) != std::string::npos;
                break;
            case WordTest::ContainsUpperCased:
                // Only the value is upper-cased, so a word with a lower-case letter can never
                // match here. Both flags get the same result, so the case-sensitivity message
                // cannot arise for this test.
                passes = passesIgnoringCase = upper.find(word.word) != std::string::npos;
                break;
        }
        if (passes) continue;
        if (passesIgnoringCase) {
            const char* relation =
                word.test == WordTest::Equals ? " is not " : " does not contain ";
            findings.push_back({Severity::Error, subject + relation + Quoted(word.word) +
                                                     ": the test is case-sensitive"});
        } else if (word.word == "TRUE" && LooksLikeYes(value)) {
            findings.push_back(
                {Severity::Error, subject + " does not contain \"TRUE\"; it reads as no"});
        }
    }
}

}  // namespace

// True for "12abc", false for an empty text, a lone sign or "abc".
bool HasDecimalDigits(std::string_view text) { return !ScanNumber(text, false).digits.empty(); }

// Adds findings for text that is no number, has ignored characters after its digits, or goes past
// 32 bits. The last two can both be reported for one text.
void CheckNumber(std::string_view subject, std::string_view text, bool hexadecimal,
                 std::vector<Finding>& findings) {
    const NumberText number = ScanNumber(text, hexadecimal);
    const std::int32_t read = Read(text, hexadecimal);
    const std::string said = std::string(subject) + " " + Quoted(text);
    if (number.digits.empty()) {
        findings.push_back({Severity::Error, said + " is not a number; it reads as 0"});
        // Without digits the whole text is already reported, so the checks on the rest and the
        // range are skipped.
        return;
    }
    // Blanks after the digits change nothing.
    if (std::any_of(number.rest.begin(), number.rest.end(), [](char c) { return !IsBlank(c); })) {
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
    CheckNumber(subject, text, false, findings);
    const std::int32_t read = kelo::ReadDecimal(text);
    // 214748 times 10000 is 2147480000, just under the 32-bit maximum of 2147483647; 214749 would
    // give 2147490000. A number that saturates is also outside this range and gets both warnings.
    if (read > kLargestMilliseconds || read < -kLargestMilliseconds) {
        findings.push_back(
            {Severity::Warning, std::string(subject) + " " + Quoted(text) + " is outside " +
                                    std::to_string(-kLargestMilliseconds) + " to " +
                                    std::to_string(kLargestMilliseconds) +
                                    " milliseconds; its media time does not fit 32 bits"});
    }
}

// An empty result means there is nothing to report, as for Text, which accepts any value. The
// switch has no default, so a new shape needs its own case or its values go unchecked.
std::vector<Finding> CheckValue(const KnownKey& key, std::string_view value) {
    std::vector<Finding> findings;
    const std::string subject = Quoted(key.key) + " value";
    switch (key.shape) {
        case Shape::Text:
            break;
        case Shape::Decimal:
        // A flag is checked only as a decimal number; a value such as 7 brings no finding.
        case Shape::Flag:
            CheckNumber(subject, value, false, findings);
            break;
        case Shape::Hexadecimal:
            CheckNumber(subject, value, true, findings);
            break;
        case Shape::Milliseconds:
            CheckMilliseconds(subject, value, findings);
            break;
        case Shape::Words:
            CheckWords(key, value, findings);
            break;
        case Shape::LatencyTable:
            CheckLatency(value, findings);
            break;
    }
    return findings;
}

}  // namespace kelo_query

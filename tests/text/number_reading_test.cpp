// SPDX-License-Identifier: MIT
// The two number readings and the media-time product: what a store value reads as,
// and that no byte string reads past its end or overflows (the sanitizer build
// reports either).
#include <gtest/gtest.h>

#include "case_name.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "text/number_reading.h"

namespace {

// Holds the readings, the media-time product and the scan to tables of input and expected result,
// with these two limits as the values at which results saturate. Both readings share ReadingCase
// but have a table each, since the same text can mean different numbers in the two bases. A
// generated test then tries the readings on short strings that no table lists, and the last table
// checks how ScanNumber divides a text.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct ReadingCase {
    const char* name;
    // Owned rather than a view, because some rows build their text at run time and a view would
    // outlast that temporary string.
    std::string text;
    std::int32_t number;
};

// Blanks may come first, then one sign, then digits up to the first other byte; without a digit
// directly after the sign the result is 0. Too large a number stops at the limit: 4294967296 is 2
// to the 32nd, which would come out as 0 if it wrapped. Two literals are split before the "5"
// because "\xA05" and "\05" would each be read as a single escape.
const ReadingCase kDecimalCases[] = {
    {"Digits", "12", 12},
    {"StopsAtALetter", "12abc", 12},
    {"StopsAtAPoint", "3.9", 3},
    {"Empty", "", 0},
    {"NoDigit", "abc", 0},
    {"LeadingBlanksAndPlus", "  +42", 42},
    {"EveryWhiteSpaceByte", "\t\n\v\f\r 5", 5},
    {"NonBreakingSpaceIsNoBlank",
     "\xA0"
     "5",
     0},
    {"NulIsNoBlank",
     std::string("\0"
                 "5",
                 2),
     0},
    {"Negative", "-17", -17},
    {"SignAlone", "-", 0},
    {"BlankBetweenSignAndDigit", "- 1", 0},
    {"TwoSigns", "+-1", 0},
    {"NoHexadecimalPrefix", "0x1F", 0},
    {"NoOctal", "010", 10},
    {"LargestNumber", "2147483647", kMax},
    {"JustAboveTheLargestSaturates", "2147483648", kMax},
    {"ElevenNinesSaturate", "99999999999", kMax},
    {"SmallestNumber", "-2147483648", kMin},
    {"JustBelowTheSmallestSaturates", "-2147483649", kMin},
    {"MinusElevenNinesSaturate", "-99999999999", kMin},
    {"TwoToThe32DoesNotWrap", "4294967296", kMax},
    {"ManyLeadingZeros", std::string(250, '0') + "7", 7},
    {"LongestValueOfDigits", std::string(255, '9'), kMax},
};

// The prefix is taken after the sign, so "-0x10" is -16, while in "0x-1" no digit follows the
// prefix and the result is 0. "0x0x5" loses one prefix, reads the 0 and stops at the second x.
// FFFFFFFF is 4294967295 here, above the limit, and not -1; the text "-1" is what gives all ones.
const ReadingCase kHexadecimalCases[] = {
    {"UpperCaseDigits", "1F", 31},
    {"LowerCasePrefix", "0x1F", 31},
    {"UpperCasePrefixLowerCaseDigit", "0X1f", 31},
    {"StopsAtANonDigit", "7fg", 127},
    {"StartsWithG", "G1", 0},
    {"Empty", "", 0},
    {"PrefixAlone", "0x", 0},
    {"ZeroAlone", "0", 0},
    {"PrefixTwiceStopsAtTheSecond", "0x0x5", 0},
    {"LeadingBlanksAndSign", " \t+0x10", 16},
    {"PrefixBeforeTheSignIsNotSkipped", "0x-1", 0},
    {"Negative", "-0x10", -16},
    {"MinusOneIsAllOnesWhenUnsigned", "-1", -1},
    {"LargestNumber", "7FFFFFFF", kMax},
    {"AllOnesSaturates", "FFFFFFFF", kMax},
    {"SmallestNumber", "-80000000", kMin},
    {"BelowTheSmallestSaturates", "-80000001", kMin},
    {"ManyDigitsSaturate", std::string(254, 'f'), kMax},
};

// Two fixtures, because a table is bound to a suite as a whole: with one shared fixture, both
// tests would run over both tables.
class DecimalReading : public ::testing::TestWithParam<ReadingCase> {};
class HexadecimalReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(DecimalReading, ReadsTheLeadingNumber) {
    EXPECT_EQ(kelo::ReadDecimal(GetParam().text), GetParam().number);
}

TEST_P(HexadecimalReading, ReadsTheLeadingNumber) {
    EXPECT_EQ(kelo::ReadHexadecimal(GetParam().text), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Values, DecimalReading, ::testing::ValuesIn(kDecimalCases), CaseName());
INSTANTIATE_TEST_SUITE_P(Values, HexadecimalReading, ::testing::ValuesIn(kHexadecimalCases),
                         CaseName());

struct MediaTimeCase {
    const char* name;
    std::int32_t milliseconds;
    std::int32_t mediaTime;
};

// 214748 times 10000 is 2147480000, which still fits below 2147483647; 214749 gives 2147490000,
// which does not, so the result becomes kMax. The negative side mirrors this.
const MediaTimeCase kMediaTimeCases[] = {
    {"Zero", 0, 0},
    {"Five", 5, 50000},
    {"MinusThree", -3, -30000},
    {"LargestExact", 214748, 2147480000},
    {"SmallestExact", -214748, -2147480000},
    {"JustAboveSaturates", 214749, kMax},
    {"JustBelowSaturates", -214749, kMin},
    {"LargestInput", kMax, kMax},
    {"SmallestInput", kMin, kMin},
};

class MediaTime : public ::testing::TestWithParam<MediaTimeCase> {};

TEST_P(MediaTime, MultipliesBy10000AndSaturates) {
    EXPECT_EQ(kelo::MillisecondsToMediaTime(GetParam().milliseconds), GetParam().mediaTime);
}

INSTANTIATE_TEST_SUITE_P(Values, MediaTime, ::testing::ValuesIn(kMediaTimeCases), CaseName());

// Every string of up to five bytes over an alphabet of the bytes that steer a
// reading, each in a heap block of exactly its size, so a read past the end or a
// signed overflow fails the sanitizer build. Reading stops where the number does,
// so a trailing byte that continues no number changes nothing.
TEST(NumberReadings, StopWithinAnyByteStringAndIgnoreWhatFollows) {
    // Twelve bytes at lengths 0 to 5 make 271453 strings.
    const std::string_view alphabet("09+- \txXfF\x80\xFF", 12);
    std::vector<std::size_t> digits;
    for (std::size_t length = 0; length <= 5; ++length) {
        // digits works as a counter in base 12, one alphabet index for each place, with place 0
        // running fastest. At length 0 it is empty and the loop body runs once, for the empty
        // string.
        digits.assign(length, 0);
        while (true) {
            std::vector<char> bytes(length);
            for (std::size_t at = 0; at < length; ++at) bytes[at] = alphabet[digits[at]];
            const std::string_view text(bytes.data(), bytes.size());
            // 'z' is no digit in either base, no sign, no blank and no part of a prefix. A byte
            // such as 'a' would not do, since the hexadecimal reading would take it as a digit.
            const std::string followed = std::string(text) + "z";
            ASSERT_EQ(kelo::ReadDecimal(text), kelo::ReadDecimal(followed)) << followed;
            ASSERT_EQ(kelo::ReadHexadecimal(text), kelo::ReadHexadecimal(followed)) << followed;
            // Adds one to the counter: a place that reaches 12 returns to 0 and carries into the
            // next, so {11, 3} becomes {0, 4}. When {11, 11} has wrapped to {0, 0}, at equals the
            // length and all strings of that length are done.
            std::size_t at = 0;
            while (at < length && ++digits[at] == alphabet.size()) digits[at++] = 0;
            if (at == length) break;
        }
    }
}

struct ScanCase {
    const char* name;
    std::string_view text;
    kelo::NumberBase base;
    bool negative;
    std::string_view digits;
    std::string_view rest;
};

// Blanks, sign and a hexadecimal prefix appear in neither digits nor rest: "+0x1F;" gives "1F" and
// ";". In base ten the same prefix is a 0 followed by text, so "0x1F" gives "0" and "x1F".
const ScanCase kScanCases[] = {
    {"BlanksSignDigitsRest", " -12ab", kelo::NumberBase::Decimal, true, "12", "ab"},
    {"NoDigits", "x1", kelo::NumberBase::Decimal, false, "", "x1"},
    {"HexadecimalPrefixIsNoDigit", "+0x1F;", kelo::NumberBase::Hexadecimal, false, "1F", ";"},
    {"DecimalStopsAtTheX", "0x1F", kelo::NumberBase::Decimal, false, "0", "x1F"},
};

class NumberScan : public ::testing::TestWithParam<ScanCase> {};

// What kelo-query's diagnostics are built on: the same split as the readings make.
TEST_P(NumberScan, SeparatesTheDigitsTheReadingTakesFromTheRest) {
    const kelo::NumberText number = kelo::ScanNumber(GetParam().text, GetParam().base);
    EXPECT_EQ(number.negative, GetParam().negative);
    EXPECT_EQ(number.digits, GetParam().digits);
    EXPECT_EQ(number.rest, GetParam().rest);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberScan, ::testing::ValuesIn(kScanCases), CaseName());

}  // namespace

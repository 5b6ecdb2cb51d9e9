// SPDX-License-Identifier: MIT
// The word tests of the classification queries: exact, contained, and contained
// after upper-casing only 'a' to 'z'.
#include <gtest/gtest.h>

#include "case_name.h"

#include <string>
#include <string_view>

#include "queries/word_tests.h"

namespace {

using WordTest = bool (*)(std::string_view, std::string_view);

// Runs the three word tests over one table of values. Equals, Contains and
// ContainsAfterUpperCasing share a signature, so each row carries the function it is about and a
// single test body serves them all. The argument order, value first and word second, matters for
// the upper-casing test, which changes the value alone: the value "true" holds the word "TRUE" but
// not the word "true".
struct WordCase {
    const char* name;
    WordTest test;
    std::string value;
    const char* word;
    bool holds;
};

// The last row uses the bytes next to the letters: '`' is 0x60, just before 'a', and '{' is 0x7B,
// just after 'z'. Taking 0x20 from both would give "@[" and make the row hold. The rows with high
// bytes matter because such a char is negative where char is signed.
const WordCase kWordCases[] = {
    {"EqualsSameBytes", kelo::Equals, "UVC", "UVC", true},
    {"EqualsIsCaseSensitive", kelo::Equals, "uvc", "UVC", false},
    {"EqualsNeedsTheSameLength", kelo::Equals, "UVC2", "UVC", false},
    {"EqualsKeepsBlanks", kelo::Equals, "UVC ", "UVC", false},
    {"EqualsEmptyValue", kelo::Equals, "", "UVC", false},

    {"ContainsAtTheStart", kelo::Contains, "TRUE story", "TRUE", true},
    {"ContainsInTheMiddle", kelo::Contains, "NOT TRUE!", "TRUE", true},
    {"ContainsAtTheEnd", kelo::Contains, "MyGeneral", "General", true},
    {"ContainsIsCaseSensitive", kelo::Contains, "True", "TRUE", false},
    {"ContainsNeedsTheWholeWord", kelo::Contains, "TRU", "TRUE", false},
    {"ContainsEmptyValueHoldsNoWord", kelo::Contains, "", "TRUE", false},

    {"UpperCasedLowerCase", kelo::ContainsAfterUpperCasing, "true", "TRUE", true},
    {"UpperCasedMixedCase", kelo::ContainsAfterUpperCasing, "tRuE", "TRUE", true},
    {"UpperCasedInsideAWord", kelo::ContainsAfterUpperCasing, "untrue", "TRUE", true},
    {"UpperCasedBesideHighBytes", kelo::ContainsAfterUpperCasing, "\xC3\xA9true\xFF", "TRUE", true},
    {"UpperCasedSpacedOut", kelo::ContainsAfterUpperCasing, "T R U E", "TRUE", false},
    {"UpperCasedOne", kelo::ContainsAfterUpperCasing, "1", "TRUE", false},
    {"UpperCasedEmptyValue", kelo::ContainsAfterUpperCasing, "", "TRUE", false},
    // Bytes that a Latin-1 upper-casing would map stay as they are.
    {"UpperCasedLeavesHighBytes", kelo::ContainsAfterUpperCasing, "\xE9", "\xC9", false},
    // Only the value is upper-cased, never the word.
    {"UpperCasedWordIsTakenAsItIs", kelo::ContainsAfterUpperCasing, "true", "true", false},
    {"UpperCasedKeepsNonLetters", kelo::ContainsAfterUpperCasing, "[true]", "[TRUE]", true},
    {"UpperCasedMapsNoNeighbourOfTheLetters", kelo::ContainsAfterUpperCasing, "`{", "@[", false},
};

class WordTests : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordTests, HoldExactlyForTheirWord) {
    const WordCase& word = GetParam();
    // Both arguments become string views for the call. The word is a C string, so its view ends at
    // the first NUL; a row could not test a word that contains one.
    EXPECT_EQ(word.test(word.value, word.word), word.holds);
}

INSTANTIATE_TEST_SUITE_P(Values, WordTests, ::testing::ValuesIn(kWordCases), CaseName());

}  // namespace

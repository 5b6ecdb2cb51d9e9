// SPDX-License-Identifier: MIT
// ASCII case and blanks: only 'a' to 'z', 'A' to 'Z' and the six blank bytes are
// special, so bytes from 0x80 up, NUL and the locale's letters pass unchanged.
#include <gtest/gtest.h>

#include "case_name.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "text/ascii.h"

namespace {

// Checks the byte functions against rules spelled out here for all 256 values, then uses
// LowerAscii as the yardstick for LowerAsciiWord, so a failure in the first test makes the second
// one's verdict doubtful. Whole texts, trimming and searching follow, the last two driven by
// tables whose rows become separately named tests.
TEST(AsciiCase, ChangesOnlyTheTwentySixLetters) {
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        // The ranges are tested on the int, because c is negative from 0x80 up where char is
        // signed.
        const bool lower = byte >= 'a' && byte <= 'z';
        const bool upper = byte >= 'A' && byte <= 'Z';
        // The two cases of a letter lie 32 apart: 'a' is 97 and 'A' is 65.
        EXPECT_EQ(kelo::UpperAscii(c), lower ? static_cast<char>(byte - 32) : c) << byte;
        EXPECT_EQ(kelo::LowerAscii(c), upper ? static_cast<char>(byte + 32) : c) << byte;
        // 0x09 to 0x0D are tab, line feed, vertical tab, form feed and carriage return; the space
        // makes six.
        const bool blank = byte == ' ' || (byte >= 0x09 && byte <= 0x0D);
        EXPECT_EQ(kelo::IsAsciiBlank(c), blank) << byte;
    }
}

// Each byte value at each of the eight places, beside neighbours that could carry into it.
TEST(AsciiCase, AWordAtOnceLowersEachByteAsTheByteRuleDoes) {
    for (int byte = 0; byte < 256; ++byte) {
        for (int place = 0; place < 8; ++place) {
            // '@' is the byte just below 'A' and must stay, while 'Z' is the last capital and must
            // itself become 'z'. The high values 0x7F and 0xFF are the ones likeliest to spill
            // into the next byte when a word is added to as a whole.
            for (const char neighbour : {'\x00', '\x7F', '\xFF', 'Z', '@'}) {
                char bytes[8];
                std::memset(bytes, neighbour, sizeof bytes);
                bytes[place] = static_cast<char>(byte);
                std::uint64_t word = 0;
                // Copying in and out with memcpy keeps place i of got matched to place i of bytes
                // on either byte order.
                std::memcpy(&word, bytes, sizeof word);
                const std::uint64_t lowered = kelo::LowerAsciiWord(word);
                char got[8];
                std::memcpy(got, &lowered, sizeof got);
                for (int i = 0; i < 8; ++i) {
                    ASSERT_EQ(got[i], kelo::LowerAscii(bytes[i])) << byte << " at " << place;
                }
            }
        }
    }
}

TEST(AsciiCase, WholeTextsKeepEveryOtherByte) {
    // The length is given because the text holds a NUL, at which a string built from the pointer
    // alone would end after three bytes.
    const std::string text("aZ\xE9\0_9", 6);
    EXPECT_EQ(kelo::UpperAscii(text), std::string("AZ\xE9\0_9", 6));
    EXPECT_EQ(kelo::LowerAscii(text), std::string("az\xE9\0_9", 6));
}

struct TrimCase {
    const char* name;
    std::string_view text;
    std::string_view trimmed;
};

// Blanks inside the text stay, as in "a b". 0xA0 is the non-breaking space of Latin-1, which is
// not among the six blanks.
const TrimCase kTrimCases[] = {
    {"Empty", "", ""},
    {"OnlyBlanks", " \t\r\n\v\f", ""},
    {"BothEnds", "\t a b \r", "a b"},
    {"NonBreakingSpaceStays", "\xA0x\xA0", "\xA0x\xA0"},
};

class TrimAsciiBlanks : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimAsciiBlanks, DropsBlanksAtEitherEndOnly) {
    EXPECT_EQ(kelo::TrimAsciiBlanks(GetParam().text), GetParam().trimmed);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrimAsciiBlanks, ::testing::ValuesIn(kTrimCases), CaseName());

struct ContainsCase {
    const char* name;
    std::string_view text;
    std::string_view word;
    bool contains;
};

// 0xE9 and 0xC9 differ by 32 just as 'a' and 'A' do, so a comparison that ignored that bit for
// every byte would wrongly match them. An empty word is found even in an empty text.
const ContainsCase kContainsCases[] = {
    {"SameCase", "is TRUE", "TRUE", true},   {"OtherCase", "is true", "TRUE", true},
    {"MixedWord", "MJPG", "mjpg", true},     {"Absent", "false", "TRUE", false},
    {"EmptyWordIsEverywhere", "", "", true}, {"AccentedLetterHasNoCase", "\xE9", "\xC9", false},
};

class ContainsIgnoringCase : public ::testing::TestWithParam<ContainsCase> {};

TEST_P(ContainsIgnoringCase, FindsTheWordWhateverTheCaseOfItsLetters) {
    EXPECT_EQ(kelo::ContainsIgnoringCase(GetParam().text, GetParam().word), GetParam().contains);
}

INSTANTIATE_TEST_SUITE_P(Cases, ContainsIgnoringCase, ::testing::ValuesIn(kContainsCases),
                         CaseName());

}  // namespace

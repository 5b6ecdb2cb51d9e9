// SPDX-License-Identifier: MIT
// How a table's bytes are shown: control characters and bytes that are not UTF-8
// escaped for a terminal; UTF-8 told apart, and raw bytes in hexadecimal for JSON.
#include <gtest/gtest.h>

#include "case_name.h"

#include <string>

#include "shared/shown_text.h"

namespace {

using namespace std::string_literals;

// The two results are independent: text can be valid UTF-8 and still need escapes, as "\x1b[2J"
// does.
struct ShownCase {
    const char* name;
    std::string text;
    // Each escaped byte becomes a backslash, "x" and two lower-case digits. A backslash in the
    // text is kept single, so the result cannot be turned back into the bytes with certainty.
    std::string escaped;
    bool utf8;
};

class ShownText : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownText, EscapesWhatATerminalWouldActOn) {
    EXPECT_EQ(kelo::query::Printable(GetParam().text), GetParam().escaped);
    EXPECT_EQ(kelo::query::IsUtf8(GetParam().text), GetParam().utf8);
}

// Some literals are split because a hex escape takes in every hex digit after it: "\x9B" followed
// directly by "2" would be read as one escape. The Nul row needs the s suffix to keep the bytes
// after its NUL. Bytes that form no character are escaped one by one, so CutSequence, two bytes of
// a three-byte character, gives two escapes.
const ShownCase kCases[] = {
    {"PlainAscii", "USB\\VID_F1A0&PID_0101 \"x\"", "USB\\VID_F1A0&PID_0101 \"x\"", true},
    {"TitleSequence", "\x1b]0;pwned\a", "\\x1b]0;pwned\\x07", true},
    {"ClearScreen", "\x1b[2J", "\\x1b[2J", true},
    {"TabReturnAndDelete", "a\tb\rc\x7f", "a\\x09b\\x0dc\\x7f", true},
    {"Nul", "U\0VC"s, "U\\x00VC", true},
    {"PrintableUtf8Kept", "Cam\xC3\xA9ra \xE2\x82\xAC \xF0\x9F\x8E\xA5",
     "Cam\xC3\xA9ra \xE2\x82\xAC \xF0\x9F\x8E\xA5", true},
    {"C1ControlInUtf8",
     "a\xC2\x9B"
     "2Jb",
     "a\\xc2\\x9b2Jb", true},
    // They show nothing, but reorder or hide the text around them.
    {"RightToLeftOverride",
     "a\xE2\x80\xAE"
     "cba",
     "a\\xe2\\x80\\xaecba", true},
    {"Isolates", "\xE2\x81\xA6x\xE2\x81\xA9", "\\xe2\\x81\\xa6x\\xe2\\x81\\xa9", true},
    {"EmbeddingAndMarks", "\xE2\x80\xAA\xE2\x80\x8F\xD8\x9C",
     "\\xe2\\x80\\xaa\\xe2\\x80\\x8f\\xd8\\x9c", true},
    {"LineAndParagraphSeparators",
     "a\xE2\x80\xA8"
     "b\xE2\x80\xA9",
     "a\\xe2\\x80\\xa8b\\xe2\\x80\\xa9", true},
    {"ByteOrderMark", "\xEF\xBB\xBF[A]", "\\xef\\xbb\\xbf[A]", true},
    {"ZeroWidthJoinerKept", "\xE2\x80\x8D", "\xE2\x80\x8D", true},
    {"Latin1Byte", "Cam\xE9ra", "Cam\\xe9ra", false},
    {"LoneContinuation", "\x80x", "\\x80x", false},
    {"CutSequence", "ab\xE2\x82", "ab\\xe2\\x82", false},
    {"OverlongSlash", "\xC0\xAF", "\\xc0\\xaf", false},
    {"Surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80", false},
    // A Windows path as Windows writes it: one backslash between folders; a lone
    // surrogate of its UTF-16 name arrives as WTF-8 (platform/wide_text.h), escaped.
    {"WindowsPathKept", "C:\\Users\\\xE7\x94\xB0\xE4\xB8\xAD\\Tabulor.ini",
     "C:\\Users\\\xE7\x94\xB0\xE4\xB8\xAD\\Tabulor.ini", true},
    {"WindowsPathWithLoneSurrogate", "C:\\a\xED\xA0\x80.ini", "C:\\a\\xed\\xa0\\x80.ini", false},
    {"BeyondUnicode", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", false},
    {"Empty", "", "", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShownText, ::testing::ValuesIn(kCases), CaseName());

struct JsonCase {
    const char* name;
    std::string json;
    std::string visible;
};

// Here a character is escaped by its code point and not by its bytes, so that the output is still
// JSON.
class JsonVisible : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonVisible, EscapesWhatATerminalWouldActOnAsJsonDoes) {
    EXPECT_EQ(kelo::query::JsonVisible(GetParam().json), GetParam().visible);
}

const JsonCase kJsonCases[] = {
    {"Delete", "\"a\x7f\"", "\"a\\u007f\""},
    {"NextLineAndCsi",
     "\"\xC2\x85\xC2\x9B"
     "2J\"",
     "\"\\u0085\\u009b2J\""},
    {"FirstAndLastC1", "\xC2\x80\xC2\x9F", "\\u0080\\u009f"},
    {"RightToLeftOverrideAndSeparator", "\xE2\x80\xAE\xE2\x80\xA8", "\\u202e\\u2028"},
    {"PrintableKept", "{\"a\": \"Cam\xC3\xA9ra \xC2\xA0\\u001b\"}",
     "{\"a\": \"Cam\xC3\xA9ra \xC2\xA0\\u001b\"}"},
};

INSTANTIATE_TEST_SUITE_P(Cases, JsonVisible, ::testing::ValuesIn(kJsonCases), CaseName());

struct CutCase {
    const char* name;
    std::string shown;
    // The room for the whole result, including the ellipsis when the text is cut.
    std::size_t columns;
    std::string cut;
};

class CutToColumns : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutToColumns, CutsWholeCharactersAndEscapes) {
    EXPECT_EQ(kelo::query::CutToColumns(GetParam().shown, GetParam().columns), GetParam().cut);
}

// The text "ab\x1bcd" takes 8 columns. With 6, the ellipsis leaves 5, and the escape would end at
// column 6, so it is dropped whole. With 7, "ab\x1b" fills the 6 that are left.
const CutCase kCuts[] = {
    {"FitsAsItIs", "abcd", 4, "abcd"},
    {"OneOver", "abcde", 4, "abc\xE2\x80\xA6"},
    {"EscapeKeptWhole", "ab\\x1bcd", 6, "ab\xE2\x80\xA6"},
    {"EscapeThatFits", "ab\\x1bcd", 7, "ab\\x1b\xE2\x80\xA6"},
    {"CharactersKeptWhole", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xC3\xA9\xE2\x80\xA6"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CutToColumns, ::testing::ValuesIn(kCuts), CaseName());

// The s suffix keeps the final NUL in the string, which must show as the last "00".
TEST(HexBytes, GivesEveryByteAsTwoLowerCaseDigits) {
    EXPECT_EQ(kelo::query::HexBytes("Cam\xE9ra\0"s), "43616de9726100");
    EXPECT_EQ(kelo::query::HexBytes(""), "");
}

}  // namespace

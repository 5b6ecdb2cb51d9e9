// SPDX-License-Identifier: MIT
// How a table's bytes are shown: control characters and bytes that are not UTF-8
// escaped for a terminal; UTF-8 told apart, and raw bytes in hexadecimal for JSON.
#include <gtest/gtest.h>

#include "case_name.h"

#include <string>

#include "shared/shown_text.h"

namespace {

using namespace std::string_literals;

struct ShownCase {
    const char* name;
    std::string text;
    std::string escaped;
    bool utf8;
};

class ShownText : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownText, EscapesWhatATerminalWouldActOn) {
    EXPECT_EQ(kelo_query::Printable(GetParam().text), GetParam().escaped);
    EXPECT_EQ(kelo_query::IsUtf8(GetParam().text), GetParam().utf8);
}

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

TEST(HexBytes, GivesEveryByteAsTwoLowerCaseDigits) {
    EXPECT_EQ(kelo_query::HexBytes("Cam\xE9ra\0"s), "43616de9726100");
    EXPECT_EQ(kelo_query::HexBytes(""), "");
}

}  // namespace

// SPDX-License-Identifier: MIT
#include "platform/wide_text.h"

#include <gtest/gtest.h>

#include <string>

#include "case_name.h"

namespace {

using kelo::platform::Utf8FromWide;
using kelo::platform::WideFromUtf8;

struct Both {
    const char* name;
    std::wstring wide;
    std::string utf8;
};

// Each pair converts into the other and back: names a Windows user meets, and what
// UTF-16 allows that UTF-8 cannot say.
const Both kBoth[] = {
    {"Ascii", L"C:\\tables\\lab.ini", "C:\\tables\\lab.ini"},
    {"InsideTheAnsiCodePage", L"caf\u00e9\\\u00e9.ini", "caf\xc3\xa9\\\xc3\xa9.ini"},
    {"OutsideTheAnsiCodePage", L"C:\\Users\\\u7530\u4e2d", "C:\\Users\\\xe7\x94\xb0\xe4\xb8\xad"},
    {"SurrogatePair", std::wstring{0xD83D, 0xDE00}, "\xf0\x9f\x98\x80"},
    {"LastCodePoint", std::wstring{0xDBFF, 0xDFFF}, "\xf4\x8f\xbf\xbf"},
    {"LoneHighSurrogate", std::wstring{L'a', 0xD800, L'b'},
     "a\xed\xa0\x80"
     "b"},
    {"LoneLowSurrogateAtTheEnd", std::wstring{L'a', 0xDFFF}, "a\xed\xbf\xbf"},
    {"LowBeforeHighIsTwoLoneUnits", std::wstring{0xDC00, 0xD800}, "\xed\xb0\x80\xed\xa0\x80"},
    {"NulInside", std::wstring{L'a', 0, L'b'}, std::string("a\0b", 3)},
    {"Empty", L"", ""},
};

class BothWays : public testing::TestWithParam<Both> {};

// Catches a wrong byte, a pair taken apart, or a lone surrogate dropped or replaced (a
// file with one in its name could then not be opened).
TEST_P(BothWays, ConvertsIntoTheOtherAndBack) {
    const Both& pair = GetParam();
    EXPECT_EQ(Utf8FromWide(pair.wide), pair.utf8);
    EXPECT_EQ(WideFromUtf8(pair.utf8), pair.wide);
}

INSTANTIATE_TEST_SUITE_P(Texts, BothWays, testing::ValuesIn(kBoth), CaseName());

struct Broken {
    const char* name;
    std::string utf8;
    std::wstring wide;
};

// Bytes that no UTF-8 or WTF-8 writes become U+FFFD, one for each byte that starts no
// sequence, and what follows is read again from its own start.
const Broken kBroken[] = {
    {"AnsiByte", "caf\xe9.ini", L"caf\uFFFD.ini"},
    {"CutSequence", "\xe6\x97", L"\uFFFD\uFFFD"},
    {"CutBeforeAscii", "\xe6\x97z", L"\uFFFD\uFFFDz"},
    {"OverlongSlash", "\xc0\xaf", L"\uFFFD\uFFFD"},
    {"BeyondU10ffff", "\xf4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"LoneContinuation",
     "\x80"
     "a",
     L"\uFFFDa"},
};

class BrokenUtf8 : public testing::TestWithParam<Broken> {};

// Catches a decoder that reads past the end, or takes an overlong "/" as a separator.
TEST_P(BrokenUtf8, BecomesReplacementCharacters) {
    EXPECT_EQ(WideFromUtf8(GetParam().utf8), GetParam().wide);
}

INSTANTIATE_TEST_SUITE_P(Bytes, BrokenUtf8, testing::ValuesIn(kBroken), CaseName());

}  // namespace

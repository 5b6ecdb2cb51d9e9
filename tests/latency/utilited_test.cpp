// SPDX-License-Identifier: MIT
// CUtilited's Split and IsResolutionCovered, reached directly inside the library.
#include <gtest/gtest.h>

#include "case_name.h"

#include <string>
#include <type_traits>
#include <vector>

#include "latency/utilited.h"

namespace {

using kelo::CUtilited;
using Items = std::vector<std::string>;

// Owning texts in, a list out by value: callers may pass temporaries and keep theirs.
static_assert(std::is_same_v<decltype(&CUtilited::Split), Items (*)(std::string, std::string)>);
// The plain function pointer type also requires a static member, since the address of a non-static
// one would have a pointer-to-member type.
static_assert(
    std::is_same_v<decltype(&CUtilited::IsResolutionCovered), bool (*)(std::string, std::string)>);
// No data beside the virtual-table pointer that its virtual destructor brings.
static_assert(std::has_virtual_destructor_v<CUtilited>);
static_assert(std::is_default_constructible_v<CUtilited>);
static_assert(sizeof(CUtilited) == sizeof(void*));

struct SplitCase {
    const char* name;
    std::string text;
    std::string delimiter;
    Items items;
};

// The expected items follow from adding one delimiter to the text and cutting at each match. "aaa"
// with "aa" becomes "aaaaa": matches at 0 and 2 give two empty items, and the last "a" is dropped.
// An empty delimiter would match everywhere without moving on, so it is expected to give the text
// whole.
const SplitCase kSplitCases[] = {
    {"EmptyTextGivesOneEmptyItem", "", ";", {""}},
    {"LoneDelimiterGivesTwoEmptyItems", ";", ";", {"", ""}},
    {"AdjacentDelimitersGiveAnEmptyItem", "a;;b", ";", {"a", "", "b"}},
    {"LeadingDelimiterGivesAnEmptyFirstItem", ";a", ";", {"", "a"}},
    {"TrailingDelimiterGivesAnEmptyLastItem", "a;", ";", {"a", ""}},
    {"TextWithoutTheDelimiterIsOneItem", "abc", ";", {"abc"}},
    {"ResolutionAtX", "1920x1080>50", "x", {"1920", "1080>50"}},
    {"ResolutionAtGreaterThan", "1920x1080>50", ">", {"1920x1080", "50"}},
    {"EveryDelimiterCuts", "12x34x56", "x", {"12", "34", "56"}},
    {"DelimiterIsCaseSensitive", "1280X720", "x", {"1280X720"}},
    {"LongerDelimiterMatchesWithoutOverlap", "a---b", "--", {"a", "-b"}},
    {"RemainderFormingAMatchWithTheAddedCopyIsDropped", "aaa", "aa", {"", ""}},
    {"EmptyDelimiterGivesTheWholeText", "a;b", "", {"a;b"}},
    {"EmptyDelimiterAndEmptyText", "", "", {""}},
};

// The fixture has the same name as the function under test, so calls in its tests must be
// qualified with CUtilited.
class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, GivesTheItemsBetweenDelimitersInOrder) {
    const SplitCase& split = GetParam();
    EXPECT_EQ(CUtilited::Split(split.text, split.delimiter), split.items);
}

INSTANTIATE_TEST_SUITE_P(Cases, Split, ::testing::ValuesIn(kSplitCases), CaseName());

// The request comes first, as in the call, and the order matters: 1280x720 is covered by
// 1920x1080, but not the other way round.
struct CoverCase {
    const char* name;
    std::string request;
    std::string candidate;
    bool covered;
};

// Both texts are cut at x and must give exactly two parts, so "1920x1080>0x10", with three, never
// covers. The height is read from "1080>50" as 1080, up to the first character that is no digit.
// An empty part reads as 0, so a lone "x" is covered by 1x1 but not by -1x5, as 0 is greater than
// -1.
const CoverCase kCoverCases[] = {
    {"LargerCandidateCovers", "1280x720", "1920x1080>50", true},
    {"EqualSizeCovers", "1920x1080", "1920x1080>50", true},
    {"TallerRequestIsNotCovered", "1920x1200", "1920x1080>50", false},
    {"WiderRequestIsNotCovered", "2560x1080", "1920x1080>50", false},
    {"RequestComesFirst", "1920x1080", "1280x720>50", false},
    {"UpperCaseXInTheRequestIsNeverCovered", "1280X720", "1920x1080>50", false},
    {"UpperCaseXInTheCandidateNeverCovers", "1280x720", "1920X1080>50", false},
    {"SecondXInTheCandidateNeverCovers", "1280x720", "1920x1080>0x10", false},
    {"SecondXInTheRequestIsNeverCovered", "12x34x56", "1920x1080>50", false},
    {"EmptyRequestIsNeverCovered", "", "1920x1080>50", false},
    {"CandidateWithoutXNeverCovers", "1280x720", "1920>50", false},
    {"LoneXReadsAsZeroByZero", "x", "1x1>5", true},
    {"LoneXIsNotCoveredByNegativeNumbers", "x", "-1x5>5", false},
    {"MissingHeightReadsAsZero", "1280x", "1280x0>5", true},
    {"BlanksAroundTheNumbersDoNotChangeThem", " 1920 x 1080 ", "1920x1080>50", true},
    {"BlanksDoNotHideALargerHeight", " 1920 x 1081 ", "1920x1080>50", false},
    {"NumbersCompareSigned", "-1x-1", "0x0>5", true},
};

class IsResolutionCovered : public ::testing::TestWithParam<CoverCase> {};

TEST_P(IsResolutionCovered, ComparesWidthAndHeightOfExactlyOneX) {
    const CoverCase& cover = GetParam();
    EXPECT_EQ(CUtilited::IsResolutionCovered(cover.request, cover.candidate), cover.covered);
}

INSTANTIATE_TEST_SUITE_P(Cases, IsResolutionCovered, ::testing::ValuesIn(kCoverCases), CaseName());

}  // namespace

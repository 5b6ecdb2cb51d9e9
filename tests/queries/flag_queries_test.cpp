// SPDX-License-Identifier: MIT
// The numeric flags on the fake store: a flag is set exactly when its value reads as
// a non-zero decimal number.
#include <gtest/gtest.h>

#include "case_name.h"

#include <string>

#include "KeloCaptureCardID.h"
#include "fake_store.h"

namespace {

char kDevice[] = "PCI\\VEN_F1A0&DEV_3303";

struct FlagCase {
    const char* name;
    std::string value;
    bool flag;
};

const FlagCase kFlagCases[] = {
    {"One", "1", true},
    {"Two", "2", true},
    {"MinusOne", "-1", true},
    {"PlusSeven", "+7", true},
    {"LeadingBlank", " 1", true},
    {"LeadingTab", "\t1", true},
    {"LeadingVerticalTabAndFormFeed", "\v\f1", true},
    {"StopsAtALetter", "1abc", true},
    {"StopsAtAPoint", "1.5", true},
    {"PastTheUnsignedRangeDoesNotWrapToZero", "4294967296", true},
    {"PastTheNegativeRangeDoesNotWrapToZero", "-4294967296", true},
    {"LeadingZerosBeforeADigit", "007", true},
    {"Zero", "0", false},
    {"DoubleZero", "00", false},
    {"MinusZero", "-0", false},
    {"PlusZero", "+0", false},
    {"Empty", "", false},
    {"ZeroPointFive", "0.5", false},
    {"HexadecimalPrefixIsNotRead", "0x1", false},
    {"UpperCaseWord", "TRUE", false},
    {"LowerCaseWord", "true", false},
    {"Yes", "yes", false},
    {"SignAlone", "-", false},
    {"BlankBetweenSignAndDigit", "- 1", false},
    {"TwoSigns", "+-1", false},
    {"NonBreakingSpaceIsNotWhiteSpace",
     "\xA0"
     "1",
     false},
};

class FlagRule : public ::testing::TestWithParam<FlagCase> {
  protected:
    void SetUp() override { fake_store::Reset(); }
};

TEST_P(FlagRule, IsSetExactlyForANonZeroNumber) {
    const FlagCase& flag = GetParam();
    fake_store::SetValue(kDevice, "SdiSource", flag.value);
    EXPECT_EQ(IsHasSDISource(kDevice), flag.flag);
}

// Its missing-key default is true, but a stored value that is no number is false.
TEST_P(FlagRule, IgnoreOriginalPtsFollowsTheRuleWhenFound) {
    const FlagCase& flag = GetParam();
    fake_store::SetValue(kDevice, "IgnoreOriginalPts", flag.value);
    EXPECT_EQ(IsIgnoreOriginalPts(kDevice), flag.flag);
}

// The two exports read one key and so never disagree.
TEST_P(FlagRule, DisableDefaultBufferAndRerunGraphAgree) {
    const FlagCase& flag = GetParam();
    fake_store::SetValue(kDevice, "DisableDefaultBuffer", flag.value);
    EXPECT_EQ(IsDisableDefaultBuffer(kDevice), flag.flag);
    EXPECT_EQ(NeedRerunGraphIfNoVideoData(kDevice), flag.flag);
}

INSTANTIATE_TEST_SUITE_P(Values, FlagRule, ::testing::ValuesIn(kFlagCases), CaseName());

}  // namespace

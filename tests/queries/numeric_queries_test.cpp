// SPDX-License-Identifier: MIT
// The numeric queries on the fake store: which reading each export applies to its
// value, how a number reaches the host, and the null out-pointer.
#include <gtest/gtest.h>

#include "case_name.h"

#include <cstdint>
#include <limits>

#include "attribute_exports.h"
#include "fake_store.h"

namespace {

using attribute_exports::Answer;
using attribute_exports::Ask;
using attribute_exports::AskPlain;
using attribute_exports::AskThrough;
using attribute_exports::Result;
using attribute_exports::Wrote;

// Held in 64 bits to match the fields of Answer, so signed and unsigned 32-bit results compare
// without wrapping.
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();

char kDevice[] = "USB\\VID_F1A0&PID_3302";

// The written number is unsigned and widens to 64 bits without a sign: a stored "-1" is seen as
// 4294967295. A row's value must not read as 0x5A5A5A5A, the marker in AskThrough, or its write
// would count as none.
const Ask kColorPattern = AskThrough<KELO_ULONG, GetColorPattern>;
const Ask kStillPinInfo = AskThrough<KELO_ULONG, GetStillPinInfo>;
// The two format queries also show "-1" as 0xFFFFFFFF, while the PTS correction keeps its sign, so
// "-3" gives -30000.
const Ask kDefaultVideoFormat = AskPlain<GetDefaultVideoFormat>;
const Ask kSupportVideoFormat = AskPlain<GetDeviceSupportVideoFormat>;
const Ask kPtsCorrection = AskPlain<GetDevicePtsCorrection>;

// Use Wrote for the pointer exports and Result for those that return their number; the two never
// compare equal, even for a zero.
struct NumericCase {
    const char* name;
    Ask ask;
    const char* key;
    const char* value;
    Answer answer;
};

// Readings saturate at the signed 32-bit range even where the result is unsigned: hexadecimal
// "FFFFFFFF" stops at 0x7FFFFFFF, though "-1" reaches 0xFFFFFFFF. A decimal reading of "0x1F"
// stops at the "x" and gives 0. For the PTS correction, 214748 times 10000 is 2147480000 and still
// fits below 2147483647; 214749 would give 2147490000 and so becomes the maximum.
const NumericCase kNumericCases[] = {
    // Decimal, through a pointer: the number's 32-bit pattern, and a write whenever found.
    {"ColorPatternMinusOneIsAllOnes", kColorPattern, "ColorFormulaPattern", "-1",
     Wrote(true, 0xFFFFFFFF)},
    {"ColorPatternWithoutNumberWritesZero", kColorPattern, "ColorFormulaPattern", "none",
     Wrote(true, 0)},
    {"ColorPatternEmptyValueWritesZero", kColorPattern, "ColorFormulaPattern", "", Wrote(true, 0)},
    {"StillPinInfoStopsAtTheFirstLetter", kStillPinInfo, "StillPinInfo", " +12abc",
     Wrote(true, 12)},
    {"StillPinInfoIsNotHexadecimal", kStillPinInfo, "StillPinInfo", "0x1F", Wrote(true, 0)},
    {"StillPinInfoSaturates", kStillPinInfo, "StillPinInfo", "99999999999", Wrote(true, kIntMax)},
    // Hexadecimal, returned.
    {"DefaultFormatUpperCaseDigits", kDefaultVideoFormat, "SupportVideoFormat", "1F", Result(31)},
    {"DefaultFormatLowerCasePrefix", kDefaultVideoFormat, "SupportVideoFormat", "0x1F", Result(31)},
    {"DefaultFormatUpperCasePrefix", kDefaultVideoFormat, "SupportVideoFormat", "0X1f", Result(31)},
    {"DefaultFormatSaturatesAboveTheSignedRange", kDefaultVideoFormat, "SupportVideoFormat",
     "FFFFFFFF", Result(0x7FFFFFFF)},
    {"DefaultFormatMinusOneIsAllOnes", kDefaultVideoFormat, "SupportVideoFormat", "-1",
     Result(0xFFFFFFFF)},
    {"DefaultFormatStartingWithGIsZero", kDefaultVideoFormat, "SupportVideoFormat", "G1",
     Result(0)},
    {"SupportFormatAfterBlanksAndSign", kSupportVideoFormat, "DeviceSupportVideoFormat", "\t+0x10",
     Result(16)},
    {"SupportFormatMostNegative", kSupportVideoFormat, "DeviceSupportVideoFormat", "-80000000",
     Result(0x80000000)},
    // The PTS correction: milliseconds times 10000, saturating beyond 32 bits.
    {"PtsFive", kPtsCorrection, "DevicePtsCorrection", "5", Result(50000)},
    {"PtsMinusThree", kPtsCorrection, "DevicePtsCorrection", "-3", Result(-30000)},
    {"PtsLargestExact", kPtsCorrection, "DevicePtsCorrection", "214748", Result(2147480000)},
    {"PtsSmallestExact", kPtsCorrection, "DevicePtsCorrection", "-214748", Result(-2147480000)},
    {"PtsJustAboveSaturates", kPtsCorrection, "DevicePtsCorrection", "214749", Result(kIntMax)},
    {"PtsJustBelowSaturates", kPtsCorrection, "DevicePtsCorrection", "-214749", Result(kIntMin)},
    {"PtsSaturatedReadingSaturates", kPtsCorrection, "DevicePtsCorrection", "99999999999",
     Result(kIntMax)},
    {"PtsWithoutNumberIsZero", kPtsCorrection, "DevicePtsCorrection", "soon", Result(0)},
};

// Many rows store under the same key, so the store is cleared before each one.
class NumericQueries : public ::testing::TestWithParam<NumericCase> {
  protected:
    void SetUp() override { fake_store::Reset(); }
};

// The comparison covers the result and the write together: for "none", a true answer that left the
// number untouched would not equal Wrote(true, 0).
TEST_P(NumericQueries, ReadsTheValueAsItsExportDoes) {
    const NumericCase& numeric = GetParam();
    fake_store::SetValue(kDevice, numeric.key, numeric.value);
    EXPECT_EQ(numeric.ask(kDevice), numeric.answer);
}

INSTANTIATE_TEST_SUITE_P(Values, NumericQueries, ::testing::ValuesIn(kNumericCases), CaseName());

// Holds the export itself, since an Ask passes a valid pointer of its own and cannot pass null.
struct PointerExport {
    const char* name;
    bool (*query)(char*, KELO_ULONG*);
    const char* key;
};

// GetDeviceApiType takes an int pointer and does not fit this type; its null case is in
// classification_queries_test.cpp.
const PointerExport kPointerExports[] = {
    {"GetColorPattern", GetColorPattern, "ColorFormulaPattern"},
    {"GetStillPinInfo", GetStillPinInfo, "StillPinInfo"},
};

class NullNumberPointer : public ::testing::TestWithParam<PointerExport> {
  protected:
    void SetUp() override { fake_store::Reset(); }
};

// Without the guard the export writes through null once the key is found.
TEST_P(NullNumberPointer, AnswersFalseWithoutAskingTheStore) {
    const PointerExport& pointer = GetParam();
    // With the key missing both exports answer false anyway, so a stored value is needed to tie
    // the false below to the null pointer.
    fake_store::SetValue(kDevice, pointer.key, "3");
    EXPECT_FALSE(pointer.query(kDevice, nullptr));
    // The pointer has to be checked before the lookup, not just before the write.
    EXPECT_TRUE(fake_store::Lookups().empty());
}

INSTANTIATE_TEST_SUITE_P(BothPointerExports, NullNumberPointer,
                         ::testing::ValuesIn(kPointerExports), CaseName());

}  // namespace

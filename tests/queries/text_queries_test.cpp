// SPDX-License-Identifier: MIT
// The nine text queries: which key and lookup each uses, and the copy rule.
#include <gtest/gtest.h>

#include "case_name.h"

#include <cstring>
#include <string>

#include "KeloCaptureCardID.h"
#include "fake_store.h"

namespace {

using fake_store::Operation;
using TextQuery = bool (*)(char*, char*, int);

// Checks the text exports against the fake store in two parameterised suites. TextExports runs
// each row of kTextExports with the value stored under the expected key and lookup, then again
// with it stored under the other lookup, where the export must answer false. CopyRule covers how a
// found value reaches the caller's buffer, through GetStreamEngineName alone, by varying value,
// length and destination. Both suites fill the destination with a known byte first, so that
// untouched bytes can be told from written ones.
struct TextExport {
    const char* name;
    TextQuery query;
    Operation operation;
    const char* key;
};

// The key cannot be derived from the export's name: GetDeviceNickName reads DeviceName, and
// GetUVCCaptureFilterName reads CaptureFilterName. The two audio keys each serve a pair of exports
// that differ only in the lookup, so for those rows the operation is the part that tells them
// apart.
const TextExport kTextExports[] = {
    {"GetStreamEngineName", GetStreamEngineName, Operation::ByPnpid, "StreamEngineName"},
    {"GetStreamEngineFilterName", GetStreamEngineFilterName, Operation::ByPnpid,
     "StreamEngineFilterName"},
    {"GetAudioStreamEngineName", GetAudioStreamEngineName, Operation::ByName,
     "AudioStreamEngineName"},
    {"GetAudioStreamEngineNameByPnpid", GetAudioStreamEngineNameByPnpid, Operation::ByPnpid,
     "AudioStreamEngineName"},
    {"GetAudioStreamEngineFilterName", GetAudioStreamEngineFilterName, Operation::ByName,
     "AudioStreamEngineFilterName"},
    {"GetAudioStreamEngineFilterNameByPnpid", GetAudioStreamEngineFilterNameByPnpid,
     Operation::ByPnpid, "AudioStreamEngineFilterName"},
    {"GetUVCCaptureFilterName", GetUVCCaptureFilterName, Operation::ByPnpid, "CaptureFilterName"},
    {"GetDeviceNickName", GetDeviceNickName, Operation::ByPnpid, "DeviceName"},
    {"GetSupport5994FpsVersion", GetSupport5994FpsVersion, Operation::ByPnpid,
     "Support5994Version"},
};

// A mutable array, because the exports take the identifier as a plain char pointer.
char kDevice[] = "PCI\\VEN_1AF4&DEV_0042";

class TextExports : public ::testing::TestWithParam<TextExport> {
  protected:
    // Stored values and recorded lookups outlive a test. Without the reset, a value left by one
    // test could answer another, and the check for exactly one lookup would count earlier calls.
    void SetUp() override { fake_store::Reset(); }
};

TEST_P(TextExports, CopiesTheValueOfItsKeyFromItsLookup) {
    const TextExport& text = GetParam();
    fake_store::SetValue(text.operation, kDevice, text.key, "Value");
    char destination[8];
    // The value has five bytes and the buffer eight, so the expected "ValueXXX" also shows that no
    // NUL follows the copy.
    std::memset(destination, 'X', sizeof destination);
    EXPECT_TRUE(text.query(kDevice, destination, 8));
    EXPECT_EQ(std::string(destination, 8), "ValueXXX");
    const auto lookups = fake_store::Lookups();
    // Stops the test here on a wrong count, since the lines below index the first lookup.
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].operation, text.operation);
    EXPECT_EQ(lookups[0].key, text.key);
}

TEST_P(TextExports, AnswersFalseAndWritesNothingWhenTheKeyIsMissing) {
    const TextExport& text = GetParam();
    // The same key under the other lookup must not be found.
    const Operation other =
        text.operation == Operation::ByName ? Operation::ByPnpid : Operation::ByName;
    fake_store::SetValue(other, kDevice, text.key, "Value");
    char destination[8];
    std::memset(destination, 'X', sizeof destination);
    EXPECT_FALSE(text.query(kDevice, destination, 8));
    EXPECT_EQ(std::string(destination, 8), "XXXXXXXX");
}

INSTANTIATE_TEST_SUITE_P(AllNine, TextExports, ::testing::ValuesIn(kTextExports), CaseName());

struct CopyCase {
    const char* name;
    std::string value;
    int length;
    // Passes null in place of the buffer. The buffer is compared all the same and must keep its
    // fill.
    bool nullDestination;
    bool expected;
    std::size_t bytesWritten;  // of the value, from the start of the destination
};

// The length is an inclusive limit: 255 bytes fit a length of 255, but six bytes with a length of
// 5 are refused whole, not cut. An empty value is a success with nothing to copy, so it gives true
// even with length 0 or a null destination, where a value of some length gives false.
const CopyCase kCopyCases[] = {
    {"ShortValueLeavesTheRestUntouched", "abc", 10, false, true, 3},
    {"ValueOfExactlyTheLength", std::string(255, 'v'), 255, false, true, 255},
    {"EmptyValueWritesNothing", "", 10, false, true, 0},
    {"EmptyValueWithLengthZero", "", 0, false, true, 0},
    {"EmptyValueWithNullDestination", "", 10, true, true, 0},
    {"ValueLongerThanTheLengthWritesNothing", "abcdef", 5, false, false, 0},
    {"NegativeLengthWritesNothing", "abc", -1, false, false, 0},
    {"NullDestinationWithAValue", "abc", 10, true, false, 0},
};

class CopyRule : public ::testing::TestWithParam<CopyCase> {
  protected:
    void SetUp() override { fake_store::Reset(); }
};

TEST_P(CopyRule, CopiesOnlyWhatFitsAndNeverTerminates) {
    const CopyCase& copy = GetParam();
    fake_store::SetValue(kDevice, "StreamEngineName", copy.value);
    // Larger than the longest value in the table, 255 bytes, so a write past the value's end lands
    // in bytes that the comparison covers.
    char destination[300];
    std::memset(destination, 0x58, sizeof destination);
    char* target = copy.nullDestination ? nullptr : destination;
    EXPECT_EQ(GetStreamEngineName(kDevice, target, copy.length), copy.expected);
    // Describes all 300 bytes. For "abc" that is three bytes of value and 297 of fill; for a
    // refused copy it is 300 of fill.
    const std::string expected =
        copy.value.substr(0, copy.bytesWritten) + std::string(300 - copy.bytesWritten, 0x58);
    EXPECT_EQ(std::string(destination, 300), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyRule, ::testing::ValuesIn(kCopyCases), CaseName());

}  // namespace

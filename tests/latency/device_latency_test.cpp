// SPDX-License-Identifier: MIT
// GetDeviceLatency on the fake store: how the "Latency" value is read, the one
// lookup it makes, and that nothing it makes outlives the call.
#include <gtest/gtest.h>

#include "case_name.h"

#include <string>

#include "KeloCaptureCardID.h"
#include "allocation_tracker.h"
#include "fake_store.h"

namespace {

using fake_store::Operation;

// A writable array, as the interface takes the identifier as char*. Its address matters too: one
// test checks that the store receives this very pointer.
char kDevice[] = "PCI\\VEN_F1A0&DEV_7A01";

// Semicolons part the entries. In each, the first underscore-separated field names the format and
// the later ones are WIDTHxHEIGHT>NUMBER. The answer is the number times 10,000, so 33 is expected
// as 330000.
const std::string kThreeEntries =
    "H264_1280x720>60_1920x1080>80;MJPG_1920x1080>33;YUY2_640x480>20_1920x1080>40";
// Every format word is in the format field.
const std::string kEveryWord = "H264MJPGYUY2UYUV_1920x1080>12";

// Lets a case ask for a number that has no format word, such as 3 or -1.
LATENCY_FORMAT Format(int value) { return static_cast<LATENCY_FORMAT>(value); }

// 255 bytes, the longest value the store writes, with the only H264 entry at its end.
std::string LongValueEndingInH264() {
    std::string value;
    // Each entry is 15 bytes long, so fifteen of them make 225, and the last entry adds 30 to
    // reach 255. The leading zeros are padding. The 7 is the very last byte, so a reading that
    // stops one byte early gives 0 and not 70000.
    for (int entry = 0; entry < 15; ++entry) value += "MJPG_640x480>1;";
    value += "H264_1920x1080>000000000000007";
    return value;
}

// The value is what the store is programmed with, format and resolution are the request, and
// latency is the exact answer expected, with 0 for nothing found.
struct LatencyCase {
    const char* name;
    std::string value;
    LATENCY_FORMAT format;
    const char* resolution;
    int latency;
};

// Built at start-up from the two strings above, so it must stay below them. In the three-entry
// table a 1600x900 request passes over 1280x720>60 and takes 1920x1080>80, giving 800000. The
// first covering field settles the answer even when its number is empty or has no digits: the
// result is then 0, although a later field would cover. The limits follow from the factor of
// 10,000: 214748 gives 2147480000, which fits a 32-bit int, while 214749 would give 2147490000 and
// is held at 2147483647.
const LatencyCase kLatencyCases[] = {
    // The three-entry table.
    {"MjpgInTheSecondEntry", kThreeEntries, LATENCY_FORMAT_MJPG, "1280x720", 330000},
    {"EqualSizeCovers", kThreeEntries, LATENCY_FORMAT_H264, "1280x720", 600000},
    {"TooSmallFieldIsPassedOver", kThreeEntries, LATENCY_FORMAT_H264, "1600x900", 800000},
    {"NoFieldCovers", kThreeEntries, LATENCY_FORMAT_H264, "3840x2160", 0},
    {"TooNarrowFieldIsPassedOver", kThreeEntries, LATENCY_FORMAT_YUY2, "720x576", 400000},
    {"NoEntryHoldsTheWord", kThreeEntries, LATENCY_FORMAT_UYUV, "640x480", 0},
    {"FormatThreeHasNoWord", kThreeEntries, Format(3), "640x480", 0},
    {"TrailingSemicolonChangesNothing", kThreeEntries + ";", LATENCY_FORMAT_MJPG, "1280x720",
     330000},
    // Which field wins.
    {"FirstCoveringFieldWinsOverATighterOne", "H264_1920x1080>80_1280x720>60", LATENCY_FORMAT_H264,
     "1280x720", 800000},
    {"FormatSpreadOverTwoEntries", "H264_640x480>10;H264_1920x1080>30", LATENCY_FORMAT_H264,
     "1280x720", 300000},
    {"CoveringFieldWithoutGreaterThanIsPassedOver", "H264_1920x1080_3840x2160>90",
     LATENCY_FORMAT_H264, "1280x720", 900000},
    {"FieldWithASecondXNeverCovers", "H264_1920x1080>0x10_3840x2160>90", LATENCY_FORMAT_H264,
     "1280x720", 900000},
    {"EmptyEntriesAndFieldsMatchNothing", ";;H264__1920x1080>12__;", LATENCY_FORMAT_H264,
     "1280x720", 120000},
    {"LongestValueIsReadToItsEnd", LongValueEndingInH264(), LATENCY_FORMAT_H264, "1280x720", 70000},
    // The format field.
    {"TwoWordsServeTheFirst", "MJPG/H264_1920x1080>12", LATENCY_FORMAT_MJPG, "1280x720", 120000},
    {"TwoWordsServeTheSecond", "MJPG/H264_1920x1080>12", LATENCY_FORMAT_H264, "1280x720", 120000},
    {"WordAnywhereInTheFormatField", "hw-H264-main_1920x1080>12", LATENCY_FORMAT_H264, "1280x720",
     120000},
    {"OnlyTheFirstFieldIsTheFormatField", "MJPG_H264_1920x1080>12", LATENCY_FORMAT_H264, "1280x720",
     0},
    {"FormatWordIsCaseSensitive", "h264_1920x1080>12", LATENCY_FORMAT_H264, "1280x720", 0},
    {"UyuvHasItsWord", kEveryWord, LATENCY_FORMAT_UYUV, "1280x720", 120000},
    {"FormatZeroHasNoWord", kEveryWord, Format(0), "1280x720", 0},
    {"FormatFiveHasNoWord", kEveryWord, Format(5), "1280x720", 0},
    {"FormatSevenHasNoWord", kEveryWord, Format(7), "1280x720", 0},
    {"NegativeFormatHasNoWord", kEveryWord, Format(-1), "1280x720", 0},
    // The request.
    {"UpperCaseXRequestIsNeverCovered", "H264_1920x1080>12", LATENCY_FORMAT_H264, "1280X720", 0},
    {"EmptyRequestIsNeverCovered", "H264_1920x1080>12", LATENCY_FORMAT_H264, "", 0},
    // The value's shape.
    {"EmptyValue", "", LATENCY_FORMAT_H264, "1280x720", 0},
    {"FormatFieldAlone", "H264", LATENCY_FORMAT_H264, "1280x720", 0},
    // The latency number.
    {"OnlyTheTextUpToTheSecondGreaterThanCounts", "H264_1920x1080>50>7", LATENCY_FORMAT_H264,
     "1280x720", 500000},
    {"NegativeNumberGivesANegativeLatency", "H264_1920x1080>-3", LATENCY_FORMAT_H264, "1280x720",
     -30000},
    {"EmptyNumberEndsTheSearch", "H264_1920x1080>_3840x2160>90", LATENCY_FORMAT_H264, "1280x720",
     0},
    {"NumberWithoutDigitsEndsTheSearch", "H264_1920x1080>abc;H264_3840x2160>90",
     LATENCY_FORMAT_H264, "1280x720", 0},
    {"LargestExactNumber", "H264_1920x1080>214748", LATENCY_FORMAT_H264, "1280x720", 2147480000},
    {"SmallestExactNumber", "H264_1920x1080>-214748", LATENCY_FORMAT_H264, "1280x720", -2147480000},
    {"ProductAboveTheRangeSaturates", "H264_1920x1080>214749", LATENCY_FORMAT_H264, "1280x720",
     2147483647},
    {"ProductBelowTheRangeSaturates", "H264_1920x1080>-214749", LATENCY_FORMAT_H264, "1280x720",
     -2147483647 - 1},
    {"NumberBeyondTheReadingSaturates", "H264_1920x1080>99999999999", LATENCY_FORMAT_H264,
     "1280x720", 2147483647},
};

class LatencyTable : public ::testing::TestWithParam<LatencyCase> {
  protected:
    // The fake's state is shared by the whole process, so a value, a throw setting or disabled
    // recording from an earlier test would otherwise leak into this one.
    void SetUp() override { fake_store::Reset(); }
};

TEST_P(LatencyTable, GivesTheFirstCoveringFieldsLatencyInMediaTime) {
    const LatencyCase& latency = GetParam();
    fake_store::SetValue(kDevice, "Latency", latency.value);
    // A writable copy, since the call takes a non-const pointer. It also leaves the original text
    // to compare with afterwards.
    std::string resolution = latency.resolution;
    EXPECT_EQ(GetDeviceLatency(kDevice, latency.format, resolution.data()), latency.latency);
    EXPECT_EQ(resolution, latency.resolution);  // the caller's text is left as it was
}

INSTANTIATE_TEST_SUITE_P(Cases, LatencyTable, ::testing::ValuesIn(kLatencyCases), CaseName());

class DeviceLatency : public ::testing::Test {
  protected:
    void SetUp() override { fake_store::Reset(); }
};

TEST_F(DeviceLatency, MissingKeyGivesZero) {
    // Two near misses, the right key under the other operation and the key in lower case. Either
    // would give 120000 if the library accepted it, so 0 shows that the operation and the case of
    // the key both matter.
    fake_store::SetValue(Operation::ByName, kDevice, "Latency", "H264_1920x1080>12");
    fake_store::SetValue(kDevice, "latency", "H264_1920x1080>12");
    char resolution[] = "1280x720";
    EXPECT_EQ(GetDeviceLatency(kDevice, LATENCY_FORMAT_H264, resolution), 0);
}

TEST_F(DeviceLatency, NullResolutionGivesZeroWithoutBeingRead) {
    // This value would cover an ordinary request, so the 0 comes from the null resolution and not
    // from a missing entry.
    fake_store::SetValue(kDevice, "Latency", "H264_1920x1080>12");
    EXPECT_EQ(GetDeviceLatency(kDevice, LATENCY_FORMAT_H264, nullptr), 0);
}

// A format without a word and a null resolution change only the answer, not the lookup.
TEST_F(DeviceLatency, LooksLatencyUpOnceByPnpidWhateverItIsAsked) {
    fake_store::SetValue(kDevice, "Latency", "H264_1920x1080>12");
    char resolution[] = "1280x720";
    // The answers are ignored here, as only the lookups count: an ordinary request, a format
    // without a word, a null resolution and a null device, in the order that the loop below relies
    // on.
    GetDeviceLatency(kDevice, LATENCY_FORMAT_H264, resolution);
    GetDeviceLatency(kDevice, Format(3), resolution);
    GetDeviceLatency(kDevice, LATENCY_FORMAT_H264, nullptr);
    GetDeviceLatency(nullptr, LATENCY_FORMAT_H264, resolution);
    const auto lookups = fake_store::Lookups();
    ASSERT_EQ(lookups.size(), 4u);
    for (std::size_t call = 0; call < lookups.size(); ++call) {
        SCOPED_TRACE(call);
        EXPECT_EQ(lookups[call].operation, Operation::ByPnpid);
        EXPECT_EQ(lookups[call].key, "Latency");
        // Compares addresses, not text, so a library that passed on a copy of the identifier would
        // fail. The last call must hand its null device to the store as it is.
        EXPECT_EQ(lookups[call].device, call == 3 ? nullptr : kDevice);
        // The buffer has to be cleared before the lookup. At 256 bytes it holds the longest value
        // of 255 and still has room for a NUL.
        EXPECT_TRUE(lookups[call].bufferAllZero);
        EXPECT_EQ(lookups[call].size, 256);
    }
}

// No expected answer, because the test looks only at memory. A null resolution here is passed to
// the library as null.
struct PathCase {
    const char* name;
    LATENCY_FORMAT format;
    const char* resolution;
};

// Ways out of the lookup over a value of several entries.
const PathCase kPathCases[] = {
    {"FoundInTheFirstEntry", LATENCY_FORMAT_H264, "1280x720"},
    {"FoundInALaterEntry", LATENCY_FORMAT_YUY2, "720x576"},
    {"NotFoundAfterEveryEntry", LATENCY_FORMAT_H264, "3840x2160"},
    {"FormatWithoutWord", Format(3), "1280x720"},
    {"NullResolution", LATENCY_FORMAT_H264, nullptr},
};

class EveryPath : public ::testing::TestWithParam<PathCase> {
  protected:
    void SetUp() override { fake_store::Reset(); }
};

TEST_P(EveryPath, FreesTheInstanceAndEveryTextAndListBeforeReturning) {
    const PathCase& path = GetParam();
    // The addition puts an empty entry and a field with no numbers behind the three entries, so
    // the search that finds nothing passes through those shapes as well.
    fake_store::SetValue(kDevice, "Latency", kThreeEntries + ";;UYUV_x>1");
    std::string resolution = path.resolution == nullptr ? "" : path.resolution;
    char* request = path.resolution == nullptr ? nullptr : resolution.data();
    // Opened after the test's own strings are made, so that only what the call allocates falls
    // inside the scope.
    allocation_tracker::Scope scope;
    GetDeviceLatency(kDevice, path.format, request);
    // Without this, a tracker that saw nothing would also report zero live blocks and the next
    // check would prove nothing.
    EXPECT_FALSE(scope.Blocks().empty());  // the instance, at least
    EXPECT_EQ(scope.LiveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Paths, EveryPath, ::testing::ValuesIn(kPathCases), CaseName());

// The value is read where the store wrote it: the store instance is the call's only
// allocation, on the longest value as on the shortest.
TEST_F(DeviceLatency, AllocatesNothingButTheStoreInstance) {
    fake_store::SetRecording(false);
    // The loop's strings and the copy that SetValue stores are made before the scope opens. Each
    // round has its own scope, so the count of one holds for a single call.
    for (const std::string& value : {kThreeEntries, LongValueEndingInH264()}) {
        fake_store::SetValue(kDevice, "Latency", value);
        char resolution[] = "1280x720";
        allocation_tracker::Scope scope;
        const int latency = GetDeviceLatency(kDevice, LATENCY_FORMAT_H264, resolution);
        // Shows that the value was really searched, with 600000 for the first and 70000 for the
        // second. A call that gave up early could also get by with one allocation.
        EXPECT_NE(latency, 0) << value;
        EXPECT_EQ(scope.Blocks().size(), 1u) << value;
    }
}

TEST_F(DeviceLatency, StoreExceptionReachesTheCallerWithEverythingFreed) {
    fake_store::SetValue(kDevice, "Latency", kThreeEntries);
    fake_store::ThrowOnLookup(true);
    char resolution[] = "1280x720";
    allocation_tracker::Scope scope;
    // The exception is caught and destroyed within this statement, so it is not among the live
    // blocks counted next.
    EXPECT_THROW(GetDeviceLatency(kDevice, LATENCY_FORMAT_H264, resolution),
                 fake_store::StoreFailure);
    EXPECT_EQ(scope.LiveCount(), 0u);
}

}  // namespace

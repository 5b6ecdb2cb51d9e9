// SPDX-License-Identifier: MIT
// The classification queries on the fake store: each export's word test on its
// value, GetDeviceApiType's order of words, and IsNoCrossbarDevice's two lookups.
#include <gtest/gtest.h>

#include "case_name.h"

#include <optional>
#include <string>

#include "KeloCaptureCardID.h"
#include "fake_store.h"

namespace {

using Classify = bool (*)(char*);

// A writable array, since the exports take char* and a string literal does not convert to it.
// Values are stored under this same string, so a lookup for the device finds them.
char kDevice[] = "USB\\VID_F1A0&PID_3304&MI_00";

// One export, the key it reads, a stored value and the expected answer. The key has to be the one
// the export looks up: under another key the value goes unseen and the export gives its
// missing-key answer, which is false for the exports listed here. A row expecting false would then
// pass without testing the word.
struct WordCase {
    const char* name;
    Classify query;
    const char* key;
    std::string value;
    bool answer;
};

// Each export has a row that answers true, which proves its key, and most have near misses beside
// it: another case, a cut word, an added blank. "UVC " fails an equality test that a substring
// test would pass, while "untrue" passes because upper-casing gives "UNTRUE", which holds "TRUE".
// The high bytes around "tRuE" are negative where char is signed, so they try the upper-casing
// outside plain ASCII.
const WordCase kWordCases[] = {
    // Present: any value, the empty one included.
    {"SupportedWithAnEmptyType", DetectionCardSupport, "DeviceType", "", true},
    {"SupportedWhateverTheType", DetectionCardSupport, "DeviceType", "Anything", true},
    // Equals "UVC".
    {"UvcExactly", IsKeloUVCDevice, "DeviceType", "UVC", true},
    {"UvcWithASuffix", IsKeloUVCDevice, "DeviceType", "UVC2", false},
    {"UvcWithATrailingBlank", IsKeloUVCDevice, "DeviceType", "UVC ", false},
    {"UvcWithALeadingBlank", IsKeloUVCDevice, "DeviceType", " UVC", false},
    {"UvcInLowerCase", IsKeloUVCDevice, "DeviceType", "uvc", false},
    {"UvcEmptyType", IsKeloUVCDevice, "DeviceType", "", false},
    // Equals "SWEncodeGraph".
    {"SwEncodeExactly", IsKeloSwEncode, "GraphAPI", "SWEncodeGraph", true},
    {"SwEncodeWithASuffix", IsKeloSwEncode, "GraphAPI", "SWEncodeGraph2", false},
    {"SwEncodeInLowerCase", IsKeloSwEncode, "GraphAPI", "swencodegraph", false},
    {"HwEncodeGraph", IsKeloSwEncode, "GraphAPI", "HWEncodeGraph", false},
    // Contains "TRUE" after upper-casing.
    {"WebcamUpperCase", IsKeloWebcamDevice, "IsWebCam", "TRUE", true},
    {"WebcamLowerCase", IsKeloWebcamDevice, "IsWebCam", "true", true},
    {"WebcamInASentence", IsKeloWebcamDevice, "IsWebCam", "is true", true},
    {"WebcamUntrueHoldsTheWord", IsKeloWebcamDevice, "IsWebCam", "untrue", true},
    {"WebcamOne", IsKeloWebcamDevice, "IsWebCam", "1", false},
    {"WebcamSpacedOut", IsKeloWebcamDevice, "IsWebCam", "T R U E", false},
    {"WebcamEmpty", IsKeloWebcamDevice, "IsWebCam", "", false},
    {"ScalerMixedCase", IsDeviceHasScaler, "HasScaler", "True", true},
    {"ScalerBesideHighBytes", IsDeviceHasScaler, "HasScaler", "\xE9tRuE\xFF", true},
    {"ScalerYes", IsDeviceHasScaler, "HasScaler", "yes", false},
    {"HardCodeMixedCase", UseHardCodeSupportResolution, "HardCodeSupportResolution", "tRUe", true},
    {"HardCodeOne", UseHardCodeSupportResolution, "HardCodeSupportResolution", "1", false},
    // Contains "TRUE", case-sensitive.
    {"MultiAudioUpperCase", IsMultiAudioDevice, "MultiAudio", "TRUE", true},
    {"MultiAudioNotTrueHoldsTheWord", IsMultiAudioDevice, "MultiAudio", "NOT TRUE", true},
    {"MultiAudioLowerCase", IsMultiAudioDevice, "MultiAudio", "true", false},
    {"MultiAudioMixedCase", IsMultiAudioDevice, "MultiAudio", "True", false},
    // Contains "AudioStreamEngine", case-sensitive.
    {"VolumeExactly", IsUseAudioSECtrlVolume, "VolumeControl", "AudioStreamEngine", true},
    {"VolumeInsideAWord", IsUseAudioSECtrlVolume, "VolumeControl", "UseAudioStreamEngineVolume",
     true},
    {"VolumeLowerCase", IsUseAudioSECtrlVolume, "VolumeControl", "audiostreamengine", false},
    {"VolumeCutShort", IsUseAudioSECtrlVolume, "VolumeControl", "AudioStream", false},
};

// The rows share one device and several share a key, so a value left from an earlier row could
// answer for the next one without this reset.
class WordTests : public ::testing::TestWithParam<WordCase> {
  protected:
    void SetUp() override { fake_store::Reset(); }
};

// The value goes in before the query, so the answer comes from the word test and not from the
// missing-key default.
TEST_P(WordTests, ClassifyTheValueOfTheirKey) {
    const WordCase& word = GetParam();
    fake_store::SetValue(kDevice, word.key, word.value);
    EXPECT_EQ(word.query(kDevice), word.answer);
}

INSTANTIATE_TEST_SUITE_P(Values, WordTests, ::testing::ValuesIn(kWordCases), CaseName());

class DetectionCardSupportTest : public ::testing::Test {
  protected:
    void SetUp() override { fake_store::Reset(); }
};

// The entry is stored under a null device. An export that passed the null on would find it and
// answer true, so a false here cannot come from a lookup that merely failed.
TEST_F(DetectionCardSupportTest, NullDeviceIsNotSupportedAndTheStoreIsNotAsked) {
    fake_store::SetValue(fake_store::Operation::ByPnpid, std::nullopt, "DeviceType", "General");
    EXPECT_FALSE(DetectionCardSupport(nullptr));
    EXPECT_TRUE(fake_store::Lookups().empty());
}

// An empty value and no entry are different cases: one is found but names no known word, the other
// fails the lookup. Both have to end at 1.
struct ApiTypeCase {
    const char* name;
    std::optional<std::string> value;  // nullopt: no "DeviceApiType" entry
    int apiType;
};

// The words are ranked HWENCODEDEVICEAPI, QT430DEVICEAPI, RB280DEVICEAPI, and the highest rank
// present wins wherever it stands. Pairs appear in both text orders to show this:
// "RB280DEVICEAPI;QT430DEVICEAPI" gives 3 although the word for 4 comes first. Matching is
// case-sensitive and finds a word inside other bytes; with no match the number is 1.
const ApiTypeCase kApiTypeCases[] = {
    {"HwEncode", "HWENCODEDEVICEAPI", 2},
    {"Qt430", "QT430DEVICEAPI", 3},
    {"Rb280InsideOtherBytes", "xRB280DEVICEAPIx", 4},
    {"HwEncodeBeforeQt430", "HWENCODEDEVICEAPI QT430DEVICEAPI", 2},
    {"HwEncodeAfterQt430", "QT430DEVICEAPI HWENCODEDEVICEAPI", 2},
    {"Qt430BeforeRb280", "QT430DEVICEAPI;RB280DEVICEAPI", 3},
    {"Qt430AfterRb280", "RB280DEVICEAPI;QT430DEVICEAPI", 3},
    {"HwEncodeAfterRb280", "RB280DEVICEAPIHWENCODEDEVICEAPI", 2},
    {"LowerCaseWord", "hwencodedeviceapi", 1},
    {"CutShortWord", "RB280DEVICE", 1},
    {"Empty", "", 1},
    {"Missing", std::nullopt, 1},
};

// The "Missing" row stores nothing, so it depends on this reset to have no entry.
class ApiType : public ::testing::TestWithParam<ApiTypeCase> {
  protected:
    void SetUp() override { fake_store::Reset(); }
};

// "First" means first in the ranking of the words, not first in the text.
TEST_P(ApiType, WritesTheFirstWordsNumberAndAnswersTrue) {
    const ApiTypeCase& api = GetParam();
    if (api.value) fake_store::SetValue(kDevice, "DeviceApiType", *api.value);
    // No row expects -7, so an export that answers true without writing is caught, also when the
    // key is missing and 1 must still be written.
    int apiType = -7;
    EXPECT_TRUE(GetDeviceApiType(kDevice, &apiType));
    EXPECT_EQ(apiType, api.apiType);
}

INSTANTIATE_TEST_SUITE_P(Values, ApiType, ::testing::ValuesIn(kApiTypeCases), CaseName());

// Without the guard the export writes through null on every call.
TEST(ApiTypeNullPointer, AnswersFalseWithoutAskingTheStore) {
    // There is no fixture here to reset the store, and lookups kept from an earlier test would
    // break the last expectation.
    fake_store::Reset();
    fake_store::SetValue(kDevice, "DeviceApiType", "QT430DEVICEAPI");
    EXPECT_FALSE(GetDeviceApiType(kDevice, nullptr));
    EXPECT_TRUE(fake_store::Lookups().empty());
}

// The path and the answer are separate columns because the answer alone does not show the path:
// "UVC" and "General" marked "TRUE" both answer true, but only the second makes two lookups.
struct CrossbarCase {
    const char* name;
    std::optional<std::string> deviceType;  // nullopt: no entry
    std::optional<std::string> noCrossbar;
    bool asksForNoCrossbar;  // makes the second lookup
    bool noCrossbarDevice;
};

// Rows with a type that lacks "General" store "FALSE", so reading that entry by mistake would turn
// their answer to false. With no type the entry is "TRUE" and the answer is true either way; there
// only the count of lookups tells. For a "General" type the entry must contain "TRUE" in upper
// case: "NOT TRUE" counts, "true" does not.
const CrossbarCase kCrossbarCases[] = {
    {"NoDeviceType", std::nullopt, "TRUE", false, true},
    {"UvcHasNoCrossbar", "UVC", "FALSE", false, true},
    {"LowerCaseGeneralHasNoCrossbar", "general", "FALSE", false, true},
    {"EmptyTypeHasNoCrossbar", "", "FALSE", false, true},
    {"GeneralWithoutNoCrossbarEntry", "General", std::nullopt, true, false},
    {"GeneralMarkedTrue", "General", "TRUE", true, true},
    {"GeneralMarkedLowerCaseTrue", "General", "true", true, false},
    {"GeneralMarkedFalse", "General", "FALSE", true, false},
    {"GeneralInsideTheTypeMarkedTrue", "MyGeneralCard", "TRUE", true, true},
    {"GeneralMarkedTrueInASentence", "General", "NOT TRUE", true, true},
    {"GeneralWithAnEmptyEntry", "General", "", true, false},
};

class NoCrossbar : public ::testing::TestWithParam<CrossbarCase> {
  protected:
    void SetUp() override { fake_store::Reset(); }
    // An empty optional stores nothing, so that key's lookup fails, unlike a stored "". Each test
    // calls this before its query, after SetUp has cleared the store.
    void Program() {
        const CrossbarCase& crossbar = GetParam();
        if (crossbar.deviceType) fake_store::SetValue(kDevice, "DeviceType", *crossbar.deviceType);
        if (crossbar.noCrossbar) fake_store::SetValue(kDevice, "NoCrossbar", *crossbar.noCrossbar);
    }
};

TEST_P(NoCrossbar, DecidesFromTheTypeAndThenTheEntry) {
    Program();
    EXPECT_EQ(IsNoCrossbarDevice(kDevice), GetParam().noCrossbarDevice);
}

// Only a type naming "General" leads to the second lookup, on the same instance and
// with the buffer zeroed again after the first value.
TEST_P(NoCrossbar, AsksForTheEntryOnlyAfterAGeneralType) {
    Program();
    IsNoCrossbarDevice(kDevice);
    const auto lookups = fake_store::Lookups();
    const bool second = GetParam().asksForNoCrossbar;
    // An assertion, because the indexing below would run past the end if a lookup were missing.
    ASSERT_EQ(lookups.size(), second ? 2u : 1u);
    EXPECT_EQ(lookups[0].key, "DeviceType");
    if (!second) return;
    EXPECT_EQ(lookups[1].key, "NoCrossbar");
    EXPECT_EQ(lookups[1].operation, fake_store::Operation::ByPnpid);
    EXPECT_EQ(lookups[1].device, kDevice);
    // One store instance serves both lookups; a second instance made for the entry would fail
    // here.
    EXPECT_EQ(lookups[1].instance, lookups[0].instance);
    // Bytes of the device type left in the buffer, such as those of "General", would show here.
    EXPECT_TRUE(lookups[1].bufferAllZero);
    EXPECT_EQ(lookups[1].size, 256);
}

INSTANTIATE_TEST_SUITE_P(Values, NoCrossbar, ::testing::ValuesIn(kCrossbarCases), CaseName());

}  // namespace

// SPDX-License-Identifier: MIT
// KELO_AutoDetection on fake filters and the fake store: the result, the bit set on
// each path, and the host's reference counts unchanged by the call.
#include <gtest/gtest.h>

#include "case_name.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "KeloCaptureCardID.h"
#include "exception_at_host.h"
#include "fake_directshow.h"
#include "fake_store.h"

namespace {

using fake_com::Behaviour;
using fake_com::FakeCrossbar;
using fake_com::FakeFilter;
using fake_com::FakePin;
using fake_com::Fakes;
using fake_com::Offer;
using References = std::map<std::string, ULONG>;
using Bits = unsigned;

// Program stores its values under this same text, so the store knows the device only while both
// use one constant.
const char kDevice[] = "PCI\\VEN_F1A0&DEV_0C01&SUBSYS_00011AF0";

// The one subtype with which a stream pin is expected to earn kStreamPin, and only as the pin's
// first type.
const GUID kCardStream = fake_com::GuidFromText("{C5C928BE-6F6D-42B6-B6E0-43B562D973C1}");
// Stands for a subtype that is not the card's. Video offers carry it too and still earn kVideoPin,
// so for video the tests expect the major type alone to decide.
const GUID kOtherSub = fake_com::GuidFromText("{9A8B7C6D-5E4F-4031-A2B3-C4D5E6F70819}");

// What the store says of the device.
enum class Store {
    NullIdentifier,     // the host passes no device identifier
    Unknown,            // no "DeviceType": not supported
    Uvc,                // "DeviceType" "UVC": supported, no crossbar
    General,            // "DeviceType" "General", no "NoCrossbar": supported, may have one
    GeneralNoCrossbar,  // "General" with "NoCrossbar" "TRUE": supported, no crossbar
};

// The answer expected from KELO_AutoDetection, 1 or 0. It depends on the store alone: pins and
// crossbar change the bits but not this result.
bool Supported(Store store) { return store != Store::NullIdentifier && store != Store::Unknown; }

// Only adds values. Unknown and NullIdentifier set nothing, so they rely on a store that was reset
// before, by SetUp or inside a test's loop.
void Program(Store store) {
    if (store == Store::Uvc) fake_store::SetValue(kDevice, "DeviceType", "UVC");
    if (store == Store::General || store == Store::GeneralNoCrossbar) {
        fake_store::SetValue(kDevice, "DeviceType", "General");
    }
    if (store == Store::GeneralNoCrossbar) fake_store::SetValue(kDevice, "NoCrossbar", "TRUE");
}

// The capture filter's output pins.
enum class Output {
    Stream,  // first type MEDIATYPE_Stream with the card's subtype
    Video,   // first type MEDIATYPE_Video
    // Offers the same type as Stream, but has a peer. A pin already in use is expected to earn no
    // bit.
    ConnectedStream,
    ConnectedVideo,
    StreamOfferedSecond,  // the card's stream type only as the second type
    VideoThenStream,      // video first, the card's stream type second
};

// The crossbar filter the host passes, and how its IAMCrossbar behaves.
enum class Crossbar {
    // A null filter. For a supported device this is the case in which the store is asked whether
    // the device has a crossbar.
    None,
    Given,
    NotACrossbar,            // QueryInterface answers E_NOINTERFACE
    QuerySucceedsEmpty,      // QueryInterface answers S_OK and writes nothing
    QueryFailsAfterWriting,  // writes the interface, answers E_FAIL
    CountsWriteNothing,      // get_PinCounts fails and writes nothing
    CountsFailAfterWriting,  // get_PinCounts writes the counts, answers E_FAIL
};

// RGB and YRYBY are both expected to count as component input, SDI and AUX both as digital input.
constexpr LONG kRgb = PhysConn_Video_RGB;
constexpr LONG kYryby = PhysConn_Video_YRYBY;
constexpr LONG kSdi = PhysConn_Video_SerialDigital;
constexpr LONG kAux = PhysConn_Video_AUX;
constexpr LONG kLine = PhysConn_Audio_Line;
// An entry in a crossbar's input list whose pin info call writes no type. It must add no bit, and
// above all must not repeat the previous input's type.
const std::optional<LONG> kWritesNothing = std::nullopt;

constexpr Bits kDigital = KELO_CAP_DIGITAL_INPUT;
constexpr Bits kComponent = KELO_CAP_COMPONENT_INPUT;
constexpr Bits kLineAudio = KELO_CAP_LINE_AUDIO;
constexpr Bits kComponentAudio = KELO_CAP_COMPONENT_AUDIO;
constexpr Bits kExtra = KELO_CAP_GENERAL_EXTRA;
constexpr Bits kStreamPin = KELO_CAP_STREAM_PIN;
constexpr Bits kVideoPin = KELO_CAP_VIDEO_PIN;
// Expected for a supported device that has kDigital but not kStreamPin; the other supported rows
// get kGeneral instead.
constexpr Bits kNoStream = KELO_CAP_DIGITAL_NO_STREAM;
constexpr Bits kGeneral = KELO_CAP_GENERAL_A | KELO_CAP_GENERAL_B;

class Detection : public ::testing::Test {
  protected:
    // The fake store is shared by all tests of the process, so values left by one test would make
    // the device known in the next.
    void SetUp() override { fake_store::Reset(); }

    // Adds one pin to the capture filter, named pin1, pin2 and so on in the order of the calls.
    // The order of the offers matters, because the detection is expected to judge a pin by its
    // first type.
    void AddOutput(Output output) {
        const std::string name = "pin" + std::to_string(++pinCount_);
        const Offer stream = {MEDIATYPE_Stream, kCardStream};
        const Offer streamOther = {MEDIATYPE_Stream, kOtherSub};
        const Offer video = {MEDIATYPE_Video, kOtherSub};
        std::vector<Offer> offers;
        switch (output) {
            case Output::Stream:
            case Output::ConnectedStream:
                offers = {stream};
                break;
            case Output::Video:
            case Output::ConnectedVideo:
                offers = {video};
                break;
            case Output::StreamOfferedSecond:
                // The major type comes first with the wrong subtype, so this pin fails both for a
                // search that looks at later types and for one that ignores the subtype.
                offers = {streamOther, stream};
                break;
            case Output::VideoThenStream:
                offers = {video, stream};
                break;
        }
        // The reference is still used after the peer is created below, so Fakes must keep earlier
        // pins in place when it adds another.
        FakePin& pin = fakes_.Pin(name, PINDIR_OUTPUT, offers);
        if (output == Output::ConnectedStream || output == Output::ConnectedVideo) {
            // The peer only makes the pin connected. It is not added to the capture filter, so the
            // detection does not enumerate it.
            pin.peer = &fakes_.Pin(name + ".peer", PINDIR_INPUT);
        }
        capture_.Add(pin);
    }

    // The crossbar filter to pass, or null.
    IBaseFilter* CrossbarFilter(Crossbar kind, std::vector<std::optional<LONG>> inputs) {
        // An input's position in this list is the index the detection asks for. The behaviours set
        // below are not put back by a later call, so one test should not go from a failing kind to
        // Given.
        crossbar_.inputs = std::move(inputs);
        if (kind == Crossbar::None) return nullptr;
        // Without this link the filter has no IAMCrossbar to hand out. The failing kinds need it
        // as well: QueryFailsAfterWriting must have an interface to write.
        if (kind != Crossbar::NotACrossbar) crossbarFilter_.crossbar = &crossbar_;
        if (kind == Crossbar::QuerySucceedsEmpty) {
            // A success code with no interface: a caller that trusts the code alone would call
            // through a null pointer.
            crossbarFilter_.queryInterface = Behaviour::SucceedsWritingNothing;
        }
        if (kind == Crossbar::QueryFailsAfterWriting) {
            // The reverse, an interface along with a failure code. The table expects its inputs to
            // be ignored: kSdi earns no kDigital there.
            crossbarFilter_.queryInterface = Behaviour::FailsAfterWriting;
        }
        if (kind == Crossbar::CountsWriteNothing) {
            crossbar_.pinCounts = Behaviour::FailsWritingNothing;
        }
        if (kind == Crossbar::CountsFailAfterWriting) {
            // Here the written counts are expected to be used despite E_FAIL, unlike the query
            // above: one kRgb input still earns kComponent.
            crossbar_.pinCounts = Behaviour::FailsAfterWriting;
        }
        return &crossbarFilter_;
    }

    // The host's view after the call: every count as it was, every type freed.
    void TearDown() override {
        // Runs after each test, also the one in which the store throws, so a reference kept on an
        // early way out shows up here.
        EXPECT_EQ(fakes_.ChangedReferences(), References{});
        EXPECT_EQ(fakes_.MediaTypesNotFreed(), 0u);
        EXPECT_EQ(fakes_.UnexpectedCalls(), std::vector<std::string>{});
    }

    std::size_t DeviceTypeLookups() const {
        std::size_t count = 0;
        // Each comparison adds 0 or 1, so lookups of other keys, such as "NoCrossbar", are not
        // counted.
        for (const auto& lookup : fake_store::Lookups()) count += lookup.key == "DeviceType";
        return count;
    }

    // Must stay the first member: members are initialised in declaration order, and the references
    // below are taken from it.
    Fakes fakes_;
    FakeFilter& capture_ = fakes_.Filter("capture");
    FakeFilter& crossbarFilter_ = fakes_.Filter("crossbarFilter");
    FakeCrossbar& crossbar_ = fakes_.Crossbar("crossbar");
    int pinCount_ = 0;
};

struct DetectionCase {
    const char* name;
    Store store;
    std::vector<Output> outputs;
    Crossbar crossbar;
    std::vector<std::optional<LONG>> inputs;
    // The whole expected value, compared for equality, so a surplus bit fails the case just as a
    // missing one does.
    Bits bits;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const DetectionCase& testCase, std::ostream* out) { *out << testCase.name; }

// Audio depends on input order. For {kRgb, kLine, kYryby, kLine} the first input gives kComponent,
// the first line after it kComponentAudio, the second component nothing new, and the last line
// kLineAudio. Unsupported devices get pin and crossbar bits alone. Supported ones also get
// kNoStream when they have kDigital without kStreamPin, else kGeneral: Uvc with a video pin and no
// filter gives kVideoPin, kDigital and kNoStream, while a stream pin instead gives kStreamPin,
// kDigital, kGeneral and kExtra.
const DetectionCase kDetectionCases[] = {
    // Pin bits.
    {"UnknownDeviceGetsThePinBitsAlone",
     Store::Unknown,
     {Output::Video, Output::Stream},
     Crossbar::None,
     {},
     kStreamPin | kVideoPin},
    {"UnknownDeviceWithoutPinsGetsNoBit", Store::Unknown, {}, Crossbar::None, {}, 0},
    {"ConnectedPinsEarnNoBit",
     Store::Unknown,
     {Output::ConnectedStream, Output::ConnectedVideo},
     Crossbar::None,
     {},
     0},
    {"StreamTypeOfferedSecondEarnsNoBit",
     Store::Unknown,
     {Output::StreamOfferedSecond},
     Crossbar::None,
     {},
     0},
    {"OnePinNeverEarnsBothPinBits",
     Store::Unknown,
     {Output::VideoThenStream},
     Crossbar::None,
     {},
     kVideoPin},
    {"StreamPinAloneEarnsOnlyTheStreamBit",
     Store::Unknown,
     {Output::Stream},
     Crossbar::None,
     {},
     kStreamPin},
    {"NullIdentifierGetsPinAndCrossbarBits",
     Store::NullIdentifier,
     {Output::Video},
     Crossbar::Given,
     {kSdi},
     kVideoPin | kDigital},

    // The crossbar's inputs, in index order, without the store's bits.
    {"ComponentThenLineAudioIsComponentAudio",
     Store::Unknown,
     {},
     Crossbar::Given,
     {kYryby, kLine},
     kComponent | kComponentAudio},
    {"LineAudioThenComponentIsLineAudio",
     Store::Unknown,
     {},
     Crossbar::Given,
     {kLine, kRgb},
     kComponent | kLineAudio},
    {"OnlyTheFirstLineAudioAfterComponentIsComponentAudio",
     Store::Unknown,
     {},
     Crossbar::Given,
     {kRgb, kLine, kLine},
     kComponent | kComponentAudio | kLineAudio},
    {"ASecondComponentEarnsNoSecondComponentAudio",
     Store::Unknown,
     {},
     Crossbar::Given,
     {kRgb, kLine, kYryby, kLine},
     kComponent | kComponentAudio | kLineAudio},
    {"SerialDigitalIsDigital", Store::Unknown, {}, Crossbar::Given, {kSdi}, kDigital},
    {"AuxIsDigital", Store::Unknown, {}, Crossbar::Given, {kAux}, kDigital},
    {"TunerCompositeAndSVideoAddNothing",
     Store::Unknown,
     {},
     Crossbar::Given,
     {PhysConn_Video_Tuner, PhysConn_Video_Composite, PhysConn_Video_SVideo},
     0},
    {"OtherConnectorsAddNothing",
     Store::Unknown,
     {},
     Crossbar::Given,
     {PhysConn_Video_ParallelDigital, PhysConn_Audio_Tuner, PhysConn_Audio_Mic,
      PhysConn_Audio_AESDigital, PhysConn_Audio_SPDIFDigital, PhysConn_Audio_AUX},
     0},
    {"UnknownDeviceWithDigitalAndComponentGetsThemAlone",
     Store::Unknown,
     {Output::Stream},
     Crossbar::Given,
     {kSdi, kYryby},
     kStreamPin | kDigital | kComponent},
    {"InputWhoseInfoWritesNothingAddsNothing",
     Store::Unknown,
     {},
     Crossbar::Given,
     {kRgb, kLine, kWritesNothing},
     kComponent | kComponentAudio},
    {"CountsWritingNothingLeaveNoInput",
     Store::Unknown,
     {},
     Crossbar::CountsWriteNothing,
     {kRgb, kSdi},
     0},
    {"CountsJudgedByWhatWasWritten",
     Store::Unknown,
     {},
     Crossbar::CountsFailAfterWriting,
     {kRgb},
     kComponent},

    // No crossbar filter: the store decides between digital input and the extra bit.
    {"NoCrossbarDeviceWithoutStreamPinIsDigitalNoStream",
     Store::Uvc,
     {Output::Video},
     Crossbar::None,
     {},
     kVideoPin | kDigital | kNoStream},
    {"GeneralDeviceMarkedNoCrossbarIsDigital",
     Store::GeneralNoCrossbar,
     {},
     Crossbar::None,
     {},
     kDigital | kNoStream},
    {"NoCrossbarDeviceWithStreamPinIsGeneral",
     Store::Uvc,
     {Output::Stream},
     Crossbar::None,
     {},
     kStreamPin | kDigital | kGeneral | kExtra},
    {"DeviceThatMayHaveACrossbarGetsTheExtraBit",
     Store::General,
     {Output::Stream, Output::Video},
     Crossbar::None,
     {},
     kStreamPin | kVideoPin | kExtra | kGeneral},

    // A crossbar filter for a supported device.
    {"DigitalAndComponentWithoutAudioAndStreamPin",
     Store::General,
     {},
     Crossbar::Given,
     {kSdi, kYryby},
     kDigital | kComponent | kNoStream | kExtra},
    {"DigitalAndComponentWithLineAudioAfterIt",
     Store::General,
     {},
     Crossbar::Given,
     {kSdi, kYryby, kLine},
     kDigital | kComponent | kComponentAudio | kNoStream},
    {"DigitalCrossbarWithStreamPinIsGeneral",
     Store::General,
     {Output::Stream},
     Crossbar::Given,
     {kSdi},
     kStreamPin | kDigital | kGeneral | kExtra},
    {"ComponentWithLineAudioIsGeneral",
     Store::General,
     {Output::Video},
     Crossbar::Given,
     {kRgb, kLine},
     kVideoPin | kComponent | kComponentAudio | kGeneral | kExtra},
    {"EmptyCrossbarIsGeneral", Store::Uvc, {}, Crossbar::Given, {}, kGeneral | kExtra},

    // A crossbar filter without IAMCrossbar is not a missing one: the store is not
    // asked whether the device has a crossbar.
    {"FilterWithoutCrossbarInterface",
     Store::Uvc,
     {Output::Video},
     Crossbar::NotACrossbar,
     {kSdi},
     kVideoPin | kGeneral | kExtra},
    {"CrossbarQuerySucceedingWithoutInterface",
     Store::Uvc,
     {},
     Crossbar::QuerySucceedsEmpty,
     {kSdi},
     kGeneral | kExtra},
    {"CrossbarQueryFailingWithAnInterface",
     Store::Uvc,
     {},
     Crossbar::QueryFailsAfterWriting,
     {kSdi},
     kGeneral | kExtra},
    {"UnknownDeviceFilterWithoutCrossbarInterface",
     Store::Unknown,
     {Output::Video},
     Crossbar::NotACrossbar,
     {kSdi},
     kVideoPin},
};

// Deriving from Detection puts every row through the reference and media type checks of TearDown
// too.
class DetectionCases : public Detection, public ::testing::WithParamInterface<DetectionCase> {};

// Runs one row: programs the store, builds the filters, makes a single call, then checks the
// result, the bits and how often the store was asked.
TEST_P(DetectionCases, WriteTheBitsOfTheirPathAndAnswerWhetherSupported) {
    const DetectionCase& detection = GetParam();
    Program(detection.store);
    for (const Output output : detection.outputs) AddOutput(output);
    IBaseFilter* crossbar = CrossbarFilter(detection.crossbar, detection.inputs);
    const char* device = detection.store == Store::NullIdentifier ? nullptr : kDevice;

    // Starts non-zero to show that the call overwrites the value rather than adding bits to it:
    // rows that expect 0 would otherwise keep this one.
    auto caps = static_cast<KELO_DEVICE_CAP>(0x7F000000);
    const int result = KELO_AutoDetection(device, &capture_, crossbar, &caps);

    EXPECT_EQ(result, Supported(detection.store) ? 1 : 0);
    EXPECT_EQ(static_cast<Bits>(caps), detection.bits) << std::hex << static_cast<Bits>(caps);
    // IsNoCrossbarDevice is asked only for a supported device without crossbar filter.
    const bool asksCrossbar = Supported(detection.store) && detection.crossbar == Crossbar::None;
    // One lookup decides whether the device is supported, a second whether it lacks a crossbar. So
    // a null identifier gives 0, Uvc without a filter 2, and Uvc with one 1, even if that filter
    // has no IAMCrossbar.
    const std::size_t expectedLookups = device == nullptr ? 0 : (asksCrossbar ? 2 : 1);
    EXPECT_EQ(DeviceTypeLookups(), expectedLookups);
}

INSTANTIATE_TEST_SUITE_P(Paths, DetectionCases, ::testing::ValuesIn(kDetectionCases), CaseName());

TEST_F(Detection, WithoutCaptureFilterAnswersAloneAndAsksNoFilter) {
    // Gives the capture filter a pin that would earn a bit, though the filter is never passed.
    AddOutput(Output::Stream);
    for (const Store store : {Store::Unknown, Store::Uvc}) {
        // SetUp runs once per test, not per turn of the loop, so each turn clears the store
        // itself.
        fake_store::Reset();
        Program(store);
        auto caps = static_cast<KELO_DEVICE_CAP>(0x5A5A);
        EXPECT_EQ(
            KELO_AutoDetection(kDevice, nullptr, CrossbarFilter(Crossbar::Given, {kSdi}), &caps),
            Supported(store) ? 1 : 0);
        // Without a capture filter the bits stay as the host left them, although the crossbar
        // passed has a digital input.
        EXPECT_EQ(static_cast<Bits>(caps), 0x5A5Au);
        EXPECT_EQ(KELO_AutoDetection(kDevice, nullptr, nullptr, nullptr), Supported(store) ? 1 : 0);
    }
    // Covers all fakes and both turns: the crossbar filter was passed, yet not even AddRef may be
    // called on it.
    EXPECT_EQ(fakes_.Calls(), std::vector<std::string>{});
}

// Only the answer is checked here. That everything is released without a place for the bits is
// checked by TearDown, once for all six calls.
TEST_F(Detection, WithoutPlaceForTheBitsAnswersAndStillReleasesEverything) {
    AddOutput(Output::Stream);
    for (const Store store : {Store::Unknown, Store::Uvc, Store::General}) {
        fake_store::Reset();
        Program(store);
        EXPECT_EQ(KELO_AutoDetection(kDevice, &capture_, nullptr, nullptr),
                  Supported(store) ? 1 : 0);
        EXPECT_EQ(KELO_AutoDetection(kDevice, &capture_, CrossbarFilter(Crossbar::Given, {kRgb}),
                                     nullptr),
                  Supported(store) ? 1 : 0);
    }
}

// The detection holds a reference of its own on the capture filter around each of
// its two searches, and hands none of its own out.
TEST_F(Detection, HoldsTheCaptureFilterAroundEachSearch) {
    AddOutput(Output::Video);
    KELO_DEVICE_CAP caps{};
    KELO_AutoDetection(kDevice, &capture_, nullptr, &caps);
    // The store knows nothing of the device and the only pin offers video, yet both searches run,
    // each with its own enumeration and its own AddRef and Release pair.
    const std::vector<std::string> expected = {"AddRef", "EnumPins", "Release",
                                               "AddRef", "EnumPins", "Release"};
    EXPECT_EQ(fakes_.CallsOn("capture"), expected);
}

TEST_F(Detection, AsksTheCrossbarForEachInputInIndexOrder) {
    KELO_DEVICE_CAP caps{};
    KELO_AutoDetection(kDevice, &capture_, CrossbarFilter(Crossbar::Given, {kRgb, kLine, kSdi}),
                       &caps);
    // The only call on the host's filter is the query: the detection takes no reference on the
    // filter itself, only on the interface it gets.
    EXPECT_EQ(fakes_.CallsOn("crossbarFilter"), std::vector<std::string>{"QueryInterface"});
    // The AddRef belongs to the interface that the query hands out, and the final Release gives it
    // back. Each input is asked about once and no output pin at all. Ascending order matters
    // because a line input counts differently after a component input.
    const std::vector<std::string> expected = {
        "AddRef",
        "get_PinCounts",
        "get_CrossbarPinInfo(input 0)",
        "get_CrossbarPinInfo(input 1)",
        "get_CrossbarPinInfo(input 2)",
        "Release",
    };
    EXPECT_EQ(fakes_.CallsOn("crossbar"), expected);
}

TEST_F(Detection, NegativeInputCountAsksForNoInput) {
    KELO_DEVICE_CAP caps{};
    IBaseFilter* crossbar = CrossbarFilter(Crossbar::Given, {kRgb});
    // Replaces the count that the crossbar reports, while the list still holds one input. If kRgb
    // were read, the bits would show kComponent instead of 0. Taken as unsigned, -2 would become a
    // huge count.
    crossbar_.reportedInputs = -2;
    KELO_AutoDetection(kDevice, &capture_, crossbar, &caps);
    EXPECT_EQ(fakes_.CallsOn("crossbar"),
              (std::vector<std::string>{"AddRef", "get_PinCounts", "Release"}));
    EXPECT_EQ(static_cast<Bits>(caps), 0u);
}

// What the store throws reaches the host, as an exception of the host's compiler.
TEST_F(Detection, StoreFailureReachesTheHost) {
    AddOutput(Output::Stream);
    // The switch applies to lookups from here on, so the first one the detection makes throws, and
    // the lambda never returns normally.
    fake_store::ThrowOnLookup(true);
    KELO_DEVICE_CAP caps{};
    EXPECT_EQ(exception_at_host::WhatReachesHost(
                  [&] { KELO_AutoDetection(kDevice, &capture_, nullptr, &caps); }),
              "store failure");
    // Turned off for later tests, since the fake store outlives this one. EXPECT_EQ does not end
    // the test, so a mismatch above still reaches this line.
    fake_store::ThrowOnLookup(false);
}

}  // namespace

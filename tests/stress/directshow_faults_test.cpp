// SPDX-License-Identifier: MIT
// KELO_AutoDetection when one DirectShow method of the host's filters misbehaves: for
// every method that the detection calls on every fake, a run with the method failing
// (writing nothing), one with it succeeding without writing, and one with it failing
// after it wrote. Each run must end with every reference back where it was, every
// media type freed, and the bits that the detection's rules give for what the
// method reported.
#include <gtest/gtest.h>

#include "case_name.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "KeloCaptureCardID.h"
#include "capture_graph.h"
#include "fake_directshow.h"
#include "fake_store.h"

namespace {

using fake_com::Behaviour;
using fake_com::FakePin;
using Bits = unsigned;

const char kDevice[] = "PCI\\VEN_F1A0&DEV_3D01&SUBSYS_00011AF0";

using Graph = stress::CaptureGraph;

constexpr Bits kPins = KELO_CAP_STREAM_PIN | KELO_CAP_VIDEO_PIN;
constexpr Bits kCrossbar =
    KELO_CAP_COMPONENT_INPUT | KELO_CAP_COMPONENT_AUDIO | KELO_CAP_DIGITAL_INPUT;
// A stream pin closes a supported device with both general bits and the extra one.
constexpr Bits kGeneral = KELO_CAP_GENERAL_A | KELO_CAP_GENERAL_B | KELO_CAP_GENERAL_EXTRA;
// Everything works: both pins, the crossbar's bits, and a stream pin's closing bits.
constexpr Bits kAll = kPins | kCrossbar | kGeneral;
// No stream pin: a digital input without one closes with the no-stream bit.
constexpr Bits kWithoutStreamPin = KELO_CAP_VIDEO_PIN | kCrossbar | KELO_CAP_DIGITAL_NO_STREAM;
constexpr Bits kWithoutPins = kCrossbar | KELO_CAP_DIGITAL_NO_STREAM;
constexpr Bits kWithoutVideoPin = kAll & ~static_cast<Bits>(KELO_CAP_VIDEO_PIN);
constexpr Bits kWithoutCrossbar = kPins | kGeneral;

struct Fault {
    std::string name;
    std::function<void(Graph&)> inject;
    Bits bits;
};

// The three ways a method can misbehave, and the bits it leaves in each, for every
// method that has a behaviour setting on the fakes.
void AddFaults(std::vector<Fault>& faults, const std::string& method,
               std::function<Behaviour&(Graph&)> setting, Bits failing, Bits writingNothing,
               Bits failingAfterWriting) {
    const struct {
        const char* suffix;
        Behaviour behaviour;
        Bits bits;
    } kinds[] = {
        {"_FailsWritingNothing", Behaviour::FailsWritingNothing, failing},
        {"_SucceedsWritingNothing", Behaviour::SucceedsWritingNothing, writingNothing},
        {"_FailsAfterWriting", Behaviour::FailsAfterWriting, failingAfterWriting},
    };
    for (const auto& kind : kinds) {
        faults.push_back(Fault{
            method + kind.suffix,
            [setting, behaviour = kind.behaviour](Graph& graph) { setting(graph) = behaviour; },
            kind.bits});
    }
}

std::vector<Fault> AllFaults() {
    std::vector<Fault> faults;
    faults.push_back(Fault{"NoFault", [](Graph&) {}, kAll});
    // The capture filter and its pin enumerator: no pin is found.
    AddFaults(
        faults, "capture_EnumPins", [](Graph& g) -> Behaviour& { return g.capture.enumPins; },
        kWithoutPins, kWithoutPins, kWithoutPins);
    AddFaults(
        faults, "capture_pins_Next",
        [](Graph& g) -> Behaviour& { return g.capture.pinEnumerator.next; }, kWithoutPins,
        kWithoutPins, kWithoutPins);
    // Each pin: a direction or media type it does not report passes it over; results
    // that are not consulted change nothing.
    for (const bool stream : {true, false}) {
        const std::string pin = stream ? "streamPin" : "videoPin";
        const Bits lost = stream ? kWithoutStreamPin : kWithoutVideoPin;
        const auto select = [stream](Graph& g) -> FakePin& {
            return stream ? g.streamPin : g.videoPin;
        };
        AddFaults(
            faults, pin + "_QueryDirection",
            [select](Graph& g) -> Behaviour& { return select(g).queryDirection; }, lost, lost,
            kAll);
        AddFaults(
            faults, pin + "_ConnectedTo",
            [select](Graph& g) -> Behaviour& { return select(g).connectedTo; }, kAll, kAll, kAll);
        AddFaults(
            faults, pin + "_EnumMediaTypes",
            [select](Graph& g) -> Behaviour& { return select(g).enumMediaTypes; }, lost, lost,
            kAll);
        AddFaults(
            faults, pin + "_types_Next",
            [select](Graph& g) -> Behaviour& { return select(g).mediaTypes.next; }, lost, lost,
            lost);
        // The pin found is handed out by its QueryInterface; only S_OK with a pin counts.
        AddFaults(
            faults, pin + "_QueryInterface",
            [select](Graph& g) -> Behaviour& { return select(g).queryInterface; }, lost, lost,
            lost);
    }
    // The crossbar: without IAMCrossbar or an input count, no crossbar bit.
    AddFaults(
        faults, "crossbarFilter_QueryInterface",
        [](Graph& g) -> Behaviour& { return g.crossbarFilter.queryInterface; }, kWithoutCrossbar,
        kWithoutCrossbar, kWithoutCrossbar);
    AddFaults(
        faults, "crossbar_get_PinCounts",
        [](Graph& g) -> Behaviour& { return g.crossbar.pinCounts; }, kWithoutCrossbar,
        kWithoutCrossbar, kAll);
    // get_CrossbarPinInfo failing for one input: that input adds no bit.
    const std::optional<LONG> none;
    faults.push_back(Fault{"crossbar_get_CrossbarPinInfo_FailsForTheYrybyInput",
                           [none](Graph& g) { g.crossbar.inputs[0] = none; },
                           kPins | KELO_CAP_LINE_AUDIO | KELO_CAP_DIGITAL_INPUT | kGeneral});
    faults.push_back(Fault{"crossbar_get_CrossbarPinInfo_FailsForTheLineAudioInput",
                           [none](Graph& g) { g.crossbar.inputs[1] = none; },
                           kPins | KELO_CAP_COMPONENT_INPUT | KELO_CAP_DIGITAL_INPUT | kGeneral});
    faults.push_back(Fault{"crossbar_get_CrossbarPinInfo_FailsForTheDigitalInput",
                           [none](Graph& g) { g.crossbar.inputs[2] = none; },
                           kPins | KELO_CAP_COMPONENT_INPUT | KELO_CAP_COMPONENT_AUDIO | kGeneral});
    return faults;
}

class DirectShowFaults : public ::testing::TestWithParam<Fault> {
  protected:
    void SetUp() override {
        fake_store::Reset();
        fake_store::SetValue(kDevice, "DeviceType", "General Capture");
    }
    void TearDown() override { fake_store::Reset(); }
};

TEST_P(DirectShowFaults, LeaveReferencesBalancedTypesFreedAndTheBitsOfTheirRules) {
    Graph graph;
    GetParam().inject(graph);
    auto caps = static_cast<KELO_DEVICE_CAP>(0x7F000000);
    EXPECT_EQ(KELO_AutoDetection(kDevice, &graph.capture, &graph.crossbarFilter, &caps), 1);
    EXPECT_EQ(static_cast<Bits>(caps), GetParam().bits) << std::hex << static_cast<Bits>(caps);
    EXPECT_EQ(graph.fakes.ChangedReferences(), (std::map<std::string, ULONG>{}));
    EXPECT_EQ(graph.fakes.MediaTypesNotFreed(), 0u);
    EXPECT_EQ(graph.fakes.UnexpectedCalls(), std::vector<std::string>{});
}

// Failures name the fault rather than dump its bytes.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

INSTANTIATE_TEST_SUITE_P(EveryMethod, DirectShowFaults, ::testing::ValuesIn(AllFaults()),
                         CaseName());

}  // namespace

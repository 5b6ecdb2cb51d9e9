// SPDX-License-Identifier: MIT
// The sample device table, read through the stand-in store as a host would: every
// attribute export answers each sample device from the keys the table gives it, and
// its default for every key the table leaves out.
#include <gtest/gtest.h>

#include "case_name.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "attribute_exports.h"

namespace {

using attribute_exports::Answer;
using attribute_exports::AttributeExport;
using attribute_exports::kAttributeExports;
using attribute_exports::Result;
using attribute_exports::Wrote;

// Asks every export in kAttributeExports about a handful of sample identifiers and compares each
// answer with an expectation merged from two sources: the export's own missing answer and the
// overrides listed in the device's row. The rows of kSampleDevices are the parameters of one test.
// That test first confirms that the overrides name real exports, then walks the exports and not
// the overrides, so an export that a row leaves out is still checked. Nothing here sets values in
// the store, so the device table must be in place before the test runs.
struct SampleDevice {
    const char* name;
    const char* device;
    // The answers that differ from the export's missing-key default.
    std::vector<std::pair<std::string_view, Answer>> answers;
};

// A listed Result(false) counts as much as a true one, because it replaces whatever the export's
// missing answer is. UnknownDevice lists nothing and so expects the missing answer from every
// export. The identifiers differ in form on purpose of coverage: most carry an instance part, two
// stop after the device number, and the webcam is a lower-case interface path.
const SampleDevice kSampleDevices[] = {
    {"CaptureCard",
     "PCI\\VEN_F1A0&DEV_0C01&SUBSYS_00011AF4\\4&2F1C&0&00E0",
     {
         {"GetColorPattern", Wrote(true, 2)},
         {"GetStillPinInfo", Wrote(true, 0)},
         {"GetDefaultVideoFormat", Result(0x4)},
         {"GetDeviceSupportVideoFormat", Result(0x1F)},
         {"GetDevicePtsCorrection", Result(-20000)},
         {"IsDisableDefaultBuffer", Result(true)},
         {"IsIgnoreOriginalPts", Result(false)},
         {"NeedRerunGraphIfNoVideoData", Result(true)},
         {"DetectionCardSupport", Result(true)},
         {"GetDeviceApiType", Wrote(true, 2)},
         {"IsDeviceHasScaler", Result(true)},
         {"IsMultiAudioDevice", Result(true)},
         {"IsNoCrossbarDevice", Result(false)},
         {"IsUseAudioSECtrlVolume", Result(true)},
     }},
    {"UvcStick",
     "USB\\VID_F1A0&PID_0101&MI_00\\6&1A2B3C&0&0000",
     {
         {"GetColorPattern", Wrote(true, 1)},
         {"GetStillPinInfo", Wrote(true, 3)},
         {"GetDefaultVideoFormat", Result(0x10)},
         {"GetDeviceSupportVideoFormat", Result(0x1A)},
         {"IsNeedFlipRgbSource", Result(true)},
         {"IsSupportOrigiranlForMjpg", Result(true)},
         {"DetectionCardSupport", Result(true)},
         {"GetDeviceApiType", Wrote(true, 3)},
         {"IsKeloUVCDevice", Result(true)},
         {"UseHardCodeSupportResolution", Result(true)},
     }},
    // Its own, longer section wins and gives it none of the stick's other keys.
    {"UvcStickAudioInterface",
     "USB\\VID_F1A0&PID_0101&MI_02\\6&1A2B3C&0&0002",
     {
         {"DetectionCardSupport", Result(true)},
         {"IsKeloUVCDevice", Result(true)},
     }},
    {"Webcam",
     "\\\\?\\usb#vid_f1a0&pid_0201&mi_00#7&3d4e&0&0000#{65e8773d-8f56-11d0-a3b9-00a0c9223196}",
     {
         {"GetColorPattern", Wrote(true, 0xFFFFFFFF)},
         {"GetDefaultVideoFormat", Result(0x2)},
         {"GetDevicePtsCorrection", Result(330000)},
         {"IsAlwaysFullRangeColor", Result(true)},
         {"IsNotUseVideoStreamEngine", Result(true)},
         {"DetectionCardSupport", Result(true)},
         {"IsKeloSwEncode", Result(true)},
         {"IsKeloUVCDevice", Result(true)},
         {"IsKeloWebcamDevice", Result(true)},
     }},
    {"SdiCardWithoutCrossbar",
     "PCI\\VEN_F1A0&DEV_0D12",
     {
         {"GetStillPinInfo", Wrote(true, 1)},
         {"GetDevicePtsCorrection", Result(50000)},
         {"IsHasSDISource", Result(true)},
         {"DetectionCardSupport", Result(true)},
         {"GetDeviceApiType", Wrote(true, 4)},
     }},
    {"UnknownDevice", "USB\\VID_0BAD&PID_0000", {}},
};

class SampleTable : public ::testing::TestWithParam<SampleDevice> {};

TEST_P(SampleTable, AnswersEveryAttributeExport) {
    const SampleDevice& sample = GetParam();
    // An override whose name matches no export would have no effect in the loop below, which would
    // then check the default and could still pass. This loop turns such a misspelt or renamed
    // entry into a failure.
    for (const auto& [name, answer] : sample.answers) {
        bool known = false;
        for (const AttributeExport& query : kAttributeExports) known = known || name == query.name;
        EXPECT_TRUE(known) << name << " is no attribute export";
    }
    for (const AttributeExport& query : kAttributeExports) {
        // One test runs through all the exports, so the trace is what tells which of them a failed
        // comparison belongs to.
        SCOPED_TRACE(query.name);
        // Starts from the default and lets an override replace it. For UvcStick,
        // GetDefaultVideoFormat becomes Result(0x10), while GetDevicePtsCorrection is not in its
        // row and stays at query.missing. If a row named an export twice, the later entry would
        // win.
        Answer expected = query.missing;
        for (const auto& [name, answer] : sample.answers) {
            if (name == query.name) expected = answer;
        }
        // A new mutable copy for each export, so nothing that one call did to the text could reach
        // the next.
        std::string device = sample.device;
        EXPECT_EQ(query.ask(device.data()), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, SampleTable, ::testing::ValuesIn(kSampleDevices), CaseName());

}  // namespace

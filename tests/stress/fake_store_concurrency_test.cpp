// SPDX-License-Identifier: MIT
// Sixteen threads calling every export against the fake store: no answer may differ
// from a single-threaded run's (run under ThreadSanitizer in the linux-tsan build).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "concurrent_calls.h"
#include "export_calls.h"
#include "fake_store.h"
#include "graph_detection.h"

namespace {

const std::vector<std::string> kDevices = {
    "PCI\\VEN_F1A0&DEV_0C01", "USB\\VID_F1A0&PID_0101", "USB\\VID_F1A0&PID_0FFF",
    "Example Stress Card",     // a name, for the by-name audio queries
    "USB\\VID_0000&PID_0000",  // no value at all
};

// Values that lead the exports down their different paths.
const std::vector<std::string> kValues = {
    "1",
    "0",
    "TRUE",
    "General Capture",
    "UVC",
    "-1",
    "0x1F",
    "HWENCODEDEVICEAPI QT430DEVICEAPI",
    "SWEncodeGraph",
    "UseAudioStreamEngineVolume",
    "untrue",
    std::string(255, 'v'),
    std::string(256, 'w'),  // fills the buffer with no NUL
    "",
    "99999999999",
};

const std::vector<std::string> kLatencies = {
    "H264_1280x720>60_1920x1080>80;MJPG_1920x1080>33;YUY2_640x480>20_1920x1080>40",
    "MJPG/H264/YUY2/UYUV_640x480>5_3840x2160>-3",
    "H264_1920x1080>_3840x2160>90;",
};

void ProgramStore() {
    fake_store::Reset();
    fake_store::SetRecording(false);
    const auto keys = stress::StoreKeys();
    for (std::size_t d = 0; d + 1 < kDevices.size(); ++d) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const std::string key = keys[k];
            const std::string& value = key == "Latency" ? kLatencies[d % kLatencies.size()]
                                                        : kValues[(d * 7 + k) % kValues.size()];
            fake_store::SetValue(fake_store::Operation::ByPnpid, kDevices[d], key, value);
            fake_store::SetValue(fake_store::Operation::ByName, kDevices[d], key, value);
        }
    }
}

TEST(FakeStoreConcurrency, SixteenThreadsGetTheSingleThreadedAnswers) {
    ProgramStore();
    const stress::ConcurrencyReport report =
        stress::CallConcurrently(kDevices, stress::EveryExportCall(), 16, 100'000);
    fake_store::Reset();
    EXPECT_EQ(report.calls, 1'600'000u);
    EXPECT_EQ(report.mismatches, 0u) << "first: " << report.firstMismatch;
    // A store that answered nothing would make every call agree trivially.
    EXPECT_GT(report.distinctAnswers, 10u);
}

}  // namespace

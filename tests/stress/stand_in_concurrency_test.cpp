// SPDX-License-Identifier: MIT
// Sixteen threads calling every export against the stand-in store and its device
// table (read once, by whichever thread comes first): no answer may differ from a
// single-threaded run's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "concurrent_calls.h"
#include "graph_detection.h"

namespace {

// The sections of stress_devices.ini, in the forms hosts pass, and names for the
// by-name queries.
const std::vector<std::string> kDevices = {
    "PCI\\VEN_F1A0&DEV_5C01&SUBSYS_00000000\\4&ABCDEF&0&0008",
    "USB\\VID_F1A0&PID_5101&MI_00\\6&1A2B3C&0&0000",
    "\\\\?\\usb#vid_f1a0&pid_5101&mi_02#6&1a2b3c&0&0002#{65e8773d-8f56-11d0-a3b9-00a0c9223196}",
    "USB\\VID_F1A0&PID_5FFF",
    "Example Stress Pro",
    "example stress stick audio",
    "USB\\VID_0000&PID_0000",
};

TEST(StandInStoreConcurrency, SixteenThreadsGetTheSingleThreadedAnswers) {
    const stress::ConcurrencyReport report =
        stress::CallConcurrently(kDevices, stress::EveryExportCall(), 16, 100'000);
    EXPECT_EQ(report.calls, 1'600'000u);
    EXPECT_EQ(report.mismatches, 0u) << "first: " << report.firstMismatch;
    // A table that failed to load would make every call agree trivially.
    EXPECT_GT(report.distinctAnswers, 10u);
}

}  // namespace

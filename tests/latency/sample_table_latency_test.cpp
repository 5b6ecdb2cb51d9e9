// SPDX-License-Identifier: MIT
// The sample device table's "Latency" values, read through the stand-in store as a
// host would: each must follow the grammar GetDeviceLatency reads.
#include <gtest/gtest.h>

#include "case_name.h"

#include <string>

#include "KeloCaptureCardID.h"

namespace {

struct SampleCase {
    const char* name;
    const char* device;
    LATENCY_FORMAT format;
    const char* resolution;
    int latency;
};

// Latencies are the table's numbers times 10,000, so 800000 means a listed 80. A 0 is expected
// where the device has no entry for the format or no field large enough. One stick identifier goes
// on past its product part and must still find a latency.
const SampleCase kSampleCases[] = {
    {"CardH264FullHd", "PCI\\VEN_F1A0&DEV_0C01", LATENCY_FORMAT_H264, "1920x1080", 800000},
    {"CardH264AboveFullHd", "PCI\\VEN_F1A0&DEV_0C01", LATENCY_FORMAT_H264, "2560x1440", 1200000},
    {"CardUyuvSharesTheYuy2Entry", "PCI\\VEN_F1A0&DEV_0C01", LATENCY_FORMAT_UYUV, "1280x720",
     170000},
    {"CardHasNoMjpg", "PCI\\VEN_F1A0&DEV_0C01", LATENCY_FORMAT_MJPG, "1280x720", 0},
    {"StickMjpgHd", "USB\\VID_F1A0&PID_0101&MI_00\\6&1A2B3C&0&0000", LATENCY_FORMAT_MJPG,
     "1280x720", 500000},
    {"StickYuy2Pal", "USB\\VID_F1A0&PID_0101", LATENCY_FORMAT_YUY2, "720x576", 1000000},
    {"StickBeyondItsLargestField", "USB\\VID_F1A0&PID_0101", LATENCY_FORMAT_MJPG, "3840x2160", 0},
    {"WebcamYuy2Hd", "USB\\VID_F1A0&PID_0201", LATENCY_FORMAT_YUY2, "1280x720", 1330000},
};

// Needs no SetUp, because the cases program nothing: they only read the table behind the store.
class SampleTable : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleTable, GivesTheListedLatency) {
    const SampleCase& sample = GetParam();
    // The call takes non-const pointers, so the literals are copied into strings that outlive it.
    std::string device = sample.device;
    std::string resolution = sample.resolution;
    EXPECT_EQ(GetDeviceLatency(device.data(), sample.format, resolution.data()), sample.latency);
}

INSTANTIATE_TEST_SUITE_P(Devices, SampleTable, ::testing::ValuesIn(kSampleCases), CaseName());

}  // namespace

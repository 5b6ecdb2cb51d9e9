// SPDX-License-Identifier: MIT
// Every export under the two faults a store call can meet: an allocation that fails,
// at each allocation the export makes, and a store that throws. Either way the
// exception reaches the caller and nothing the call allocated is left behind
// (linux-asan's leak check watches the same).
#include <gtest/gtest.h>

#include "case_name.h"

#include <map>
#include <new>
#include <string>
#include <vector>

#include "allocation_tracker.h"
#include "export_calls.h"
#include "fake_store.h"

namespace {

using allocation_tracker::Block;
using stress::ExportCall;

char kDevice[] = "PCI\\VEN_F1A0&DEV_7A01";

// Values that take each export down its longest path: IsNoCrossbarDevice makes its
// second lookup, GetDeviceLatency splits every entry and field it can.
const std::map<std::string, std::string> kLongestPaths = {
    {"DeviceType", "General Capture"},
    {"NoCrossbar", "TRUE"},
    {"IsWebCam", "untrue"},
    {"HasScaler", "true"},
    {"HardCodeSupportResolution", "True"},
    {"DeviceApiType", "RB280DEVICEAPI"},
    {"Latency",
     "H264_640x480>6_1280x720>60_1920x1080>80;MJPG_1920x1080>33;"
     "YUY2_640x480>20_1920x1080>40;UYUV_1920x1080_3840x2160>9;"},
};

void ProgramStore() {
    fake_store::Reset();
    for (const char* key : stress::StoreKeys()) {
        const auto special = kLongestPaths.find(key);
        const std::string value = special == kLongestPaths.end() ? "17" : special->second;
        fake_store::SetValue(fake_store::Operation::ByPnpid, kDevice, key, value);
        fake_store::SetValue(fake_store::Operation::ByName, kDevice, key, value);
    }
}

bool AllFreed(const std::vector<Block>& blocks) {
    for (const Block& block : blocks) {
        if (!block.freed) return false;
    }
    return true;
}

// Runs the export in a scope whose `failAt`-th allocation fails (0: none fails).
template <typename Exception>
std::vector<Block> CallCatching(const ExportCall& call, std::size_t failAt, bool& threw) {
    threw = false;
    allocation_tracker::Scope scope(failAt);
    try {
        call.call(kDevice);
    } catch (const Exception&) {
        threw = true;
    }
    return scope.Blocks();
}

class StoreFaults : public ::testing::TestWithParam<ExportCall> {
  protected:
    void SetUp() override { ProgramStore(); }
    void TearDown() override { fake_store::Reset(); }
};

TEST_P(StoreFaults, EachFailingAllocationReachesTheCallerAndLeavesNothingAllocated) {
    bool threw = false;
    const std::vector<Block> normal = CallCatching<std::bad_alloc>(GetParam(), 0, threw);
    ASSERT_FALSE(threw);
    ASSERT_GE(normal.size(), 1u) << "the store instance is allocated";
    ASSERT_TRUE(AllFreed(normal));
    for (std::size_t failAt = 1; failAt <= normal.size(); ++failAt) {
        ProgramStore();
        const std::vector<Block> blocks = CallCatching<std::bad_alloc>(GetParam(), failAt, threw);
        EXPECT_TRUE(threw) << "allocation " << failAt << " failed silently";
        EXPECT_EQ(blocks.size(), failAt - 1) << "allocation " << failAt;
        EXPECT_TRUE(AllFreed(blocks)) << "allocation " << failAt << " failed: a block was kept";
        if (failAt == 1) {
            EXPECT_TRUE(fake_store::Lookups().empty()) << "looked up without an instance";
        }
    }
}

TEST_P(StoreFaults, AThrowingStoreReachesTheCallerAfterTheInstanceIsFreed) {
    fake_store::ThrowOnLookup(true);
    bool threw = false;
    const std::vector<Block> blocks = CallCatching<fake_store::StoreFailure>(GetParam(), 0, threw);
    EXPECT_TRUE(threw);
    ASSERT_GE(blocks.size(), 1u) << "the store instance is allocated";
    EXPECT_TRUE(AllFreed(blocks));
    EXPECT_EQ(fake_store::Lookups().size(), 1u) << "the first throw ends the call";
}

INSTANTIATE_TEST_SUITE_P(EveryExport, StoreFaults,
                         ::testing::ValuesIn(stress::FrameExports().begin(),
                                             stress::FrameExports().end()),
                         CaseName());

}  // namespace

// SPDX-License-Identifier: MIT
// What every export's frame guarantees: a fresh instance in one allocation, freed
// before the call returns on every path; one lookup with 256 zero bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KeloCaptureCardID.h"
#include "allocation_tracker.h"
#include "fake_store.h"

namespace {

using fake_store::Operation;

// Observes what an export does around its lookup, with GetStreamEngineName and GetDeviceNickName
// as the samples. Two records are compared: allocation_tracker::Scope gives the blocks allocated
// during a call, and the fake store gives the instance, device, buffer state and size that each
// lookup received. Finding the instance's address inside a block ties the two together. The
// fixture resets the fake store before each test, since its lookups pile up from call to call.
char kDevice[] = "USB\\VID_1234&PID_5678";

class QueryFrame : public ::testing::Test {
  protected:
    void SetUp() override { fake_store::Reset(); }
};

TEST_F(QueryFrame, MakesOneAllocationHoldingTheInstanceAndFreesItBeforeReturning) {
    fake_store::SetValue(kDevice, "StreamEngineName", "Engine");
    char destination[16] = {};
    bool found = false;
    std::vector<allocation_tracker::Block> blocks;
    {
        // The scope is kept to the call itself. The value is stored before it and the assertions
        // run after it, so their own allocations are not counted as the export's.
        allocation_tracker::Scope scope;
        found = GetStreamEngineName(kDevice, destination, 15);
        blocks = scope.Blocks();
    }
    EXPECT_TRUE(found);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_TRUE(blocks[0].freed);
    const auto lookups = fake_store::Lookups();
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_TRUE(allocation_tracker::Contains(blocks[0], lookups[0].instance));
}

TEST_F(QueryFrame, TwoCallsUseTwoInstancesEachFreedInItsOwnCall) {
    char destination[16] = {};
    // Each pass has its own scope, but the lookups accumulate, so the second pass expects two and
    // takes the last. The two instance addresses are not compared, because an allocator may hand
    // out the freed block again.
    for (int call = 0; call < 2; ++call) {
        allocation_tracker::Scope scope;
        GetDeviceNickName(kDevice, destination, 15);
        const auto blocks = scope.Blocks();
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_TRUE(blocks[0].freed);
        const auto lookups = fake_store::Lookups();
        ASSERT_EQ(lookups.size(), static_cast<std::size_t>(call + 1));
        EXPECT_TRUE(allocation_tracker::Contains(blocks[0], lookups.back().instance));
    }
}

TEST_F(QueryFrame, PassesTheDeviceUnchangedWithAZeroedBufferOfSize256) {
    char destination[16] = {};
    GetStreamEngineName(kDevice, destination, 15);
    // A null identifier must reach the store as null and not be turned away by the export.
    GetStreamEngineName(nullptr, destination, 15);
    const auto lookups = fake_store::Lookups();
    ASSERT_EQ(lookups.size(), 2u);
    // Compares addresses, so a copy of the identifier with the same text would fail.
    EXPECT_EQ(lookups[0].device, kDevice);
    EXPECT_EQ(lookups[1].device, nullptr);
    for (const auto& lookup : lookups) {
        EXPECT_TRUE(lookup.bufferAllZero);
        EXPECT_EQ(lookup.size, 256);
    }
}

TEST_F(QueryFrame, AStoreExceptionReachesTheCallerAfterTheInstanceIsFreed) {
    fake_store::ThrowOnLookup(true);
    char destination[16] = {};
    allocation_tracker::Scope scope;
    EXPECT_THROW(GetStreamEngineName(kDevice, destination, 15), fake_store::StoreFailure);
    const auto blocks = scope.Blocks();
    // Asks for at least one block, not exactly one, because throwing can allocate too. The
    // instance exists before the lookup throws, so its block comes first.
    ASSERT_FALSE(blocks.empty());
    EXPECT_TRUE(blocks[0].freed);
}

TEST_F(QueryFrame, AValueFillingTheBufferWithoutNulIsReadNoFurtherThan256Bytes) {
    // Fills all 256 bytes of the lookup buffer and leaves no room for a NUL. The caller's length
    // of 300 is larger, so only the buffer's own size can end the copy, and byte 256 must keep its
    // 'X'.
    fake_store::SetValue(kDevice, "StreamEngineName", std::string(256, 'v'));
    char destination[300];
    std::memset(destination, 'X', sizeof destination);
    EXPECT_TRUE(GetStreamEngineName(kDevice, destination, 300));
    EXPECT_EQ(std::string(destination, 256), std::string(256, 'v'));
    EXPECT_EQ(destination[256], 'X');
}

}  // namespace

// SPDX-License-Identifier: MIT
// The stand-in store, on the table named by TABULOR_DEVICE_TABLE: asked directly
// through CTabulor's virtual table, as the library's store binding calls it on this
// platform, and through the library as a host would.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KeloCaptureCardID.h"
#include "store_abi/store_binding.h"

namespace {

char kDevice[] = "USB\\VID_1234&PID_5678&MI_00\\6&1A2B3C&0&0000";

using kelo::store::Lookup;

// One lookup on a fresh CTabulor.
bool Ask(Lookup lookup, char* device, const char* key, char* buffer, int size) {
    auto store = kelo::store::MakeStoreInstance();
    return kelo::store::LookUp(store, lookup, device, key, buffer, size);
}

struct Answer {
    bool found;
    std::string text;
};

Answer AskByPnpid(char* pnpid, const char* key, int size = 256) {
    char buffer[512];
    std::memset(buffer, 'X', sizeof buffer);
    const bool found = Ask(Lookup::ByPnpid, pnpid, key, buffer, size);
    return {found, found ? std::string(buffer) : std::string(buffer, 4)};
}

TEST(StandInStore, AnswersKeysOfTheMatchingDevice) {
    EXPECT_EQ(AskByPnpid(kDevice, "StreamEngineName").text, "Test Stream Engine");
    EXPECT_FALSE(AskByPnpid(kDevice, "DeviceName").found);
    EXPECT_FALSE(AskByPnpid(kDevice, "streamenginename").found);  // keys keep their case
}

TEST(StandInStore, CutsALongValueToTheBuffer) {
    EXPECT_EQ(AskByPnpid(kDevice, "LongValue").text, std::string(255, 'L'));
    EXPECT_EQ(AskByPnpid(kDevice, "LongValue", 4).text, "LLL");
    EXPECT_EQ(AskByPnpid(kDevice, "LongValue", 1).text, "");
}

TEST(StandInStore, RefusesNullArgumentsAndSizesBelowOne) {
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_FALSE(Ask(Lookup::ByPnpid, nullptr, "StreamEngineName", buffer, 8));
    EXPECT_FALSE(Ask(Lookup::ByPnpid, kDevice, nullptr, buffer, 8));
    EXPECT_FALSE(Ask(Lookup::ByPnpid, kDevice, "StreamEngineName", nullptr, 8));
    EXPECT_FALSE(Ask(Lookup::ByPnpid, kDevice, "StreamEngineName", buffer, 0));
    EXPECT_FALSE(Ask(Lookup::ByPnpid, kDevice, "StreamEngineName", buffer, -5));
    EXPECT_FALSE(Ask(Lookup::ByName, nullptr, "AudioStreamEngineName", buffer, 8));
    EXPECT_EQ(std::string(buffer, 8), "XXXXXXXX");
}

TEST(StandInStore, ReadsPastAMalformedLine) {
    char second[] = "PCI\\VEN_AAAA&DEV_0001\\3&0";
    EXPECT_EQ(AskByPnpid(second, "DeviceName").text, "Second");
}

TEST(StandInStore, AnswersTheLibraryByPnpidAndByName) {
    char destination[64] = {};
    ASSERT_TRUE(GetStreamEngineName(kDevice, destination, 63));
    EXPECT_STREQ(destination, "Test Stream Engine");

    char name[] = "test capture ONE";
    std::memset(destination, 0, sizeof destination);
    ASSERT_TRUE(GetAudioStreamEngineName(name, destination, 63));
    EXPECT_STREQ(destination, "Test Audio Engine");
    EXPECT_FALSE(GetAudioStreamEngineNameByPnpid(name, destination, 63));
}

// Run with TABULOR_DEVICE_TABLE naming a table that the store cannot take.
TEST(MissingTable, KnowsNoDevice) {
    EXPECT_FALSE(AskByPnpid(kDevice, "StreamEngineName").found);
    char destination[64] = {};
    EXPECT_FALSE(GetStreamEngineName(kDevice, destination, 63));
}

}  // namespace

// The stand-in store, on the table named by TABULOR_DEVICE_TABLE: asked directly
// through CTabulor, and through the library as a host would.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KeloCaptureCardID.h"
#include "store/CTabulor.h"

namespace {

// Asks the store directly through AskByPnpid, which opens a store for each question, and then
// through the library's exports, which must give the same table's answers. The two suites need
// different environments: StandInStore expects kDevice to be found and MissingTable expects it not
// to be, so they cannot both pass in one run.
char kDevice[] = "USB\\VID_1234&PID_5678&MI_00\\6&1A2B3C&0&0000";

struct Answer {
    bool found;
    std::string text;
};

// The buffer starts as 'X' with no NUL in it, so a found text is read correctly only if the store
// ended it. On a miss the first four bytes come back, "XXXX" if the store wrote nothing. size must
// not exceed the 512 bytes here.
Answer AskByPnpid(char* pnpid, const char* key, int size = 256) {
    CTabulor store;
    char buffer[512];
    std::memset(buffer, 'X', sizeof buffer);
    const bool found = store.GetValueByPnpid(pnpid, key, buffer, size);
    return {found, found ? std::string(buffer) : std::string(buffer, 4)};
}

TEST(StandInStore, AnswersKeysOfTheMatchingDevice) {
    EXPECT_EQ(AskByPnpid(kDevice, "StreamEngineName").text, "Test Stream Engine");
    EXPECT_FALSE(AskByPnpid(kDevice, "DeviceName").found);
    EXPECT_FALSE(AskByPnpid(kDevice, "streamenginename").found);  // keys keep their case
}

TEST(StandInStore, CutsALongValueToTheBuffer) {
    // One byte of the size goes to the NUL: 256 leaves 255 letters, 4 leaves three and 1 leaves
    // none.
    EXPECT_EQ(AskByPnpid(kDevice, "LongValue").text, std::string(255, 'L'));
    EXPECT_EQ(AskByPnpid(kDevice, "LongValue", 4).text, "LLL");
    EXPECT_EQ(AskByPnpid(kDevice, "LongValue", 1).text, "");
}

TEST(StandInStore, RefusesNullArgumentsAndSizesBelowOne) {
    CTabulor store;
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_FALSE(store.GetValueByPnpid(nullptr, "StreamEngineName", buffer, 8));
    EXPECT_FALSE(store.GetValueByPnpid(kDevice, nullptr, buffer, 8));
    EXPECT_FALSE(store.GetValueByPnpid(kDevice, "StreamEngineName", nullptr, 8));
    EXPECT_FALSE(store.GetValueByPnpid(kDevice, "StreamEngineName", buffer, 0));
    EXPECT_FALSE(store.GetValueByPnpid(kDevice, "StreamEngineName", buffer, -5));
    EXPECT_FALSE(store.GetValueByName(nullptr, "AudioStreamEngineName", buffer, 8));
    // Filled once before the calls, so this covers each refusal that was handed the buffer. With
    // no NUL in it, the length must be given.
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
    // Without this, an answer lacking its NUL would keep the last letter of the longer one before
    // it and read "Test Audio Enginee".
    std::memset(destination, 0, sizeof destination);
    ASSERT_TRUE(GetAudioStreamEngineName(name, destination, 63));
    EXPECT_STREQ(destination, "Test Audio Engine");
    // The text that just worked as a name is no pnpid, so this export must refuse it.
    EXPECT_FALSE(GetAudioStreamEngineNameByPnpid(name, destination, 63));
}

// Run with TABULOR_DEVICE_TABLE naming a file that does not exist.
TEST(MissingTable, KnowsNoDevice) {
    EXPECT_FALSE(AskByPnpid(kDevice, "StreamEngineName").found);
    char destination[64] = {};
    EXPECT_FALSE(GetStreamEngineName(kDevice, destination, 63));
}

}  // namespace

// SPDX-License-Identifier: MIT
// What the stand-in store offers a tool (stand_in_store/table_handover.h), called as a
// tool calls it while a host asks through the library. Each case runs in a process of
// its own, since the store takes its table once per process; TABULOR_DEVICE_TABLE
// names tests/stand_in_store/store_test.ini.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "KeloCaptureCardID.h"
#include "case_name.h"
#include "device_table/table_bytes.h"
#include "peak_memory.h"
#include "start_line.h"

extern "C" {
bool TabulorStandInUseTable(const char* bytes, std::size_t size);
bool TabulorStandInReplaceTable(const char* bytes, std::size_t size);
bool TabulorStandInLendTable(const char* bytes, std::size_t size);
}

namespace {

char kDevice[] = "USB\\VID_1234&PID_5678&MI_00\\6&1A2B3C&0&0000";

bool UseTable(const std::string& bytes) {
    return TabulorStandInUseTable(bytes.data(), bytes.size());
}
bool ReplaceTable(const std::string& bytes) {
    return TabulorStandInReplaceTable(bytes.data(), bytes.size());
}
bool LendTable(const std::string& bytes) {
    return TabulorStandInLendTable(bytes.data(), bytes.size());
}

// What the host is told for kDevice; "(none)" when nothing.
std::string Engine() {
    char name[64] = {};
    return GetStreamEngineName(kDevice, name, 63) ? std::string(name) : "(none)";
}

// A table of `devices` sections of a few keys, kDevice's answering `engine`.
std::string Table(int devices, const std::string& engine) {
    std::string text = "[USB\\VID_1234&PID_5678]\nStreamEngineName = " + engine + "\n";
    char section[64];
    for (int device = 0; device < devices; ++device) {
        std::snprintf(section, sizeof section, "[PCI\\VEN_%04X&DEV_%04X]\n", device % 65536,
                      device / 65536);
        text += section;
        text += "FriendlyName = Capture card number " + std::to_string(device) + "\n";
        text += "StreamEngineName = " + engine + "\nCaptureFilterName = Capture filter\n";
        text += "DeviceType = UVC\nLatency = H264_1920x1080>1_1280x720>20\n";
    }
    return text;
}

// A tool hands the store a table and replaces it while the host's first lookup reads
// the handed one. The hand-over used to wait for the index under its own lock while a
// replacement held the index's lock and waited for the hand-over's: both hung for good
// (ThreadSanitizer also reports the inverted lock order).
TEST(HandOver, DuringTheFirstLookupNeitherCallHangs) {
    const std::string handed = Table(200'000, "Handed");  // long enough to index
    const std::string next = Table(10, "Next");
    ASSERT_TRUE(UseTable(handed));
    StartLine start(3);
    std::atomic<bool> answered{false};
    std::string firstAnswer;
    std::thread host([&] {
        start.ArriveAndWait();
        firstAnswer = Engine();
        answered = true;
    });
    // Each calls on until the first lookup has answered.
    std::thread user([&] {
        start.ArriveAndWait();
        do UseTable(handed);
        while (!answered);
    });
    std::thread replacer([&] {
        start.ArriveAndWait();
        do EXPECT_TRUE(ReplaceTable(next));
        while (!answered);
    });
    host.join();
    user.join();
    replacer.join();
    EXPECT_TRUE(firstAnswer == "Handed" || firstAnswer == "Next") << firstAnswer;
    EXPECT_EQ(Engine(), "Next");
    EXPECT_TRUE(UseTable(next));  // the very bytes in use
    EXPECT_FALSE(UseTable(handed));
}

struct Refusal {
    const char* name;
    std::string bytes;
};

// Bytes the store cannot take are refused, replaced or lent, and the table in use
// answers as before.
TEST(Replacement, RefusedKeepsTheTableInUse) {
    const Refusal refusals[] = {
        {"OverTheSizeLimit", "[USB\\VID_1234&PID_5678]\nStreamEngineName = Large\n" +
                                 std::string(kelo::device_table::kTableSizeLimit, ';')},
        {"Utf16", std::string("\xFF\xFE[\0U\0S\0B\0]\0\n\0", 14)},
        {"Utf16WithoutMark", std::string("[\0U\0S\0B\0]\0\n\0a\0=\0b\0\n\0", 20)},
        {"CarriageReturnsAlone", "[USB\\VID_1234&PID_5678]\rStreamEngineName = Mac\r\r\r"},
    };
    ASSERT_TRUE(ReplaceTable(Table(10, "Before")));
    for (const Refusal& refusal : refusals) {
        EXPECT_FALSE(ReplaceTable(refusal.bytes)) << refusal.name;
        EXPECT_EQ(Engine(), "Before") << refusal.name;
        EXPECT_FALSE(LendTable(refusal.bytes)) << refusal.name;
        EXPECT_EQ(Engine(), "Before") << refusal.name;
    }
    EXPECT_FALSE(TabulorStandInReplaceTable(nullptr, 5));
    EXPECT_FALSE(TabulorStandInLendTable(nullptr, 5));
    EXPECT_EQ(Engine(), "Before");
}

// A lent table is read where it stands, not copied: a tool that holds a table already
// (kelo-query diff and fmt) would otherwise have it twice. Shown by changing a byte of
// the lent table, which a lender must not do, and seeing the answer change with it.
// Replaced, the table is copied, and the lender's bytes are the store's no more.
TEST(Lending, TheStoreReadsTheLentBytesWhereTheyStand) {
    std::string lent = Table(10, "Lent");
    ASSERT_TRUE(LendTable(lent));
    EXPECT_EQ(Engine(), "Lent");
    lent[lent.find("Lent")] = 'R';
    EXPECT_EQ(Engine(), "Rent");

    ASSERT_TRUE(ReplaceTable(lent));
    lent[lent.find("Rent")] = 'D';
    EXPECT_EQ(Engine(), "Rent");
}

// Bytes the store cannot take are not handed over: the first lookup reads the file.
TEST(HandOver, RefusedLeavesTheFileToTheFirstLookup) {
    EXPECT_FALSE(UseTable("[USB\\VID_1234&PID_5678]\nStreamEngineName = Large\n" +
                          std::string(kelo::device_table::kTableSizeLimit, ';')));
    EXPECT_FALSE(UseTable(std::string("\xFF\xFE[\0U\0S\0B\0]\0\n\0", 14)));
    EXPECT_EQ(Engine(), "Test Stream Engine");
}

// A tool that compares many tables replaces one with the next: each one is freed once
// no lookup reads it, so forty replacements hold no more than a few tables at once.
TEST(Replacement, TheStoreHoldsOneTableAtATime) {
    const std::vector<std::string> tables = {Table(40'000, "Even"), Table(40'000, "Odd")};
    ASSERT_TRUE(ReplaceTable(tables[0]));
    ASSERT_TRUE(ReplaceTable(tables[1]));
    const std::size_t before = peak_memory::PeakBytes();
    ASSERT_GT(before, 0U);
    for (std::size_t replacement = 0; replacement < 40; ++replacement) {
        ASSERT_TRUE(ReplaceTable(tables[replacement % 2]));
        ASSERT_EQ(Engine(), replacement % 2 == 0 ? "Even" : "Odd");
    }
    // Kept, the forty tables and their indexes would take 40 times this.
    EXPECT_LT(peak_memory::PeakBytes() - before, 2 * tables[0].size())
        << "peak before " << before << ", table " << tables[0].size();
}

}  // namespace

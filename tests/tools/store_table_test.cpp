// SPDX-License-Identifier: MIT
// The tool reaching the stand-in store that the library loaded: the table the store
// reads, and bytes handed to it, which it answers from in place of that table's file.
// Runs with TABULOR_DEVICE_TABLE naming tests/tools/tables/answers.ini; the first
// test must run first, since the store takes its table once.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "KeloCaptureCardID.h"
#include "shared/store_table.h"

namespace {

TEST(StoreTable, TheStoreAnswersFromTheBytesItWasHanded) {
    const auto store = kelo::query::StandInStore::Find();
    ASSERT_TRUE(store.has_value());
    EXPECT_EQ(store->TablePath(), "tests/tools/tables/answers.ini");

    // The file says "Example Untyped Engine" for this device; a table replaced while
    // the tool runs must not change what the store answers from.
    char device[] = "USB\\VID_F1A0&PID_0A04";
    const std::string handed = "[USB\\VID_F1A0&PID_0A04]\nStreamEngineName = Handed\n";
    ASSERT_TRUE(store->UseTable(handed));
    char name[64] = {};
    ASSERT_TRUE(GetStreamEngineName(device, name, 63));
    EXPECT_STREQ(name, "Handed");

    // Taken at the first lookup: the same bytes again are what the store answers from;
    // others are not taken, and the answers stay.
    EXPECT_TRUE(store->UseTable(handed));
    EXPECT_FALSE(store->UseTable("[USB\\VID_F1A0&PID_0A04]\nStreamEngineName = Later\n"));
    std::fill(std::begin(name), std::end(name), '\0');
    ASSERT_TRUE(GetStreamEngineName(device, name, 63));
    EXPECT_STREQ(name, "Handed");

    // A table replaced by the tool is what the next lookup answers from, taken or not;
    // bytes that are no table's text leave the table as it was.
    ASSERT_TRUE(store->ReplaceTable("[USB\\VID_F1A0&PID_0A04]\nStreamEngineName = Next\n"));
    std::fill(std::begin(name), std::end(name), '\0');
    ASSERT_TRUE(GetStreamEngineName(device, name, 63));
    EXPECT_STREQ(name, "Next");
    EXPECT_FALSE(store->ReplaceTable(std::string("\xFF\xFE[\0U\0]\0", 8)));
    std::fill(std::begin(name), std::end(name), '\0');
    ASSERT_TRUE(GetStreamEngineName(device, name, 63));
    EXPECT_STREQ(name, "Next");

    // A lent table answers while the loan lasts; once it ends the store answers from
    // an empty table, never from bytes its lender may have let go.
    {
        const std::string lent = "[USB\\VID_F1A0&PID_0A04]\nStreamEngineName = Lent\n";
        const kelo::query::LentTable loan(*store, lent);
        ASSERT_TRUE(loan.Taken());
        std::fill(std::begin(name), std::end(name), '\0');
        ASSERT_TRUE(GetStreamEngineName(device, name, 63));
        EXPECT_STREQ(name, "Lent");
    }
    EXPECT_FALSE(GetStreamEngineName(device, name, 63));
    const kelo::query::LentTable refused(*store, std::string("\xFF\xFE[\0U\0]\0", 8));
    EXPECT_FALSE(refused.Taken());
}

// A host's threads keep asking while a tool replaces the table: each answer comes
// whole from one table or the other, and the table before stays valid for a lookup
// that began on it (the sanitizer presets see a use after free or a race).
TEST(StoreTable, LookupsOnOtherThreadsSeeOneTableOrTheOther) {
    const auto store = kelo::query::StandInStore::Find();
    ASSERT_TRUE(store.has_value());
    const std::string first = "[USB\\VID_F1A0&PID_0A04]\nStreamEngineName = First\n";
    const std::string second = "[USB\\VID_F1A0&PID_0A04]\nStreamEngineName = Second\n";
    ASSERT_TRUE(store->ReplaceTable(first));
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::atomic<int> asked{0};
    std::vector<std::thread> hosts;
    for (int thread = 0; thread < 3; ++thread) {
        hosts.emplace_back([&] {
            char device[] = "USB\\VID_F1A0&PID_0A04";
            while (!done.load()) {
                char name[64] = {};
                if (!GetStreamEngineName(device, name, 63) ||
                    (std::string(name) != "First" && std::string(name) != "Second"))
                    ++wrong;
                ++asked;
            }
        });
    }
    // Every replacement while the hosts are asking.
    while (asked.load() < 100) std::this_thread::yield();
    for (int round = 0; round < 200; ++round) {
        EXPECT_TRUE(store->ReplaceTable(round % 2 == 0 ? second : first));
        const int before = asked.load();
        while (asked.load() < before + 3) std::this_thread::yield();
    }
    done = true;
    for (std::thread& host : hosts) host.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace

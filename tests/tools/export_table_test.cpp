// SPDX-License-Identifier: MIT
// The export table against the public header: a new or renamed export that it misses
// would drop out of the tool's answers, and a renamed key out of the checker's.
#include <gtest/gtest.h>

#include "case_name.h"

#include <set>
#include <string>
#include <vector>

#include "header_exports.h"
#include "shared/export_table.h"

namespace {

using header_exports::HeaderExports;

// Compares the names in Exports() and KnownKeys() with those HeaderExports() returns, as sets, so
// a name on either side alone fails. The other tests hold literal expectations: which exports look
// up by name, and which keys are read by exports whose names suggest another.
TEST(ExportTable, HasARowForEveryExportOfTheHeader) {
    const std::set<std::string> header = HeaderExports();
    ASSERT_FALSE(header.empty());
    std::set<std::string> rows;
    for (const kelo::query::ExportRow& row : kelo::query::Exports()) rows.emplace(row.name);
    EXPECT_EQ(rows, header);
    // The set above swallows repeats, so only the count shows an export that has two rows.
    EXPECT_EQ(kelo::query::Exports().size(), header.size());
}

// Goes from keys to exports: the exports listed under all known keys, joined together, must give
// the header's names, so an export that no key mentions fails.
TEST(ExportTable, NamesEveryExportAmongTheKnownKeys) {
    std::set<std::string> read;
    for (const kelo::query::KnownKey& key : kelo::query::KnownKeys())
        read.insert(key.exports.begin(), key.exports.end());
    EXPECT_EQ(read, HeaderExports());
}

TEST(ExportTable, OnlyTheTwoAudioNameQueriesAskByName) {
    std::set<std::string> byName;
    for (const kelo::query::ExportRow& row : kelo::query::Exports()) {
        if (row.lookup == kelo::query::Lookup::ByName) byName.emplace(row.name);
    }
    // A further export that asks by name has to be added here as well as to the table.
    EXPECT_EQ(byName, (std::set<std::string>{"GetAudioStreamEngineFilterName",
                                             "GetAudioStreamEngineName"}));
}

// Keys whose names do not follow their exports', which a tidy-up could "fix".
struct OddKey {
    const char* name;
    const char* exportName;
    // In the order the export reads them, since the vectors are compared element by element:
    // DeviceType before NoCrossbar.
    std::vector<std::string> keys;
};

const OddKey kOddKeys[] = {
    {"RerunGraphSharesTheBufferKey", "NeedRerunGraphIfNoVideoData", {"DisableDefaultBuffer"}},
    {"MisspelledExportReadsTheRightKey", "IsSupportOrigiranlForMjpg", {"SupportOriginalForMjpg"}},
    {"DefaultFormatReadsSupportVideoFormat", "GetDefaultVideoFormat", {"SupportVideoFormat"}},
    {"SdiSource", "IsHasSDISource", {"SdiSource"}},
    {"VideoStreamEngineIsDisabled", "IsNotUseVideoStreamEngine", {"DisableVideoStreamEngine"}},
    {"NickNameIsDeviceName", "GetDeviceNickName", {"DeviceName"}},
    {"UvcFilterIsCaptureFilterName", "GetUVCCaptureFilterName", {"CaptureFilterName"}},
    {"CrossbarReadsTypeThenNoCrossbar", "IsNoCrossbarDevice", {"DeviceType", "NoCrossbar"}},
};

class OddKeys : public ::testing::TestWithParam<OddKey> {};

TEST_P(OddKeys, AreTheKeysTheExportReads) {
    const kelo::query::ExportRow* row = kelo::query::FindExport(GetParam().exportName);
    // FindExport gives null for a name it lacks, and the loop below dereferences row, so the test
    // must end here.
    ASSERT_NE(row, nullptr);
    std::vector<std::string> keys;
    for (const kelo::query::KeyRead& key : row->keys) keys.emplace_back(key.key);
    EXPECT_EQ(keys, GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(ExportTable, OddKeys, ::testing::ValuesIn(kOddKeys), CaseName());

}  // namespace

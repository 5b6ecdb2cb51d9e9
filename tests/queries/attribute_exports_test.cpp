// SPDX-License-Identifier: MIT
// All 23 attribute exports against the fake store: the key each looks up, how it
// looks it up, and what it answers when the key is missing. A wrong key, or a key
// looked up by name, shows here.
#include <gtest/gtest.h>

#include "case_name.h"

#include <set>
#include <string>
#include <vector>

#include "allocation_tracker.h"
#include "attribute_exports.h"
#include "fake_store.h"
#include "header_exports.h"

namespace {

using attribute_exports::AttributeExport;
using fake_store::Operation;

char kDevice[] = "PCI\\VEN_F1A0&DEV_3301\\4&2B&0&00E0";

class AttributeExports : public ::testing::TestWithParam<AttributeExport> {
  protected:
    void SetUp() override { fake_store::Reset(); }
};

TEST_P(AttributeExports, LooksItsKeyUpByPnpidAndGivesItsDefaultWhenMissing) {
    const AttributeExport& query = GetParam();
    EXPECT_EQ(query.ask(kDevice), query.missing);
    const auto lookups = fake_store::Lookups();
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].operation, Operation::ByPnpid);
    EXPECT_EQ(lookups[0].key, query.key);
    EXPECT_EQ(lookups[0].device, kDevice);
    EXPECT_TRUE(lookups[0].bufferAllZero);
    EXPECT_EQ(lookups[0].size, 256);
}

TEST_P(AttributeExports, AnswersFromTheValueOfItsKey) {
    const AttributeExport& query = GetParam();
    ASSERT_NE(query.answer, query.missing) << "the row's value must tell found from missing";
    fake_store::SetValue(kDevice, query.key, query.value);
    EXPECT_EQ(query.ask(kDevice), query.answer);
}

TEST_P(AttributeExports, TakesItsKeyHeldOnlyByNameAsMissing) {
    const AttributeExport& query = GetParam();
    fake_store::SetValue(Operation::ByName, kDevice, query.key, query.value);
    EXPECT_EQ(query.ask(kDevice), query.missing);
}

// Beside the store instance, no export allocates; and nothing outlives the call.
TEST_P(AttributeExports, AllocatesOnlyTheInstanceAndFreesIt) {
    const AttributeExport& query = GetParam();
    fake_store::SetValue(kDevice, query.key, query.value);
    std::vector<allocation_tracker::Block> blocks;
    {
        allocation_tracker::Scope scope;
        query.ask(kDevice);
        blocks = scope.Blocks();
    }
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_TRUE(blocks[0].freed);
    const auto lookups = fake_store::Lookups();
    ASSERT_FALSE(lookups.empty());
    for (const auto& lookup : lookups) {
        EXPECT_TRUE(allocation_tracker::Contains(blocks[0], lookup.instance));
    }
}

// The exports that other tables cover: the text queries (text_queries_test), the
// latency (tests/latency) and the detection (tests/detection). Every other export of
// the header is an attribute export and must have a row, or it would go untested here.
const std::set<std::string> kCoveredElsewhere = {
    "GetAudioStreamEngineFilterName",
    "GetAudioStreamEngineFilterNameByPnpid",
    "GetAudioStreamEngineName",
    "GetAudioStreamEngineNameByPnpid",
    "GetDeviceLatency",
    "GetDeviceNickName",
    "GetStreamEngineFilterName",
    "GetStreamEngineName",
    "GetSupport5994FpsVersion",
    "GetUVCCaptureFilterName",
    "KELO_AutoDetection",
};

TEST(AttributeExportsTable, HasARowForEveryAttributeExportOfTheHeader) {
    std::set<std::string> rows;
    for (const AttributeExport& row : attribute_exports::kAttributeExports) rows.emplace(row.name);
    std::set<std::string> expected;
    for (const std::string& name : header_exports::HeaderExports()) {
        if (!kCoveredElsewhere.contains(name)) expected.insert(name);
    }
    EXPECT_EQ(rows, expected);
}

INSTANTIATE_TEST_SUITE_P(All23, AttributeExports,
                         ::testing::ValuesIn(attribute_exports::kAttributeExports), CaseName());

}  // namespace

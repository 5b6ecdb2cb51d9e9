// SPDX-License-Identifier: MIT
// Every row of the export table, asked of the library over the fake store: the keys
// the library looks up, and the lookup it makes, are the ones the row names. A key
// the library renames, or a lookup it adds, fails here before the tool shows a wrong
// key for an answer.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fake_store.h"
#include "shared/device_answers.h"
#include "shared/export_table.h"

namespace {

using fake_store::Operation;
using kelo::query::ExportRow;

constexpr const char* kDevice = "PCI\\VEN_F1A0&DEV_0A01";
constexpr const char* kName = "Example Capture Card";

std::string PrintedName(const ::testing::TestParamInfo<const ExportRow*>& info) {
    return std::string(info.param->name);
}

std::vector<const ExportRow*> Rows() {
    std::vector<const ExportRow*> rows;
    for (const ExportRow& row : kelo::query::Exports()) rows.push_back(&row);
    return rows;
}

class ExportKeys : public ::testing::TestWithParam<const ExportRow*> {
  protected:
    void SetUp() override { fake_store::Reset(); }
    void TearDown() override { fake_store::Reset(); }
};

TEST_P(ExportKeys, AreTheKeysTheLibraryAsksTheStoreFor) {
    const ExportRow& row = *GetParam();
    // A general device, so that every key read under a condition is read too.
    fake_store::SetValue(kDevice, "DeviceType", "General");
    fake_store::SetValue(Operation::ByName, kName, "DeviceType", "General");

    kelo::query::Subject subject;
    subject.pnpid = kDevice;
    subject.name = kName;
    const kelo::query::LatencyQuestion question{"MJPG", LATENCY_FORMAT_MJPG, "1280x720"};
    kelo::query::AskExport(subject, row, &question);

    const Operation expectedOperation =
        row.lookup == kelo::query::Lookup::ByName ? Operation::ByName : Operation::ByPnpid;
    std::vector<std::pair<Operation, std::string>> expected;
    for (const kelo::query::KeyRead& key : row.keys)
        expected.emplace_back(expectedOperation, std::string(key.key));
    std::vector<std::pair<Operation, std::string>> recorded;
    for (const fake_store::LookupRecord& lookup : fake_store::Lookups())
        recorded.emplace_back(lookup.operation, std::string(lookup.key));
    EXPECT_EQ(recorded, expected);
}

INSTANTIATE_TEST_SUITE_P(EveryExport, ExportKeys, ::testing::ValuesIn(Rows()), PrintedName);

}  // namespace

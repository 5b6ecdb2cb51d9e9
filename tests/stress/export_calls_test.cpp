// SPDX-License-Identifier: MIT
// The table of export calls against the public header: the stress, fault and fuzz
// runs call what it lists, so an export that it missed would silently go untested.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "export_calls.h"
#include "header_exports.h"

namespace {

// "GetDeviceLatency_H264_1280x720" calls GetDeviceLatency: a row is named for its
// export, and for what it asks when one export has several rows.
bool CallsExport(std::string_view row, std::string_view name) {
    return row == name ||
           (row.starts_with(name) && row.size() > name.size() && row[name.size()] == '_');
}

TEST(ExportCalls, CallEveryExportOfTheHeader) {
    for (const std::string& name : header_exports::HeaderExports()) {
        bool called = false;
        for (const stress::ExportCall& call : stress::FrameExports())
            called = called || CallsExport(call.name, name);
        EXPECT_TRUE(called) << name << " has no row";
    }
}

TEST(ExportCalls, NameOnlyExportsOfTheHeader) {
    const std::set<std::string> header = header_exports::HeaderExports();
    for (const stress::ExportCall& call : stress::FrameExports()) {
        bool known = false;
        for (const std::string& name : header) known = known || CallsExport(call.name, name);
        EXPECT_TRUE(known) << call.name << " names no export";
    }
}

}  // namespace

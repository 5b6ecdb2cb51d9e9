// SPDX-License-Identifier: MIT
#include "check/check_command.h"

#include <algorithm>

#include "check/problems_report.h"
#include "check/table_check.h"
#include "shared/table_file.h"

namespace kelo_query {
namespace {

constexpr const char* kTool = "kelo-query: ";
constexpr std::string_view kStandardInput = "-";

}  // namespace

int RunCheck(const std::vector<std::string>& paths, Format format, std::ostream& out,
             std::ostream& err) {
    if (std::count(paths.begin(), paths.end(), kStandardInput) > 1) {
        err << kTool << "check: standard input (-) can be checked only once\n";
        return kExitUsage;
    }
    std::vector<CheckedTable> checked;
    std::size_t unreadable = 0;
    for (const std::string& path : paths) {
        device_table::DeviceTable table;
        std::string error;
        const bool read = path == kStandardInput ? LoadStandardInputTable(table, error)
                                                 : LoadDeviceTable(path, table, error);
        if (!read) {
            err << kTool << error << "\n";
            ++unreadable;
            continue;
        }
        checked.push_back({path == kStandardInput ? "<stdin>" : path, CheckDeviceTable(table)});
    }
    PrintProblems(out, checked, format);
    err << CheckSummary(checked, unreadable) << "\n";
    const bool anyError = std::any_of(checked.begin(), checked.end(), [](const CheckedTable& t) {
        return std::any_of(t.problems.begin(), t.problems.end(), [](const Problem& problem) {
            return problem.severity == Severity::Error;
        });
    });
    if (unreadable > 0) return kExitUsage;
    return anyError ? kExitFound : kExitSuccess;
}

}  // namespace kelo_query

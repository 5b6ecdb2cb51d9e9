// SPDX-License-Identifier: MIT
#include "check/check_command.h"

#include <algorithm>

#include "check/problems_report.h"
#include "shared/table_check.h"
#include "shared/table_file.h"
#include "shared/tool_name.h"

namespace kelo::query {
namespace {

constexpr std::string_view kStandardInput = "-";

}  // namespace

int RunCheck(const std::vector<std::string>& paths, Format format, std::ostream& out,
             std::ostream& err) {
    if (std::count(paths.begin(), paths.end(), kStandardInput) > 1) {
        err << kToolPrefix << "check: standard input (-) can be checked only once\n";
        return kExitUsage;
    }
    // Each problem is printed as it is found: only one table's text is held at a time.
    ProblemsReport report(out, format);
    bool unreadable = false;
    for (const std::string& path : paths) {
        std::string text;
        std::string error;
        const bool read = path == kStandardInput ? ReadStandardInputTableText(text, error)
                                                 : ReadTableText(path, text, error);
        if (!read) {
            report.Unreadable();
            err << kToolPrefix << error << "\n";
            unreadable = true;
            continue;
        }
        report.Table(path == kStandardInput ? "<stdin>" : path);
        CheckDeviceTable(text, [&](Problem&& problem) { report.Print(problem); });
    }
    report.Finish();
    err << report.Summary() << "\n";
    if (unreadable) return kExitUsage;
    return report.AnyError() ? kExitFound : kExitSuccess;
}

}  // namespace kelo::query

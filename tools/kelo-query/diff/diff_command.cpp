// SPDX-License-Identifier: MIT
#include "diff/diff_command.h"

#include "diff/diff_report.h"
#include "shared/table_comparison.h"
#include "shared/tool_name.h"

namespace kelo::query {

int RunDiff(const std::string& before, const std::string& after, Format format, std::ostream& out,
            std::ostream& err) {
    if (before == "-" && after == "-") {
        err << kToolPrefix << "diff: standard input (-) can be read only once\n";
        return kExitUsage;
    }
    const std::optional<StandInStore> store = StandInStore::Find();
    if (!store) {
        err << kToolPrefix
            << "diff: the loaded store library is not the stand-in, which alone can be "
               "given a table\n";
        return kExitUsage;
    }
    TableBytes old;
    TableBytes now;
    std::string error;
    if (!LoadTableBytes(before, old, error) || !LoadTableBytes(after, now, error)) {
        err << kToolPrefix << error << "\n";
        return kExitUsage;
    }
    DiffReport report(out, old.name, now.name, format);
    if (!CompareTables(*store, old, now, report, error)) {
        err << kToolPrefix << error << "\n";
        return kExitUsage;
    }
    report.Finish();
    return report.AnswersChanged() ? kExitFound : kExitSuccess;
}

}  // namespace kelo::query

// SPDX-License-Identifier: MIT
#include "check/problems_report.h"

#include "shared/shown_text.h"

namespace kelo_query {

void PrintProblems(std::ostream& out, const std::vector<CheckedTable>& tables, Format format) {
    if (format == Format::Json) {
        Json findings = Json::array();
        for (const CheckedTable& table : tables) {
            for (const Problem& problem : table.problems) {
                Json& finding = findings.emplace_back(Json::object());
                PutText(finding, "file", table.file);
                finding["line"] = problem.line;
                finding["severity"] = SeverityName(problem.severity);
                finding["message"] = problem.message;
                PutText(finding, "key", problem.key);
            }
        }
        PrintJson(out, findings);
        return;
    }
    for (const CheckedTable& table : tables) {
        for (const Problem& problem : table.problems) {
            out << Printable(table.file) << ":" << problem.line << ": "
                << SeverityName(problem.severity) << ": " << problem.message << "\n";
        }
    }
}

std::string CheckSummary(const std::vector<CheckedTable>& tables, std::size_t unreadable) {
    std::size_t errors = 0;
    std::size_t warnings = 0;
    for (const CheckedTable& table : tables) {
        for (const Problem& problem : table.problems)
            ++(problem.severity == Severity::Error ? errors : warnings);
    }
    const auto counted = [](std::size_t count, const std::string& what) {
        return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
    };
    std::string summary = counted(errors, "error") + ", " + counted(warnings, "warning") + " in " +
                          counted(tables.size() + unreadable, "file");
    if (unreadable > 0) summary += " (" + std::to_string(unreadable) + " could not be read)";
    return summary;
}

}  // namespace kelo_query

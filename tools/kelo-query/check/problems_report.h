// SPDX-License-Identifier: MIT
// What check prints: each problem with its file and line, and one summary line.
#ifndef KELO_QUERY_PROBLEMS_REPORT_H
#define KELO_QUERY_PROBLEMS_REPORT_H

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "shared/finding.h"
#include "shared/output.h"

namespace kelo_query {

// The problems of one checked table, under the name it is reported by.
struct CheckedTable {
    std::string file;
    std::vector<Problem> problems;
};

// One line a problem, FILE:LINE: error|warning: message; or one JSON array of every
// table's problems, each an object with file, line, severity, message and key (null
// for a problem of no one entry).
void PrintProblems(std::ostream& out, const std::vector<CheckedTable>& tables, Format format);

// One line for the whole run, counting every file given: "2 errors, 1 warning in 3
// files", and "(1 could not be read)" after it when `unreadable` tables were not checked.
std::string CheckSummary(const std::vector<CheckedTable>& tables, std::size_t unreadable);

}  // namespace kelo_query

#endif  // KELO_QUERY_PROBLEMS_REPORT_H

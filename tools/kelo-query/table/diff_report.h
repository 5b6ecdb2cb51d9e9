// SPDX-License-Identifier: MIT
// What diff prints: a block for each identifier whose answers differ (the section that
// answers it in each table, and a line for each changed answer), then a line for each
// section added or removed; or one JSON object.
#ifndef KELO_QUERY_DIFF_REPORT_H
#define KELO_QUERY_DIFF_REPORT_H

#include <ostream>
#include <string>

#include "shared/output.h"
#include "table/table_comparison.h"

namespace kelo_query {

// Nothing at all, in text, when nothing changed. JSON: "old" and "new" (the tables'
// names), "devices" (each with "device", "oldSection", "newSection", "name" and
// "changes", keyed by export, each {"old": ..., "new": ...} as the query's "value"),
// "added" and "removed".
void PrintComparison(std::ostream& out, const std::string& before, const std::string& after,
                     const TableComparison& comparison, Format format);

}  // namespace kelo_query

#endif  // KELO_QUERY_DIFF_REPORT_H

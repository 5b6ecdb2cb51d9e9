// SPDX-License-Identifier: MIT
// The query, and explain: every answer of the library for a device (or one latency
// question, or the by-name answers for a name), and why each answer is what it is.
#ifndef KELO_QUERY_QUERY_COMMAND_H
#define KELO_QUERY_QUERY_COMMAND_H

#include <optional>
#include <ostream>
#include <string>

#include "shared/exit_status.h"
#include "shared/latency_question.h"
#include "shared/output.h"

namespace kelo_query {

struct QueryOptions {
    std::optional<std::string> table;   // --table: the store reads it too
    std::optional<std::string> device;  // the PnP identifier
    std::optional<std::string> name;    // --by-name
    std::optional<LatencyQuestion> latency;
    Format format = Format::Text;
};

// Asks the library about a device (every export, or one latency question), or with
// only a name, the two by-name exports.
int RunQuery(const QueryOptions& options, std::ostream& out, std::ostream& err);

// For each answer RunQuery gives, the keys asked, their raw values, the table's
// section and line for each, and the rule that made the answer.
int RunExplain(const QueryOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kelo_query

#endif  // KELO_QUERY_QUERY_COMMAND_H

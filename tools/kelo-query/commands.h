// SPDX-License-Identifier: MIT
// kelo-query's three commands, once their arguments are parsed. Each returns the
// process's exit code: 0 success, 1 an unknown device or problems found, 2 a
// command that could not run (bad usage, or a table that cannot be read).
#ifndef KELO_QUERY_COMMANDS_H
#define KELO_QUERY_COMMANDS_H

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "device_answers.h"
#include "reports.h"

namespace kelo_query {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFound = 1;
inline constexpr int kExitUsage = 2;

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

// Lists the table's devices.
int RunList(const std::optional<std::string>& table, Format format, std::ostream& out,
            std::ostream& err);

// Checks device tables ("-": standard input) and reports each problem with its file
// and line, then one summary line on `err`. 1 when any table has an error; 2 when a
// table cannot be read, after the others are checked.
int RunCheck(const std::vector<std::string>& paths, Format format, std::ostream& out,
             std::ostream& err);

}  // namespace kelo_query

#endif  // KELO_QUERY_COMMANDS_H

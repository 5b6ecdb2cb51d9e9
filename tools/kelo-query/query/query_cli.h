// SPDX-License-Identifier: MIT
// The query, which runs when no command is given: its options are the tool's own
// (DEVICE, --by-name, --latency, --table, --json), which explain takes too.
#ifndef KELO_QUERY_QUERY_QUERY_CLI_H
#define KELO_QUERY_QUERY_QUERY_CLI_H

#include <string>
#include <variant>

#include "cli/command.h"
#include "query/query_command.h"

namespace kelo_query {

// Adds the query's options to the tool's own command line.
Run AddQuery(CLI::App& app, GlobalOptions& global);

// The question that `global` asks, or why it asks none; `command` is "explain", or ""
// for the query.
std::variant<QueryOptions, UsageError> QueryAsked(const GlobalOptions& global,
                                                  const std::string& command);

}  // namespace kelo_query

#endif  // KELO_QUERY_QUERY_QUERY_CLI_H

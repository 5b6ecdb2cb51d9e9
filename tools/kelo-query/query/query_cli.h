// SPDX-License-Identifier: MIT
// The query, which runs when no command is given: its options are the tool's own
// (DEVICE, --by-name, --latency, --table, --json), which explain takes too.
#ifndef KELO_QUERY_QUERY_QUERY_CLI_H
#define KELO_QUERY_QUERY_QUERY_CLI_H

#include "cli/command.h"

namespace kelo::query {

// Adds the query's options to the tool's own command line.
Run AddQuery(CLI::App& app, GlobalOptions& global);

}  // namespace kelo::query

#endif  // KELO_QUERY_QUERY_QUERY_CLI_H

// SPDX-License-Identifier: MIT
// The explain command's entry in the command list: its options and how it runs.
#ifndef KELO_QUERY_EXPLAIN_EXPLAIN_CLI_H
#define KELO_QUERY_EXPLAIN_EXPLAIN_CLI_H

#include "cli/command.h"

namespace kelo::query {

extern const Command kExplainCommand;

}  // namespace kelo::query

#endif  // KELO_QUERY_EXPLAIN_EXPLAIN_CLI_H

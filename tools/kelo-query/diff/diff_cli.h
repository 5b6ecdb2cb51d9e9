// SPDX-License-Identifier: MIT
// The diff command's entry in the command list: its options and how it runs.
#ifndef KELO_QUERY_DIFF_DIFF_CLI_H
#define KELO_QUERY_DIFF_DIFF_CLI_H

#include "cli/command.h"

namespace kelo::query {

extern const Command kDiffCommand;

}  // namespace kelo::query

#endif  // KELO_QUERY_DIFF_DIFF_CLI_H

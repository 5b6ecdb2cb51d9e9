// SPDX-License-Identifier: MIT
// The fmt command's entry in the command list: its options and how it runs.
#ifndef KELO_QUERY_FMT_FMT_CLI_H
#define KELO_QUERY_FMT_FMT_CLI_H

#include "cli/command.h"

namespace kelo::query {

extern const Command kFmtCommand;

}  // namespace kelo::query

#endif  // KELO_QUERY_FMT_FMT_CLI_H

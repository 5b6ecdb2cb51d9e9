// SPDX-License-Identifier: MIT
// The list command's entry in the command list: its options and how it runs.
#ifndef KELO_QUERY_LIST_LIST_CLI_H
#define KELO_QUERY_LIST_LIST_CLI_H

#include "cli/command.h"

namespace kelo::query {

extern const Command kListCommand;

}  // namespace kelo::query

#endif  // KELO_QUERY_LIST_LIST_CLI_H

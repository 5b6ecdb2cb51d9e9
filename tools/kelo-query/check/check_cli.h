// SPDX-License-Identifier: MIT
// The check command's entry in the command list: its options and how it runs.
#ifndef KELO_QUERY_CHECK_CHECK_CLI_H
#define KELO_QUERY_CHECK_CHECK_CLI_H

#include "cli/command.h"

namespace kelo::query {

extern const Command kCheckCommand;

}  // namespace kelo::query

#endif  // KELO_QUERY_CHECK_CHECK_CLI_H

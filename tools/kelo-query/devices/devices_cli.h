// SPDX-License-Identifier: MIT
// The devices command's entry in the command list: its options and how it runs.
#ifndef KELO_QUERY_DEVICES_DEVICES_CLI_H
#define KELO_QUERY_DEVICES_DEVICES_CLI_H

#include "cli/command.h"

namespace kelo::query {

extern const Command kDevicesCommand;

}  // namespace kelo::query

#endif  // KELO_QUERY_DEVICES_DEVICES_CLI_H

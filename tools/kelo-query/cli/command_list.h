// SPDX-License-Identifier: MIT
// The one list of kelo-query's commands. Everything that names them reads it: the
// help, the typo suggestions, which options may stand before each, and the message
// that lists them when nothing is asked.
#ifndef KELO_QUERY_CLI_COMMAND_LIST_H
#define KELO_QUERY_CLI_COMMAND_LIST_H

#include <span>
#include <string>

#include "cli/command.h"

namespace kelo::query {

// In the order the help lists them.
std::span<const Command> Commands();

// "devices, explain, list, check, diff, fmt": the commands on devices, then those on
// files, each group in alphabetical order.
std::string CommandNames();

}  // namespace kelo::query

#endif  // KELO_QUERY_CLI_COMMAND_LIST_H

// SPDX-License-Identifier: MIT
// What the tool's --help says after its options: examples, the device table, the forms
// of a device, and the exit status. Every command's help ends with it too.
#ifndef KELO_QUERY_CLI_TOOL_HELP_H
#define KELO_QUERY_CLI_TOOL_HELP_H

#include <string>

namespace kelo::query {

std::string ToolHelpFooter();

}  // namespace kelo::query

#endif  // KELO_QUERY_CLI_TOOL_HELP_H

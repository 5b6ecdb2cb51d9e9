// SPDX-License-Identifier: MIT
// The lsp command's entry in the command list: no options, and how it runs.
#ifndef KELO_QUERY_LSP_LSP_CLI_H
#define KELO_QUERY_LSP_LSP_CLI_H

#include "cli/command.h"

namespace kelo::query {

extern const Command kLspCommand;

}  // namespace kelo::query

#endif  // KELO_QUERY_LSP_LSP_CLI_H

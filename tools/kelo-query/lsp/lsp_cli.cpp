// SPDX-License-Identifier: MIT
#include "lsp/lsp_cli.h"

#include "lsp/lsp_command.h"

namespace kelo::query {
namespace {

Run AddLsp(CLI::App&, GlobalOptions&) {
    return []() -> Outcome { return RunLsp(KELO_QUERY_VERSION); };
}

}  // namespace

// It takes no option given before it: --table and --json too would be dropped, as the
// editor hands it the tables and JSON-RPC is its only output.
const Command kLspCommand{
    "lsp",
    "Serve editors as a language server for device tables, on standard input and output",
    {},
    false,
    AddLsp};

}  // namespace kelo::query

// SPDX-License-Identifier: MIT
// lsp: the language server on standard input and output.
#ifndef KELO_QUERY_LSP_LSP_COMMAND_H
#define KELO_QUERY_LSP_LSP_COMMAND_H

#include <istream>
#include <ostream>
#include <string>

namespace kelo::query {

// Serves the client on `in` and `out` until it says exit or the input ends: 0 after
// shutdown, 1 without; 2, after one line on `err`, when the input breaks off inside a
// message or a message's header cannot be read.
int RunLsp(const std::string& version, std::istream& in, std::ostream& out, std::ostream& err);

// The same on standard input and output, made binary first where the system would
// translate line ends (Windows), so that a CRLF cannot change a message's length.
int RunLsp(const std::string& version);

}  // namespace kelo::query

#endif  // KELO_QUERY_LSP_LSP_COMMAND_H

// SPDX-License-Identifier: MIT
// The Language Server Protocol's base protocol: each message is a header of
// "Name: value" lines, each ended by CRLF, a blank line, then a body of exactly
// Content-Length bytes (JSON, UTF-8).
#ifndef KELO_QUERY_LSP_MESSAGE_STREAM_H
#define KELO_QUERY_LSP_MESSAGE_STREAM_H

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace kelo::query::lsp {

// What one read of the input gave.
struct Incoming {
    enum class Kind {
        Message,  // `body` holds one message's body
        End,      // the input ended between two messages
        Broken,   // the input cannot be read on: `error` says why
    };
    Kind kind = Kind::End;
    std::string body;
    std::string error;
};

// Reads messages one after another. A body is read as it arrives, so a header that
// claims more than the input holds costs no more memory than the input; a claim over
// `largest` is refused before a byte of the body is read.
class MessageReader {
  public:
    MessageReader(std::istream& in, std::size_t largest) : in_(in), largest_(largest) {}

    Incoming Next();

  private:
    std::istream& in_;
    std::size_t largest_;
};

// Writes `body` as one message and flushes it, so that the client sees it at once.
void WriteMessage(std::ostream& out, std::string_view body);

}  // namespace kelo::query::lsp

#endif  // KELO_QUERY_LSP_MESSAGE_STREAM_H

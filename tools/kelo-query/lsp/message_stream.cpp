// SPDX-License-Identifier: MIT
#include "lsp/message_stream.h"

#include <algorithm>
#include <optional>

#include "text/ascii.h"

namespace kelo::query::lsp {
namespace {

// No header line of a client comes near these.
constexpr std::size_t kLongestHeaderLine = 1024;
constexpr std::size_t kMostHeaderLines = 32;
// The body is read, and its string grown, a piece at a time.
constexpr std::size_t kReadPiece = std::size_t{1} << 20;

Incoming Broken(std::string error) { return {Incoming::Kind::Broken, {}, std::move(error)}; }

// Reads one header line, without its CRLF (a LF alone ends it too). None when the input
// ends first; `tooLong` when the line is longer than any header's.
std::optional<std::string> HeaderLine(std::istream& in, bool& tooLong, bool& anyByte) {
    std::string line;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        anyByte = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        if (line.size() == kLongestHeaderLine) {
            tooLong = true;
            return std::nullopt;
        }
        line += static_cast<char>(c);
    }
    return std::nullopt;
}

// The value of a Content-Length header: decimal digits alone. None when it is not
// one; `largest` + 1 stands for any number above `largest`.
std::optional<std::size_t> ContentLength(std::string_view value, std::size_t largest) {
    value = kelo::TrimAsciiBlanks(value);
    if (value.empty()) return std::nullopt;
    std::size_t length = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return std::nullopt;
        length = std::min(length * 10 + static_cast<std::size_t>(c - '0'), largest + 1);
    }
    return length;
}

}  // namespace

Incoming MessageReader::Next() {
    std::optional<std::size_t> length;
    bool anyByte = false;
    for (std::size_t count = 0;; ++count) {
        if (count == kMostHeaderLines) return Broken("a message's header has too many lines");
        bool tooLong = false;
        const std::optional<std::string> line = HeaderLine(in_, tooLong, anyByte);
        if (tooLong) return Broken("a message's header has a line too long to be one");
        if (!line) {
            if (!anyByte) return {};
            return Broken("the input ends inside a message's header");
        }
        if (line->empty()) break;
        const std::size_t colon = line->find(':');
        if (colon == std::string::npos) return Broken("a message's header has a line without ':'");
        if (kelo::LowerAscii(std::string_view(*line).substr(0, colon)) != "content-length")
            continue;  // Content-Type, or another field: nothing to act on
        length = ContentLength(std::string_view(*line).substr(colon + 1), largest_);
        if (!length) return Broken("a message's Content-Length is not a number: " + *line);
    }
    if (!length) return Broken("a message's header has no Content-Length");
    if (*length > largest_) {
        return Broken("a message's Content-Length is over " + std::to_string(largest_) +
                      " bytes, more than any table needs");
    }
    Incoming message{Incoming::Kind::Message, {}, {}};
    while (message.body.size() < *length) {
        const std::size_t start = message.body.size();
        const std::size_t piece = std::min(kReadPiece, *length - start);
        message.body.resize(start + piece);
        in_.read(message.body.data() + start, static_cast<std::streamsize>(piece));
        const auto got = static_cast<std::size_t>(in_.gcount());
        if (got < piece) {
            return Broken("the input ends " + std::to_string(start + got) +
                          " bytes into a message of " + std::to_string(*length));
        }
    }
    return message;
}

void WriteMessage(std::ostream& out, std::string_view body) {
    out << "Content-Length: " << body.size() << "\r\n\r\n";
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
    out.flush();
}

}  // namespace kelo::query::lsp

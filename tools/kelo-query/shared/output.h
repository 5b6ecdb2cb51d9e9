// SPDX-License-Identifier: MIT
// How every command prints: aligned text, or JSON with stable field names, whose
// strings are UTF-8 even when a table's bytes are not.
#ifndef KELO_QUERY_OUTPUT_H
#define KELO_QUERY_OUTPUT_H

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kelo::query {

enum class Format { Text, Json };

using Json = nlohmann::ordered_json;

// "0x37001".
std::string Hex(std::uint32_t value);

// Sets `field` to `text`, or null. JSON strings are UTF-8: a table's bytes that are not
// print as U+FFFD, so `field` + "Hex" then gives them all, in hexadecimal.
void PutText(Json& object, const std::string& field, const std::optional<std::string>& text);

// The document, indented; bytes that are not UTF-8 become U+FFFD (PutText gives them),
// and the characters a terminal would act on or hide are \u escapes (JsonVisible).
void PrintJson(std::ostream& out, const Json& document);

// The reports gather their output and write it a piece of this size at a time: each
// write to standard output is a system call, and under wine it costs milliseconds, so
// a line at a time would make a large report's time that of its writes.
inline constexpr std::size_t kOutputPiece = std::size_t{64} << 10;

// No column of aligned text is wider than this: a longer cell is cut, with "…".
inline constexpr std::size_t kWidestColumn = 64;

// Rows of cells of shown text (Printable), each column as wide as its widest cell, at
// most kWidestColumn; the last is neither padded nor cut.
void PrintColumns(std::ostream& out, const std::vector<std::vector<std::string>>& rows);

}  // namespace kelo::query

#endif  // KELO_QUERY_OUTPUT_H

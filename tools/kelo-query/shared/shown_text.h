// SPDX-License-Identifier: MIT
// A table's bytes as kelo-query shows them. A table is not trusted: in text output a
// value must not move the cursor, retitle the terminal or hide lines, and in JSON
// output a value that is not UTF-8 must not lose its bytes.
#ifndef KELO_QUERY_SHOWN_TEXT_H
#define KELO_QUERY_SHOWN_TEXT_H

#include <string>
#include <string_view>

namespace kelo_query {

// `text` with each control character (U+0000 to U+001F, U+007F to U+009F) and each
// byte that is not part of valid UTF-8 written as \xHH, two lower-case hex digits per
// byte. Everything else, printable UTF-8 included, is kept.
std::string Printable(std::string_view text);

// Whether `text` is valid UTF-8 (which ASCII is).
bool IsUtf8(std::string_view text);

// Each byte of `text` as two lower-case hex digits.
std::string HexBytes(std::string_view text);

}  // namespace kelo_query

#endif  // KELO_QUERY_SHOWN_TEXT_H

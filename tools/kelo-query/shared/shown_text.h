// SPDX-License-Identifier: MIT
// A table's bytes as kelo-query shows them. A table is not trusted: in text output a
// value must not move the cursor, retitle the terminal or hide lines, and in JSON
// output a value that is not UTF-8 must not lose its bytes.
#ifndef KELO_QUERY_SHOWN_TEXT_H
#define KELO_QUERY_SHOWN_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace kelo::query {

// `text` with each control character (U+0000 to U+001F, U+007F to U+009F), each
// character that reorders or hides text (the bidirectional controls U+061C, U+200E,
// U+200F, U+202A to U+202E and U+2066 to U+2069; the separators U+2028 and U+2029; the
// byte order mark U+FEFF), and each byte that is not part of valid UTF-8 written as
// \xHH, two lower-case hex digits per byte. Everything else, printable UTF-8 included,
// is kept.
std::string Printable(std::string_view text);

// JSON text with DEL, the C1 controls and the characters that reorder or hide text
// (those Printable escapes, past ASCII) written as \u escapes, four lower-case hex
// digits, as JSON writes the controls below U+0020. Bytes that are not UTF-8 are kept.
std::string JsonVisible(std::string_view json);

// How many columns text shown by Printable takes: one a character (wide ones are not
// told apart).
std::size_t Columns(std::string_view shown);

// Text shown by Printable, cut to at most `columns` columns: when it is longer, as much
// of it as fits in one column less, then "…". Never cuts a character or a \xHH escape.
std::string CutToColumns(std::string_view shown, std::size_t columns);

// Whether `text` is valid UTF-8 (which ASCII is).
bool IsUtf8(std::string_view text);

// Each byte of `text` as two lower-case hex digits.
std::string HexBytes(std::string_view text);

}  // namespace kelo::query

#endif  // KELO_QUERY_SHOWN_TEXT_H

// SPDX-License-Identifier: MIT
// How the classification queries test a store value for a word. Every test compares
// bytes, case-sensitively, and no locale applies; an empty value holds no word.
#ifndef KELO_QUERIES_WORD_TESTS_H
#define KELO_QUERIES_WORD_TESTS_H

#include <string_view>

namespace kelo {

// The value is exactly `word`: the same length and the same bytes.
bool Equals(std::string_view value, std::string_view word);

// `word` occurs at some position of the value.
bool Contains(std::string_view value, std::string_view word);

// `word` occurs in the value once its letters 'a' to 'z' are taken as 'A' to 'Z'.
// Every other byte, 0x80 to 0xFF included, stays as it is, and the value is not written.
bool ContainsAfterUpperCasing(std::string_view value, std::string_view word);

}  // namespace kelo

#endif  // KELO_QUERIES_WORD_TESTS_H

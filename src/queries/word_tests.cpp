// SPDX-License-Identifier: MIT
#include "queries/word_tests.h"

#include <algorithm>

#include "text/ascii.h"

namespace kelo {

bool Equals(std::string_view value, std::string_view word) { return value == word; }

bool Contains(std::string_view value, std::string_view word) {
    return !word.empty() && value.find(word) != std::string_view::npos;
}

bool ContainsAfterUpperCasing(std::string_view value, std::string_view word) {
    if (word.empty()) return false;
    // Compares each value byte as its capital: the same as searching an upper-cased
    // copy, without making one.
    return std::search(value.begin(), value.end(), word.begin(), word.end(),
                       [](char fromValue, char fromWord) {
                           return UpperAscii(fromValue) == fromWord;
                       }) != value.end();
}

}  // namespace kelo

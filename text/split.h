// SPDX-License-Identifier: MIT
// Cutting a text into items at a delimiter.
#ifndef KELO_TEXT_SPLIT_H
#define KELO_TEXT_SPLIT_H

#include <string_view>
#include <vector>

namespace kelo {

// Cuts `text` at every occurrence of `delimiter`, matched left to right without
// overlap: one item more than the text holds delimiters, empty items included. An
// empty delimiter gives the whole text as one item. The items view `text`.
std::vector<std::string_view> SplitView(std::string_view text, std::string_view delimiter);

}  // namespace kelo

#endif  // KELO_TEXT_SPLIT_H

// SPDX-License-Identifier: MIT
// How far apart two names are, for suggesting the one that was most likely meant.
#ifndef KELO_QUERY_EDIT_DISTANCE_H
#define KELO_QUERY_EDIT_DISTANCE_H

#include <cstddef>
#include <string_view>

namespace kelo_query {

// The fewest single-letter insertions, deletions, changes and swaps of neighbours
// that turn `a` into `b`, ignoring ASCII case.
std::size_t EditDistance(std::string_view a, std::string_view b);

}  // namespace kelo_query

#endif  // KELO_QUERY_EDIT_DISTANCE_H

// SPDX-License-Identifier: MIT
// How far apart two names are, for suggesting the one that was most likely meant.
// Only near names are ever suggested, so every distance here has a bound: what lies
// beyond it is not worked out, and the work grows with the length times the bound.
#ifndef KELO_QUERY_EDIT_DISTANCE_H
#define KELO_QUERY_EDIT_DISTANCE_H

#include <cstddef>
#include <string_view>

namespace kelo::query {

// The fewest single-letter insertions, deletions, changes and swaps of neighbours
// that turn `a` into `b`, ignoring ASCII case, when it is at most `bound`; else
// bound + 1.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t bound);

// The same without a bound.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The fewest such edits that turn `a` into some beginning of `b`, when at most
// `bound`; else bound + 1.
std::size_t EditDistanceToBeginning(std::string_view a, std::string_view b, std::size_t bound);

}  // namespace kelo::query

#endif  // KELO_QUERY_EDIT_DISTANCE_H

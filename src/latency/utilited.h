// SPDX-License-Identifier: MIT
// CUtilited: the two text operations that take a "Latency" value apart. Both work on
// their own copies of the texts and keep nothing between calls.
#ifndef KELO_LATENCY_UTILITED_H
#define KELO_LATENCY_UTILITED_H

#include <string>
#include <vector>

namespace kelo {

// Holds no data and is never instantiated; its operations are static.
class CUtilited {
  public:
    CUtilited() = default;
    virtual ~CUtilited();

    // Cuts `text` at every occurrence of `delimiter`, matched left to right without
    // overlap: a one-character delimiter gives one item more than the text holds
    // delimiters, empty items included. An empty delimiter gives the whole text as one
    // item. A text too long for 32-bit positions gives no item.
    static std::vector<std::string> Split(std::string text, std::string delimiter);

    // True when the `candidate` resolution ("1920x1080>50") is at least the `request`
    // ("1280x720") in width and in height; equal sizes cover. Each text must hold
    // exactly one "x"; the numbers on either side are read as decimals.
    static bool IsResolutionCovered(std::string request, std::string candidate);
};

}  // namespace kelo

#endif  // KELO_LATENCY_UTILITED_H

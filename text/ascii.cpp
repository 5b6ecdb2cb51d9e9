// SPDX-License-Identifier: MIT
#include "text/ascii.h"

#include <algorithm>

namespace kelo {

// Applies the header's one-character case rules to whole texts: the conversions change a copy,
// while the search compares in upper case without copying.
std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = UpperAscii(c);
    return upper;
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    // For an empty text, std::search would return text.end() here, which reads as no match.
    if (word.empty()) return true;
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [](char a, char b) { return UpperAscii(a) == UpperAscii(b); }) != text.end();
}

}  // namespace kelo

#include "text/ascii.h"

#include <algorithm>

namespace kelo {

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

std::string_view TrimAsciiBlanks(std::string_view text) {
    while (!text.empty() && IsAsciiBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    if (word.empty()) return true;
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [](char a, char b) { return UpperAscii(a) == UpperAscii(b); }) != text.end();
}

}  // namespace kelo

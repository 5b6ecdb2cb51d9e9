// ASCII case, as the library's word tests and the store's name matching see it: only
// the letters 'a' to 'z' and 'A' to 'Z' change, whatever the locale.
#ifndef KELO_QUERY_ASCII_CASE_H
#define KELO_QUERY_ASCII_CASE_H

#include <string>
#include <string_view>

namespace kelo_query {

inline char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = UpperAscii(c);
    return upper;
}

inline std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return lower;
}

inline bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    return UpperAscii(text).find(UpperAscii(word)) != std::string::npos;
}

}  // namespace kelo_query

#endif  // KELO_QUERY_ASCII_CASE_H

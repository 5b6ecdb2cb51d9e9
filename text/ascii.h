// SPDX-License-Identifier: MIT
// ASCII text rules shared by the library, the stand-in store and kelo-query: only the
// letters 'a' to 'z' and 'A' to 'Z' have a case, and only the bytes 0x09 to 0x0D and
// 0x20 are blanks, whatever the locale.
#ifndef KELO_TEXT_ASCII_H
#define KELO_TEXT_ASCII_H

#include <cstdint>
#include <string>
#include <string_view>

namespace kelo {

constexpr bool IsAsciiBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// LowerAscii of each of the eight bytes of `word` at once.
constexpr std::uint64_t LowerAsciiWord(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    // With each byte's high bit cleared, adding (0x80 - c) sets it again exactly when
    // the byte is at least c; bytes that had it set are no letters.
    const std::uint64_t low = word & ~kHighBits;
    const std::uint64_t fromA = low + (0x80 - 'A') * kOnes;
    const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * kOnes;
    const std::uint64_t upper = (fromA & ~pastZ) & ~word & kHighBits;
    return word | (upper >> 2);
}

std::string UpperAscii(std::string_view text);
std::string LowerAscii(std::string_view text);

// `text` without the blanks at either end.
constexpr std::string_view TrimAsciiBlanks(std::string_view text) {
    while (!text.empty() && IsAsciiBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiBlank(text.back())) text.remove_suffix(1);
    return text;
}

// `word` occurs in `text` when the case of letters is ignored; an empty word does.
bool ContainsIgnoringCase(std::string_view text, std::string_view word);

}  // namespace kelo

#endif  // KELO_TEXT_ASCII_H

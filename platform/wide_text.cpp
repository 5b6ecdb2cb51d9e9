// SPDX-License-Identifier: MIT
#include "platform/wide_text.h"

#include <cstddef>
#include <cstdint>

namespace kelo::platform {
namespace {

// Converts between UTF-16 and UTF-8 one code point at a time. Outbound, surrogate pairs are joined
// and AppendUtf8 spreads the result over one to four bytes. Inbound, DecodeSequence reads one
// sequence, and a code point from U+10000 up is split into a pair again. Input that cannot be
// converted becomes U+FFFD instead of stopping the conversion.
constexpr char32_t kReplacement = 0xFFFD;

constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Takes `code` unchecked, so callers keep it within U+10FFFF. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
    const auto byte = [&](char32_t value) { out += static_cast<char>(value); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xC0 | (code >> 6));
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        byte(0xE0 | (code >> 12));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | (code >> 18));
        byte(0x80 | ((code >> 12) & 0x3F));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
}

// The code point of the sequence at the start of `text` and its length, or length 0
// when the first byte starts none: no overlong form, nothing beyond U+10FFFF;
// surrogates, which WTF-8 writes, are taken.
std::size_t DecodeSequence(std::string_view text, char32_t& code) {
    // char may be signed: uncast, bytes from 0x80 up could turn negative and miss the lead ranges.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, lowest = 0x80, code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, lowest = 0x800, code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, lowest = 0x10000, code = lead & 0x07u;
    } else {
        return 0;
    }
    // Must precede the loop, which reads up to `length` bytes.
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    // E0 80 80 gives 0, below 0x800, so it is overlong; F4 90 80 80 gives 0x110000, too high.
    return code < lowest || code > 0x10FFFF ? 0 : length;
}

}  // namespace

std::string Utf8FromWide(std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t code = static_cast<char32_t>(wide[i]);
        if (IsHighSurrogate(code) && i + 1 < wide.size() &&
            IsLowSurrogate(static_cast<char32_t>(wide[i + 1]))) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The ++i keeps the low half from
            // being encoded again.
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(wide[++i]) - 0xDC00);
        } else if (code > 0xFFFF) {
            code = kReplacement;
        }
        AppendUtf8(out, code);
    }
    return out;
}

std::wstring WideFromUtf8(std::string_view utf8) {
    std::wstring out;
    // Enough for any input: four bytes give two units, shorter sequences one.
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t code = 0;
        std::size_t length = DecodeSequence(utf8, code);
        if (length == 0) {
            // A failed decode may leave partial bits in `code`. Skipping one byte lets reading
            // resume early: E2 82 41 gives two U+FFFD, then "A".
            code = kReplacement;
            length = 1;
        }
        if (code >= 0x10000) {
            out += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<wchar_t>(code);
        }
        utf8.remove_prefix(length);
    }
    return out;
}

}  // namespace kelo::platform

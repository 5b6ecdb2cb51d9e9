// SPDX-License-Identifier: MIT
#include "shared/shown_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kelo::query {
namespace {

// The length of the valid UTF-8 sequence at the start of `text` and its code point,
// or 0 when the first byte does not start one (RFC 3629: no overlong forms, no
// surrogates, nothing beyond U+10FFFF).
std::size_t Utf8Sequence(std::string_view text, std::uint32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // The lead byte tells the length, the bits it gives and the least code point that
    // needs that length.
    struct Form {
        std::uint8_t first, last;
        std::size_t length;
        std::uint8_t bits;
        std::uint32_t lowest;
    };
    constexpr Form kForms[] = {
        {0xC2, 0xDF, 2, 0x1F, 0x80}, {0xE0, 0xEF, 3, 0x0F, 0x800}, {0xF0, 0xF4, 4, 0x07, 0x10000}};
    const Form* form = nullptr;
    for (const Form& candidate : kForms) {
        if (lead >= candidate.first && lead <= candidate.last) form = &candidate;
    }
    if (form == nullptr) return 0;
    const std::size_t length = form->length;
    const std::uint32_t lowest = form->lowest;
    code = lead & form->bits;
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool IsControl(std::uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// Characters that show nothing themselves but change what a terminal shows around
// them: the bidirectional controls (marks, embeddings, overrides and isolates), which
// reorder text; the line and paragraph separators; and the byte order mark.
bool IsHidden(std::uint32_t code) {
    return code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) ||
           code == 0xFEFF;
}

void AppendHex(std::string& out, std::string_view bytes, bool escaped) {
    constexpr char kDigits[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (escaped) out += "\\x";
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0x0F];
    }
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::uint32_t code = 0;
        const std::size_t length = Utf8Sequence(text, code);
        const std::size_t taken = length == 0 ? 1 : length;
        if (length == 0 || IsControl(code) || IsHidden(code)) {
            AppendHex(out, text.substr(0, taken), true);
        } else {
            out.append(text.substr(0, taken));
        }
        text.remove_prefix(taken);
    }
    return out;
}

std::string JsonVisible(std::string_view json) {
    constexpr char kDigits[] = "0123456789abcdef";
    // ASCII below DEL holds nothing to escape: the common case, at once.
    if (std::all_of(json.begin(), json.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x7F; }))
        return std::string(json);
    std::string out;
    out.reserve(json.size());
    while (!json.empty()) {
        std::uint32_t code = 0;
        const std::size_t length = Utf8Sequence(json, code);
        const std::size_t taken = length == 0 ? 1 : length;
        if (length > 0 && code >= 0x7F && (IsControl(code) || IsHidden(code))) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(code >> shift) & 0x0F];
        } else {
            out.append(json.substr(0, taken));
        }
        json.remove_prefix(taken);
    }
    return out;
}

namespace {

// The length of the unit at the start of shown text that is never cut: a \xHH escape,
// or one character.
std::size_t ShownUnit(std::string_view shown) {
    const auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    if (shown.size() >= 4 && shown[0] == '\\' && shown[1] == 'x' && isHex(shown[2]) &&
        isHex(shown[3]))
        return 4;
    std::uint32_t code = 0;
    const std::size_t length = Utf8Sequence(shown, code);
    return length == 0 ? 1 : length;
}

std::size_t UnitColumns(std::string_view unit) {
    return unit.size() == 4 && unit[0] == '\\' ? 4 : 1;
}

}  // namespace

std::size_t Columns(std::string_view shown) {
    std::size_t columns = 0;
    while (!shown.empty()) {
        const std::size_t unit = ShownUnit(shown);
        columns += UnitColumns(shown.substr(0, unit));
        shown.remove_prefix(unit);
    }
    return columns;
}

std::string CutToColumns(std::string_view shown, std::size_t columns) {
    if (Columns(shown) <= columns) return std::string(shown);
    std::string cut;
    std::size_t used = 0;
    while (!shown.empty()) {
        const std::string_view unit = shown.substr(0, ShownUnit(shown));
        if (used + UnitColumns(unit) + 1 > columns) break;
        cut += unit;
        used += UnitColumns(unit);
        shown.remove_prefix(unit.size());
    }
    return cut + "\xE2\x80\xA6";  // …
}

bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        if (static_cast<unsigned char>(text.front()) < 0x80) {
            text.remove_prefix(1);
            continue;
        }
        std::uint32_t code = 0;
        const std::size_t length = Utf8Sequence(text, code);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string HexBytes(std::string_view text) {
    std::string out;
    out.reserve(2 * text.size());
    AppendHex(out, text, false);
    return out;
}

}  // namespace kelo::query

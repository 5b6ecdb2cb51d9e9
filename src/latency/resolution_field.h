// SPDX-License-Identifier: MIT
// A resolution field of a "Latency" value, "WIDTHxHEIGHT>LATENCY", as the latency
// reading takes it apart in one pass: its one "x", its first ">", and the numbers on
// either side of them. The reading, kelo-query's checker and its explanations all see
// a field through this.
#ifndef KELO_LATENCY_RESOLUTION_FIELD_H
#define KELO_LATENCY_RESOLUTION_FIELD_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/number_reading.h"

namespace kelo {

struct Resolution {
    std::int32_t width;
    std::int32_t height;
};

// The numbers of a requested resolution that holds exactly one "x": the one before it
// and the one after it, each read as a decimal. Whatever follows a number's digits
// (a ">" and a latency) does not change it. None for any other text, which no field
// covers.
inline std::optional<Resolution> ReadResolution(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos || text.find('x', x + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    return Resolution{ReadDecimal(text.substr(0, x)), ReadDecimal(text.substr(x + 1))};
}

struct ResolutionField {
    static constexpr std::size_t npos = std::string_view::npos;

    std::string_view text;
    std::size_t x = npos;      // its "x", when it holds exactly one
    std::size_t arrow = npos;  // its first ">"

    bool HasOneX() const { return x != npos; }
    bool HasArrow() const { return arrow != npos; }

    // Read only when the field has one "x".
    std::int32_t Width() const { return ReadDecimal(text.substr(0, x)); }
    std::int32_t Height() const { return ReadDecimal(text.substr(x + 1)); }

    // At least the request in width and in height; equal sizes cover.
    bool Covers(const Resolution& request) const {
        return HasOneX() && request.width <= Width() && request.height <= Height();
    }

    // Read only when the field has a ">": the text after the first one, up to the next
    // one or the end, and the number read from it (reading digits stops at a ">").
    std::string_view LatencyText() const {
        const std::string_view rest = text.substr(arrow + 1);
        return rest.substr(0, rest.find('>'));
    }
    std::int32_t Latency() const { return ReadDecimal(text.substr(arrow + 1)); }
};

// Reads a field of `value` from `at` to the next "_" or ";" or the end, and moves
// `at` there.
inline ResolutionField ScanField(std::string_view value, std::size_t& at) {
    const std::size_t start = at;
    ResolutionField field;
    int xs = 0;
    for (; at < value.size() && value[at] != '_' && value[at] != ';'; ++at) {
        if (value[at] == 'x') {
            ++xs;
            field.x = at - start;
        } else if (value[at] == '>' && field.arrow == ResolutionField::npos) {
            field.arrow = at - start;
        }
    }
    if (xs != 1) field.x = ResolutionField::npos;
    field.text = value.substr(start, at - start);
    return field;
}

// A field's text on its own, which holds no "_" or ";".
inline ResolutionField ReadField(std::string_view text) {
    std::size_t at = 0;
    return ScanField(text, at);
}

}  // namespace kelo

#endif  // KELO_LATENCY_RESOLUTION_FIELD_H

// SPDX-License-Identifier: MIT
#include "latency/latency_table.h"

#include "text/number_reading.h"

namespace kelo {

std::optional<std::string_view> LatencyFormatWord(LATENCY_FORMAT format) {
    switch (format) {
        case LATENCY_FORMAT_H264:
            return "H264";
        case LATENCY_FORMAT_MJPG:
            return "MJPG";
        case LATENCY_FORMAT_YUY2:
            return "YUY2";
        case LATENCY_FORMAT_UYUV:
            return "UYUV";
    }
    return std::nullopt;
}

namespace {

struct Resolution {
    std::int32_t width;
    std::int32_t height;
};

// The numbers of a resolution text that holds exactly one "x": the one before it and
// the one after it, each read as a decimal. Whatever follows a number's digits (a ">"
// and a latency) does not change it.
std::optional<Resolution> ReadResolution(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos || text.find('x', x + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    return Resolution{ReadDecimal(text.substr(0, x)), ReadDecimal(text.substr(x + 1))};
}

// A resolution field "WIDTHxHEIGHT>LATENCY", as one pass over its bytes finds it.
struct ResolutionField {
    std::string_view text;
    std::size_t x = std::string_view::npos;      // its "x", when it holds exactly one
    std::size_t arrow = std::string_view::npos;  // its first ">"

    bool Covers(const Resolution& request) const {
        return x != std::string_view::npos && request.width <= ReadDecimal(text.substr(0, x)) &&
               request.height <= ReadDecimal(text.substr(x + 1));
    }

    // The number after the first ">", up to the next one, where reading digits stops.
    std::int32_t Latency() const { return ReadDecimal(text.substr(arrow + 1)); }
};

// Reads a field from `at` to the next "_" or ";" or the end, and moves `at` there.
ResolutionField ScanField(std::string_view value, std::size_t& at) {
    const std::size_t start = at;
    ResolutionField field;
    int xs = 0;
    for (; at < value.size() && value[at] != '_' && value[at] != ';'; ++at) {
        if (value[at] == 'x') {
            ++xs;
            field.x = at - start;
        } else if (value[at] == '>' && field.arrow == std::string_view::npos) {
            field.arrow = at - start;
        }
    }
    if (xs != 1) field.x = std::string_view::npos;
    field.text = value.substr(start, at - start);
    return field;
}

}  // namespace

std::int32_t FindLatency(std::string_view value, std::string_view formatWord,
                         std::string_view resolution) {
    const std::optional<Resolution> request = ReadResolution(resolution);
    if (!request) return 0;  // a request without exactly one "x" is never covered
    for (std::size_t at = 0;;) {
        // The entry's format field: up to its first "_", within the entry.
        const std::size_t start = at;
        while (at < value.size() && value[at] != '_' && value[at] != ';') ++at;
        if (value.substr(start, at - start).find(formatWord) == std::string_view::npos) {
            at = value.find(';', at);  // the entry serves another format
        } else {
            while (at < value.size() && value[at] == '_') {
                const ResolutionField field = ScanField(value, ++at);
                // A covering field without a ">" is passed over.
                if (field.arrow != std::string_view::npos && field.Covers(*request)) {
                    return MillisecondsToMediaTime(field.Latency());
                }
            }
        }
        if (at >= value.size()) return 0;
        ++at;  // past the ";" that ends the entry
    }
}

std::int32_t LatencyFor(std::string_view value, LATENCY_FORMAT format, const char* resolution) {
    const std::optional<std::string_view> word = LatencyFormatWord(format);
    if (!word || resolution == nullptr) return 0;
    return FindLatency(value, *word, resolution);
}

}  // namespace kelo

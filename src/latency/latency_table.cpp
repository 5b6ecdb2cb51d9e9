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

bool Covers(std::string_view field, const Resolution& request) {
    const std::optional<Resolution> offered = ReadResolution(field);
    return offered && request.width <= offered->width && request.height <= offered->height;
}

// The latency of the entry's first field that covers `request` and holds a ">", when
// the entry serves `formatWord`: the number after that ">" (up to the next one, where
// reading the digits stops anyway).
std::optional<std::int32_t> EntryLatency(std::string_view entry, std::string_view formatWord,
                                         const Resolution& request) {
    std::size_t underscore = entry.find('_');
    if (entry.substr(0, underscore).find(formatWord) == std::string_view::npos) {
        return std::nullopt;
    }
    while (underscore != std::string_view::npos) {
        entry.remove_prefix(underscore + 1);
        underscore = entry.find('_');
        const std::string_view field = entry.substr(0, underscore);
        if (!Covers(field, request)) continue;
        if (const std::size_t arrow = field.find('>'); arrow != std::string_view::npos) {
            return MillisecondsToMediaTime(ReadDecimal(field.substr(arrow + 1)));
        }
    }
    return std::nullopt;
}

}  // namespace

std::int32_t FindLatency(std::string_view value, std::string_view formatWord,
                         std::string_view resolution) {
    const std::optional<Resolution> request = ReadResolution(resolution);
    if (!request) return 0;  // a request without exactly one "x" is never covered
    for (;;) {
        const std::size_t semicolon = value.find(';');
        if (const auto latency = EntryLatency(value.substr(0, semicolon), formatWord, *request)) {
            return *latency;
        }
        if (semicolon == std::string_view::npos) return 0;
        value.remove_prefix(semicolon + 1);
    }
}

std::int32_t LatencyFor(std::string_view value, LATENCY_FORMAT format, const char* resolution) {
    const std::optional<std::string_view> word = LatencyFormatWord(format);
    if (!word || resolution == nullptr) return 0;
    return FindLatency(value, *word, resolution);
}

}  // namespace kelo

#include "latency/latency_table.h"

#include <string>
#include <vector>

#include "latency/utilited.h"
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

std::int32_t FindLatency(std::string_view value, std::string_view formatWord,
                         std::string_view resolution) {
    for (const std::string& entry : CUtilited::Split(std::string(value), ";")) {
        const std::vector<std::string> fields = CUtilited::Split(entry, "_");
        if (fields.empty() || fields.front().find(formatWord) == std::string::npos) continue;
        for (auto field = fields.begin() + 1; field != fields.end(); ++field) {
            if (!CUtilited::IsResolutionCovered(std::string(resolution), *field)) continue;
            const std::vector<std::string> parts = CUtilited::Split(*field, ">");
            if (parts.size() >= 2) return MillisecondsToMediaTime(ReadDecimal(parts[1]));
        }
    }
    return 0;
}

std::int32_t LatencyFor(std::string_view value, LATENCY_FORMAT format, const char* resolution) {
    const std::optional<std::string_view> word = LatencyFormatWord(format);
    if (!word || resolution == nullptr) return 0;
    return FindLatency(value, *word, resolution);
}

}  // namespace kelo

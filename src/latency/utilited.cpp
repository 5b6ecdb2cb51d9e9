#include "latency/utilited.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "queries/number_reading.h"

namespace kelo {

CUtilited::~CUtilited() = default;

std::vector<std::string> CUtilited::Split(std::string text, std::string delimiter) {
    std::vector<std::string> items;
    if (delimiter.empty()) {
        // The scan below would never advance.
        items.push_back(std::move(text));
        return items;
    }
    text += delimiter;
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return items;
    }
    const auto end = static_cast<std::int32_t>(text.size());
    const auto step = static_cast<std::int32_t>(delimiter.size());
    std::int32_t position = 0;
    while (position < end) {
        const std::size_t match = text.find(delimiter, static_cast<std::size_t>(position));
        if (match == std::string::npos) break;
        const auto found = static_cast<std::int32_t>(match);
        items.emplace_back(text, static_cast<std::size_t>(position),
                           static_cast<std::size_t>(found - position));
        position = found + step;
    }
    return items;
}

bool CUtilited::IsResolutionCovered(std::string request, std::string candidate) {
    const std::vector<std::string> requested = Split(std::move(request), "x");
    if (requested.size() != 2) return false;
    const std::vector<std::string> offered = Split(std::move(candidate), "x");
    if (offered.size() != 2) return false;
    if (ReadDecimal(requested[0]) > ReadDecimal(offered[0])) return false;
    return ReadDecimal(requested[1]) <= ReadDecimal(offered[1]);
}

}  // namespace kelo

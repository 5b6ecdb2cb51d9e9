// SPDX-License-Identifier: MIT
#include "latency/utilited.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "text/number_reading.h"
#include "text/split.h"

namespace kelo {

CUtilited::~CUtilited() = default;

std::vector<std::string> CUtilited::Split(std::string text, std::string delimiter) {
    if (delimiter.empty()) return {std::move(text)};
    // Each item ends at a delimiter: with one put after the text, the last item ends
    // there, and whatever follows the last match is no item.
    text += delimiter;
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return {};
    }
    std::vector<std::string_view> views = SplitView(text, delimiter);
    views.pop_back();
    return {views.begin(), views.end()};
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

// SPDX-License-Identifier: MIT
#include "shared/latency_grid.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "latency/latency_table.h"
#include "store/query_frame.h"
#include "text/split.h"

namespace kelo::query {
namespace {

struct FieldSize {
    std::int32_t width;
    std::int32_t height;
};

// The sizes of the fields that can answer for `word`: those with exactly one "x" and
// a ">", in the entries whose format field (before the first "_") holds the word.
void AddFieldSizes(std::string_view value, std::string_view word, std::vector<FieldSize>& sizes) {
    for (const std::string_view entry : kelo::SplitView(value, ";")) {
        const std::vector<std::string_view> fields = kelo::SplitView(entry, "_");
        if (!kelo::ServesFormat(fields.front(), word)) continue;
        for (auto text = fields.begin() + 1; text != fields.end(); ++text) {
            const kelo::ResolutionField field = kelo::ReadField(*text);
            if (field.HasOneX() && field.HasArrow())
                sizes.push_back({field.Width(), field.Height()});
        }
    }
}

// A value as the store hands it to the library: the most the library's value buffer
// takes with its NUL.
std::optional<std::string_view> Handed(std::optional<std::string_view> value) {
    if (!value) return std::nullopt;
    return value->substr(0, kelo::kValueBufferSize - 1);
}

}  // namespace

std::vector<LatencyQuestion> LatencyGrid(std::optional<std::string_view> before,
                                         std::optional<std::string_view> after) {
    std::vector<LatencyQuestion> questions;
    before = Handed(before);
    after = Handed(after);
    if (before == after) return questions;
    for (const LatencyFormat& format : LatencyFormats()) {
        std::vector<FieldSize> sizes;
        for (const std::optional<std::string_view>& value : {before, after}) {
            if (value) AddFieldSizes(*value, format.word, sizes);
        }
        // Widest first, so the heights at each width are those of the fields seen so far.
        std::sort(sizes.begin(), sizes.end(),
                  [](const FieldSize& a, const FieldSize& b) { return a.width > b.width; });
        std::vector<std::int32_t> heights;
        std::vector<FieldSize> grid;
        for (std::size_t at = 0; at < sizes.size();) {
            const std::int32_t width = sizes[at].width;
            for (; at < sizes.size() && sizes[at].width == width; ++at) {
                const std::int32_t height = sizes[at].height;
                const auto place = std::lower_bound(heights.begin(), heights.end(), height);
                if (place == heights.end() || *place != height) heights.insert(place, height);
            }
            for (const std::int32_t height : heights) grid.push_back({width, height});
        }
        // Asked, and so shown, from the smallest size up.
        std::sort(grid.begin(), grid.end(), [](const FieldSize& a, const FieldSize& b) {
            return a.width != b.width ? a.width < b.width : a.height < b.height;
        });
        for (const FieldSize& size : grid) {
            questions.push_back({std::string(format.word), format.format,
                                 std::to_string(size.width) + "x" + std::to_string(size.height)});
        }
    }
    return questions;
}

}  // namespace kelo::query

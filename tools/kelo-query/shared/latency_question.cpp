// SPDX-License-Identifier: MIT
#include "shared/latency_question.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "shared/finding.h"
#include "text/ascii.h"

namespace kelo::query {
namespace {

// Tries the words first, then a number. `word` is set only on success: to the table's spelling for
// a word ("h264" gives "H264"), to the text as typed for a number.
std::optional<LATENCY_FORMAT> ParseFormat(const std::string& format, std::string& word) {
    for (const LatencyFormat& known : LatencyFormats()) {
        if (kelo::UpperAscii(format) == known.word) {
            word = known.word;
            return known.format;
        }
    }
    int number = 0;
    const auto [end, failure] =
        std::from_chars(format.data(), format.data() + format.size(), number);
    // The number must take up the whole argument: "12a" stops early, and an empty text or one too
    // large for an int fails.
    if (failure != std::errc() || end != format.data() + format.size()) return std::nullopt;
    word = format;
    return static_cast<LATENCY_FORMAT>(number);
}

}  // namespace

// Looks only at which characters occur, not at their order, so "1280x720x2" passes. An empty text
// passes the first test but has no x, and is refused.
bool LooksLikeResolution(std::string_view text) {
    const bool allSizeCharacters = std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == 'x' || c == 'X' || c == '+' || c == '-' ||
               kelo::IsAsciiBlank(c);
    });
    return allSizeCharacters && text.find_first_of("xX") != std::string_view::npos;
}

// The count is checked before either argument is read. The resolution comes before the format, so
// when both are wrong the error names the resolution.
ParsedLatency ParseLatencyQuestion(const std::vector<std::string>& arguments) {
    constexpr const char* kNeeds =
        "--latency needs FORMAT and RESOLUTION, as in --latency H264 1280x720";
    if (arguments.size() != 2) return {std::nullopt, kNeeds};
    const std::string& resolution = arguments[1];
    if (!LooksLikeResolution(resolution)) {
        return {std::nullopt,
                std::string(kNeeds) + "; " + Quoted(resolution) + " is no resolution"};
    }
    std::string word;
    const std::optional<LATENCY_FORMAT> format = ParseFormat(arguments[0], word);
    if (!format) {
        return {std::nullopt, "--latency: unknown format " + Quoted(arguments[0]) +
                                  "; give H264, MJPG, YUY2, UYUV or a number"};
    }
    return {LatencyQuestion{word, *format, resolution}, {}};
}

// Expects a text that LooksLikeResolution accepts: only then does a count of 0 lower-case x mean
// an upper-case one, as in "1280X720". "1280x720x2" counts 2 and gets the last note.
std::optional<std::string> ResolutionNote(std::string_view resolution) {
    const auto marks = std::count(resolution.begin(), resolution.end(), 'x');
    if (marks == 1) return std::nullopt;
    if (marks == 0) {
        return "resolution " + Quoted(resolution) +
               " has an upper-case \"X\"; the table's sizes are written with a lower-case \"x\", "
               "as in 1280x720, and no size covers this one, so the answer is 0";
    }
    return "resolution " + Quoted(resolution) +
           " has more than one \"x\"; no size covers it, so the answer is 0";
}

}  // namespace kelo::query

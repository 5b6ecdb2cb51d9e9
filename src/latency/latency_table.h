// SPDX-License-Identifier: MIT
// The per-device "Latency" value: entries separated by ";", each a format field and
// resolution fields separated by "_", each resolution field "WIDTHxHEIGHT>LATENCY":
//
//     H264_1280x720>60_1920x1080>80;MJPG/YUY2_1920x1080>33
//
// A format field serves every format word it contains. Fields are tried in order,
// entries in order, and the first field that covers the request and holds a ">" wins.
#ifndef KELO_LATENCY_LATENCY_TABLE_H
#define KELO_LATENCY_LATENCY_TABLE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "KeloCaptureCardID.h"
#include "latency/resolution_field.h"

namespace kelo {

struct LatencyFormatName {
    LATENCY_FORMAT format;
    std::string_view word;  // as the "Latency" value writes it
};

// The formats that have a word; every other value of LATENCY_FORMAT has none.
inline constexpr std::array<LatencyFormatName, 4> kLatencyFormatNames = {{
    {LATENCY_FORMAT_H264, "H264"},
    {LATENCY_FORMAT_MJPG, "MJPG"},
    {LATENCY_FORMAT_YUY2, "YUY2"},
    {LATENCY_FORMAT_UYUV, "UYUV"},
}};

// "H264", "MJPG", "YUY2" or "UYUV"; no word for any other value.
std::optional<std::string_view> LatencyFormatWord(LATENCY_FORMAT format);

// Whether an entry's format field (its text before the first "_") serves `word`: it
// contains it anywhere, byte for byte, so one field may serve several words.
inline bool ServesFormat(std::string_view formatField, std::string_view word) {
    return formatField.find(word) != std::string_view::npos;
}

// What a reading of a "Latency" value decides, told as it decides it, for a caller
// that explains an answer. Every step has a default that ignores it.
class LatencyTrace {
  public:
    virtual ~LatencyTrace() = default;

    // The format's word; none, and nothing is read: the answer is 0.
    virtual void FormatWord(std::optional<std::string_view> /*word*/) {}
    // The request's numbers; none when it has not exactly one "x", and then no field
    // covers it (the entries are still told, with the fields of those that serve).
    virtual void Request(const std::optional<Resolution>& /*request*/) {}
    // Entry `index` (from 0) as the value writes it, and whether its format field
    // serves the word. Only a serving entry's fields are told.
    virtual void Entry(std::size_t /*index*/, std::string_view /*entry*/, bool /*serves*/) {}
    // A resolution field tried, in order, and whether it covers the request. It
    // answers when it covers and has a ">".
    virtual void Field(const ResolutionField& /*field*/, bool /*covers*/) {}
    // The answering field's latency number, in milliseconds, and the answer. Not told
    // when no field answers, and the answer is 0.
    virtual void Answered(std::int32_t /*milliseconds*/, std::int32_t /*answer*/) {}
};

// The latency that `value` lists for `formatWord` at `resolution`, in 100-nanosecond
// units (milliseconds times 10000, saturating at the 32-bit limits), or 0 when no
// field applies. A winning field with an empty latency number gives 0. The value is
// read in place, in one pass, and answers as splitting it with CUtilited::Split and
// testing each field with CUtilited::IsResolutionCovered does.
std::int32_t FindLatency(std::string_view value, std::string_view formatWord,
                         std::string_view resolution);

// The same reading, telling `trace` each step.
std::int32_t FindLatency(std::string_view value, std::string_view formatWord,
                         std::string_view resolution, LatencyTrace& trace);

// GetDeviceLatency's reading of a found value: 0 for a format without a word or a
// null `resolution`, which is then not read.
std::int32_t LatencyFor(std::string_view value, LATENCY_FORMAT format, const char* resolution);

// The same reading, telling `trace` each step.
std::int32_t LatencyFor(std::string_view value, LATENCY_FORMAT format, const char* resolution,
                        LatencyTrace& trace);

}  // namespace kelo

#endif  // KELO_LATENCY_LATENCY_TABLE_H

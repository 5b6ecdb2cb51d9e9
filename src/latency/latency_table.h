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

#include <cstdint>
#include <optional>
#include <string_view>

#include "KeloCaptureCardID.h"

namespace kelo {

// "H264", "MJPG", "YUY2" or "UYUV"; no word for any other value.
std::optional<std::string_view> LatencyFormatWord(LATENCY_FORMAT format);

// The latency that `value` lists for `formatWord` at `resolution`, in 100-nanosecond
// units (milliseconds times 10000, saturating at the 32-bit limits), or 0 when no
// field applies. A winning field with an empty latency number gives 0. The value is
// read in place, in one pass, and answers as splitting it with CUtilited::Split and
// testing each field with CUtilited::IsResolutionCovered does.
std::int32_t FindLatency(std::string_view value, std::string_view formatWord,
                         std::string_view resolution);

// GetDeviceLatency's reading of a found value: 0 for a format without a word or a
// null `resolution`, which is then not read.
std::int32_t LatencyFor(std::string_view value, LATENCY_FORMAT format, const char* resolution);

}  // namespace kelo

#endif  // KELO_LATENCY_LATENCY_TABLE_H

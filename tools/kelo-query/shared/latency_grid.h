// SPDX-License-Identifier: MIT
// The latency questions that tell two "Latency" values apart, if anything does.
//
// GetDeviceLatency reads a request WIDTHxHEIGHT as two numbers W and H (a request
// without exactly one "x" is answered 0 by every value), and a resolution field covers
// it when W <= its width and H <= its height. So, for one format word, the answer
// changes with W only between a width w that some field names and w + 1, and with H
// likewise: asking, for each width w that a field of either value names, each height
// of the fields at least w wide, reaches every answer either value can give. Above
// the largest width or height no field covers, and both values answer 0.
// docs/kelo-query.md writes the argument out.
#ifndef KELO_QUERY_LATENCY_GRID_H
#define KELO_QUERY_LATENCY_GRID_H

#include <optional>
#include <string_view>
#include <vector>

#include "shared/device_answers.h"

namespace kelo::query {

// Every question on whose answer the values `before` and `after` (each as the store
// holds it, or none) may differ, read as the store hands them to the library: their
// first 255 bytes. For each format word, the grid above over the resolution fields of
// the entries that serve the word, smallest size first. None when the two hand over
// the same text, as then every answer is the same. The 255 bytes bound its size.
std::vector<LatencyQuestion> LatencyGrid(std::optional<std::string_view> before,
                                         std::optional<std::string_view> after);

}  // namespace kelo::query

#endif  // KELO_QUERY_LATENCY_GRID_H

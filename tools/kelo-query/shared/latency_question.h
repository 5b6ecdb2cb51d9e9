// SPDX-License-Identifier: MIT
// The one latency question of --latency FORMAT RESOLUTION, read from the command line.
#ifndef KELO_QUERY_LATENCY_QUESTION_H
#define KELO_QUERY_LATENCY_QUESTION_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/device_answers.h"

namespace kelo::query {

struct ParsedLatency {
    std::optional<LatencyQuestion> question;
    std::string error;  // why there is no question: one line, for the user
};

// FORMAT is a format word in any case, or the number of a LATENCY_FORMAT value;
// RESOLUTION must look like WIDTHxHEIGHT and is passed on as written, so that a
// question the library answers 0 to can still be asked.
ParsedLatency ParseLatencyQuestion(const std::vector<std::string>& arguments);

// Whether `text` is what a person means as a size: digits, signs and blanks around an
// x of either case. A device identifier is none.
bool LooksLikeResolution(std::string_view text);

// Why the library answers 0 to every question about `resolution`, when its form
// alone decides that: the lookup covers only a WIDTHxHEIGHT with one lower-case x.
std::optional<std::string> ResolutionNote(std::string_view resolution);

}  // namespace kelo::query

#endif  // KELO_QUERY_LATENCY_QUESTION_H

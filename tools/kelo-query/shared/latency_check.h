// SPDX-License-Identifier: MIT
// The checks of a "Latency" value against its grammar: entries separated by ";",
// each a format field and resolution fields separated by "_", each resolution field
// WIDTHxHEIGHT>LATENCY. Reports what breaks it and what can never be used.
#ifndef KELO_QUERY_LATENCY_CHECK_H
#define KELO_QUERY_LATENCY_CHECK_H

#include <string_view>
#include <vector>

#include "shared/finding.h"

namespace kelo::query {

void CheckLatency(std::string_view value, std::vector<Finding>& findings);

}  // namespace kelo::query

#endif  // KELO_QUERY_LATENCY_CHECK_H

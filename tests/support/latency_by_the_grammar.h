// SPDX-License-Identifier: MIT
// GetDeviceLatency's reading of a "Latency" value written out step by step with
// CUtilited's Split and IsResolutionCovered, as the grammar describes it: entries at
// ";", fields at "_", the first field holding the format word, each further field
// tested with IsResolutionCovered and split at ">". The one-pass reading is compared
// with it.
#ifndef KELO_TESTS_LATENCY_BY_THE_GRAMMAR_H
#define KELO_TESTS_LATENCY_BY_THE_GRAMMAR_H

#include <cstdint>
#include <string>
#include <vector>

#include "latency/utilited.h"
#include "text/number_reading.h"

namespace grammar {

inline std::int32_t Latency(const std::string& value, const std::string& formatWord,
                            const std::string& resolution) {
    using kelo::CUtilited;
    for (const std::string& entry : CUtilited::Split(value, ";")) {
        const std::vector<std::string> fields = CUtilited::Split(entry, "_");
        if (fields.front().find(formatWord) == std::string::npos) continue;
        for (std::size_t field = 1; field < fields.size(); ++field) {
            if (!CUtilited::IsResolutionCovered(resolution, fields[field])) continue;
            const std::vector<std::string> parts = CUtilited::Split(fields[field], ">");
            if (parts.size() >= 2)
                return kelo::MillisecondsToMediaTime(kelo::ReadDecimal(parts[1]));
        }
    }
    return 0;
}

}  // namespace grammar

#endif  // KELO_TESTS_LATENCY_BY_THE_GRAMMAR_H

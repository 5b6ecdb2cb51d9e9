// SPDX-License-Identifier: MIT
// Why each answer about a device is what it is, as explain prints it and lsp's hover
// tells it. For every export, the keys it asked and by which lookup, each raw value as
// the store returned it, the table's section and line that hold it, and the rule that
// made the answer.
#ifndef KELO_QUERY_SHARED_EXPLANATION_H
#define KELO_QUERY_SHARED_EXPLANATION_H

#include <optional>
#include <string>
#include <vector>

#include "device_table/device_table.h"
#include "shared/device_answers.h"
#include "shared/export_table.h"

namespace kelo::query {

// One key an export asked the store for, or would have asked.
struct KeyLookup {
    std::string key;
    Lookup lookup = Lookup::ByPnpid;
    bool asked = true;                   // false: the export did not need it this time
    std::optional<std::string> value;    // as the store returned it; none: not found
    std::optional<std::string> section;  // the table's section that holds it
    int line = 0;                        // its line in the table; 0 when not known
};

struct Explanation {
    Answer answer;  // what the library answered, asked as a host asks
    std::vector<KeyLookup> keys;
    std::string rule;                    // how the values made the answer
    std::optional<double> milliseconds;  // latency and PTS correction, in milliseconds
};

// Every answer the subject gets, explained: the PnP-identifier exports when it has an
// identifier, the by-name exports when it has a name; GetDeviceLatency for each of
// `latency`. `table` (null when not known) gives the sections and lines.
std::vector<Explanation> Explain(const Subject& subject,
                                 const kelo::device_table::DeviceTable* table,
                                 const std::vector<LatencyQuestion>& latency);

}  // namespace kelo::query

#endif  // KELO_QUERY_SHARED_EXPLANATION_H

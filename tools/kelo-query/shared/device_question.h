// SPDX-License-Identifier: MIT
// The question that the query and explain ask about one device: the table, the device
// or its name, one latency question or every one, and the output's format, read from
// the options they share.
#ifndef KELO_QUERY_SHARED_DEVICE_QUESTION_H
#define KELO_QUERY_SHARED_DEVICE_QUESTION_H

#include <optional>
#include <string>
#include <variant>

#include "cli/command.h"
#include "shared/latency_question.h"
#include "shared/output.h"

namespace kelo::query {

struct QueryOptions {
    std::optional<std::string> table;   // --table: the store reads it too
    std::optional<std::string> device;  // the PnP identifier
    std::optional<std::string> name;    // --by-name
    std::optional<LatencyQuestion> latency;
    Format format = Format::Text;
};

// The question that `global` asks, or why it asks none; `command` is "explain", or ""
// for the query.
std::variant<QueryOptions, UsageError> QueryAsked(const GlobalOptions& global,
                                                  const std::string& command);

}  // namespace kelo::query

#endif  // KELO_QUERY_SHARED_DEVICE_QUESTION_H

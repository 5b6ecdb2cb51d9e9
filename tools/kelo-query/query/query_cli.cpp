// SPDX-License-Identifier: MIT
#include "query/query_cli.h"

#include <iostream>

#include "cli/common_options.h"
#include "query/query_command.h"
#include "shared/device_question.h"
#include "shared/latency_question.h"

namespace kelo::query {
namespace {

// Ties the query to the tool's own command line: AddQuery registers the options, with the latency
// help built from the known formats, and returns the run that turns the parsed options into a
// question and answers it.
std::string LatencyHelp() {
    std::string formats;
    for (const LatencyFormat& format : LatencyFormats()) formats += std::string(format.word) + ", ";
    return "Ask one latency question: FORMAT (" + formats +
           "or a LATENCY_FORMAT number) at RESOLUTION (WIDTHxHEIGHT, as 1280x720)";
}

}  // namespace

Run AddQuery(CLI::App& app, GlobalOptions& global) {
    AddTableOption(app, global);
    AddJsonFlag(app, global);
    AddDeviceOptions(app, global, "The device: its PnP identifier (see Device below)",
                     "Device name for the by-name queries (default: its FriendlyName)",
                     LatencyHelp());
    // `global` is held by reference, so it must outlive the run, and the run must be called after
    // the parse has filled it.
    return [&global]() -> Outcome {
        std::variant<QueryOptions, UsageError> asked = QueryAsked(global, "");
        if (auto* error = std::get_if<UsageError>(&asked)) return std::move(*error);
        return RunQuery(std::get<QueryOptions>(asked), std::cout, std::cerr);
    };
}

}  // namespace kelo::query

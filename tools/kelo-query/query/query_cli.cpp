// SPDX-License-Identifier: MIT
#include "query/query_cli.h"

#include <iostream>

#include "cli/command_list.h"
#include "cli/common_options.h"
#include "cli/usage.h"
#include "shared/latency_question.h"

namespace kelo_query {
namespace {

std::string LatencyHelp() {
    std::string formats;
    for (const LatencyFormat& format : LatencyFormats()) formats += std::string(format.word) + ", ";
    return "Ask one latency question: FORMAT (" + formats +
           "or a LATENCY_FORMAT number) at RESOLUTION (WIDTHxHEIGHT, as 1280x720)";
}

}  // namespace

std::variant<QueryOptions, UsageError> QueryAsked(const GlobalOptions& global,
                                                  const std::string& command) {
    QueryOptions options;
    options.table = global.table;
    options.format = OutputFormat(global);
    options.device = global.device;
    options.name = global.name;
    if (options.device && command.empty()) {
        if (std::optional<UsageError> mistyped = MistypedCommand(*options.device))
            return *mistyped;
    }
    if (global.latency) {
        ParsedLatency parsed = ParseLatencyQuestion(*global.latency);
        if (!parsed.question) return UsageError{parsed.error, std::nullopt};
        if (!options.device) return UsageError{"--latency needs a DEVICE", std::nullopt};
        options.latency = std::move(parsed.question);
    }
    if (!options.device && !options.name) {
        if (!command.empty()) return UsageError{command + " needs a DEVICE or --by-name NAME", command};
        return UsageError{"give a DEVICE, --by-name NAME, or a command (" + CommandNames() + ")"};
    }
    return options;
}

Run AddQuery(CLI::App& app, GlobalOptions& global) {
    AddTableOption(app, global);
    AddJsonFlag(app, global);
    AddDeviceOptions(app, global, "The device: its PnP identifier (see Device below)",
                     "Device name for the by-name queries (default: its FriendlyName)",
                     LatencyHelp());
    return [&global]() -> Outcome {
        std::variant<QueryOptions, UsageError> asked = QueryAsked(global, "");
        if (auto* error = std::get_if<UsageError>(&asked)) return std::move(*error);
        return RunQuery(std::get<QueryOptions>(asked), std::cout, std::cerr);
    };
}

}  // namespace kelo_query

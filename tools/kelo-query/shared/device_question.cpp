// SPDX-License-Identifier: MIT
#include "shared/device_question.h"

#include "cli/command_list.h"
#include "cli/common_options.h"
#include "cli/usage.h"

namespace kelo::query {

std::variant<QueryOptions, UsageError> QueryAsked(const GlobalOptions& global,
                                                  const std::string& command) {
    QueryOptions options;
    options.table = global.table;
    options.format = OutputFormat(global);
    options.device = global.device;
    options.name = global.name;
    // Without a command, the first word may be a command misspelt rather than a device, so that is
    // reported before the other options are looked at.
    if (options.device && command.empty()) {
        if (std::optional<UsageError> mistyped = MistypedCommand(*options.device)) return *mistyped;
    }
    if (global.latency) {
        ParsedLatency parsed = ParseLatencyQuestion(*global.latency);
        if (!parsed.question) return UsageError{parsed.error, std::nullopt};
        // A name alone is not enough for --latency, as GetDeviceLatency is asked with the
        // identifier.
        if (!options.device) return UsageError{"--latency needs a DEVICE", std::nullopt};
        options.latency = std::move(parsed.question);
    }
    // Either of the two will do. The message depends on whether a command was given: one names
    // that command, the other lists the choices.
    if (!options.device && !options.name) {
        if (!command.empty())
            return UsageError{command + " needs a DEVICE or --by-name NAME", command};
        return UsageError{"give a DEVICE, --by-name NAME, or a command (" + CommandNames() + ")"};
    }
    return options;
}

}  // namespace kelo::query

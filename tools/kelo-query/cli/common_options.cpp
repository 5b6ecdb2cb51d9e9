// SPDX-License-Identifier: MIT
#include "cli/common_options.h"

#include <CLI/CLI.hpp>

namespace kelo::query {

// Declares shared options whose callbacks write into the caller's GlobalOptions. They hold it by
// reference, so it must outlive the parsing of the app. A callback runs only for an option that
// was given, so the field of one left out keeps the value it had.
CLI::Option* AddTableOption(CLI::App& app, GlobalOptions& global, const std::string& help) {
    return app
        .add_option_function<std::string>(
            "-t,--table", [&global](const std::string& table) { global.table = table; }, help)
        ->type_name("FILE");
}

// The count that CLI11 passes is ignored: the flag can only turn JSON on.
CLI::Option* AddJsonFlag(CLI::App& app, GlobalOptions& global, const std::string& help) {
    return app.add_flag(
        "-j,--json", [&global](std::int64_t) { global.json = true; }, help);
}

void AddDeviceOptions(CLI::App& app, GlobalOptions& global, const std::string& deviceHelp,
                      const std::string& nameHelp, const std::string& latencyHelp) {
    app.add_option_function<std::string>(
           "-n,--by-name", [&global](const std::string& name) { global.name = name; }, nameHelp)
        ->type_name("NAME");
    // Up to two values, so that a RESOLUTION left out is named, not taken from DEVICE.
    app.add_option_function<std::vector<std::string>>(
           "-l,--latency",
           [&global](const std::vector<std::string>& latency) { global.latency = latency; },
           latencyHelp)
        ->expected(1, 2)
        ->allow_extra_args(false);
    // A name without dashes makes this a positional. In "-l H264 1600x900 PCI\VEN_F1A0&DEV_0C01",
    // --latency stops at its two values and the third word lands here.
    app.add_option_function<std::string>(
           "DEVICE", [&global](const std::string& device) { global.device = device; }, deviceHelp)
        ->type_name("");
}

}  // namespace kelo::query

// SPDX-License-Identifier: MIT
// The options that several commands take, each declared once: every command that takes
// one adds it through these, bound to the one value in GlobalOptions.
#ifndef KELO_QUERY_CLI_COMMON_OPTIONS_H
#define KELO_QUERY_CLI_COMMON_OPTIONS_H

#include <string>

#include "cli/command.h"
#include "shared/output.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace kelo::query {

inline constexpr const char* kTableHelp = "Device table for the stand-in store to answer from";
inline constexpr const char* kJsonHelp = "Print one JSON object instead of text";

CLI::Option* AddTableOption(CLI::App& app, GlobalOptions& global,
                            const std::string& help = kTableHelp);
CLI::Option* AddJsonFlag(CLI::App& app, GlobalOptions& global, const std::string& help = kJsonHelp);
// DEVICE, --by-name and --latency: the query's options, which explain takes too.
void AddDeviceOptions(CLI::App& app, GlobalOptions& global, const std::string& deviceHelp,
                      const std::string& nameHelp, const std::string& latencyHelp);

inline Format OutputFormat(const GlobalOptions& global) {
    return global.json ? Format::Json : Format::Text;
}

}  // namespace kelo::query

#endif  // KELO_QUERY_CLI_COMMON_OPTIONS_H

// SPDX-License-Identifier: MIT
// How kelo-query speaks about its command line: CLI11's help and messages in the
// tool's style, and the one way a usage error is said.
#ifndef KELO_QUERY_CLI_USAGE_H
#define KELO_QUERY_CLI_USAGE_H

#include <CLI/CLI.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"

namespace kelo::query {

// Shows --latency's two values by name in the help, "--latency FORMAT RESOLUTION".
class HelpFormatter : public CLI::Formatter {
  public:
    std::string make_option_opts(const CLI::Option* option) const override;
};

// CLI11's messages in the tool's own style: "kelo-query: the following argument...".
std::string FailureMessage(const CLI::App*, const CLI::Error& error);

// Says `error`, and where to read more; gives the exit status of bad usage.
int Report(const UsageError& error, std::ostream& err);

// The command that `word`, given where DEVICE goes, was most likely meant as: "lsit"
// for list. Only a short word of letters can be one; a device's identifier, or a
// beginning of one (USB, PCI\VEN_F1A0, f1a0:0101), holds other characters or is far
// from every command.
std::optional<UsageError> MistypedCommand(std::string_view word);

// "fmt: unknown option -x.ini": a command left its FILE out only because a word that
// was to be one looks like an option, and CLI11 names the FILE missing first.
std::optional<UsageError> UnknownOption(const std::vector<const CLI::App*>& commands);

}  // namespace kelo::query

#endif  // KELO_QUERY_CLI_USAGE_H

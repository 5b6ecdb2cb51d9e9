// SPDX-License-Identifier: MIT
#include "explain/explain_cli.h"

#include <iostream>

#include "cli/common_options.h"
#include "explain/explain_command.h"
#include "shared/device_question.h"

namespace kelo::query {
namespace {

// Registers the options that explain takes on its subcommand and hands back the function that runs
// it. That function reads the question from the filled-in options: a usage error is returned as
// the outcome, otherwise RunExplain prints to the standard streams and its exit status is
// returned.
Run AddExplain(CLI::App& command, GlobalOptions& global) {
    AddTableOption(command, global);
    AddDeviceOptions(command, global, "The device: its PnP identifier (see Device below)",
                     "Device name for the by-name queries", "Explain one latency question");
    AddJsonFlag(command, global);
    // Holds `global` by reference, so it must outlive the returned function.
    return [&global]() -> Outcome {
        std::variant<QueryOptions, UsageError> asked = QueryAsked(global, "explain");
        if (auto* error = std::get_if<UsageError>(&asked)) return std::move(*error);
        return RunExplain(std::get<QueryOptions>(asked), std::cout, std::cerr);
    };
}

}  // namespace

const Command kExplainCommand{
    "explain",
    "Show, for each answer, the keys asked, their raw values, their lines and the rule that "
    "made it",
    {.device = true, .table = true, .json = true},
    false,
    AddExplain};

}  // namespace kelo::query

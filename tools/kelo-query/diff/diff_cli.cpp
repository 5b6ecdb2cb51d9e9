// SPDX-License-Identifier: MIT
#include "diff/diff_cli.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>

#include "cli/common_options.h"
#include "diff/diff_command.h"

namespace kelo::query {
namespace {

struct Tables {
    std::string before;
    std::string after;
};

Run AddDiff(CLI::App& command, GlobalOptions& global) {
    auto tables = std::make_shared<Tables>();
    command.add_option("OLD", tables->before, "The table before; - reads standard input")
        ->type_name("")
        ->required();
    command.add_option("NEW", tables->after, "The table after; - reads standard input")
        ->type_name("")
        ->required();
    AddJsonFlag(command, global, "Print one JSON object of the changes");
    return [&global, tables]() -> Outcome {
        return RunDiff(tables->before, tables->after, OutputFormat(global), std::cout, std::cerr);
    };
}

}  // namespace

const Command kDiffCommand{
    "diff",
    "Show what a host would see change from table OLD to table NEW, answer by answer",
    {.json = true},
    true,
    AddDiff};

}  // namespace kelo::query

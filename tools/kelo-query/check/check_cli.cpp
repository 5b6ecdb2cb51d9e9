// SPDX-License-Identifier: MIT
#include "check/check_cli.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "check/check_command.h"
#include "cli/common_options.h"

namespace kelo::query {
namespace {

Run AddCheck(CLI::App& command, GlobalOptions& global) {
    auto files = std::make_shared<std::vector<std::string>>();
    command.add_option("FILE", *files, "Device tables to check; - reads standard input")
        ->type_name("")
        ->required();
    AddJsonFlag(command, global,
                "Print one JSON array of findings (file, line, severity, message, key)");
    return [&global, files]() -> Outcome {
        return RunCheck(*files, OutputFormat(global), std::cout, std::cerr);
    };
}

}  // namespace

const Command kCheckCommand{
    "check",
    "Check device tables; print each problem, then one summary line on stderr",
    {.json = true},
    true,
    AddCheck};

}  // namespace kelo::query

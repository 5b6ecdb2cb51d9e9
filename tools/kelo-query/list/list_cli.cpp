// SPDX-License-Identifier: MIT
#include "list/list_cli.h"

#include <iostream>

#include "cli/common_options.h"
#include "list/list_command.h"

namespace kelo::query {
namespace {

Run AddList(CLI::App& command, GlobalOptions& global) {
    AddTableOption(command, global, "The device table");
    AddJsonFlag(command, global);
    return [&global]() -> Outcome {
        return RunList(global.table, OutputFormat(global), std::cout, std::cerr);
    };
}

}  // namespace

const Command kListCommand{
    "list", "List a device table's devices", {.table = true, .json = true}, false, AddList};

}  // namespace kelo::query

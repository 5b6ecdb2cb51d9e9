// SPDX-License-Identifier: MIT
#include "fmt/fmt_cli.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "fmt/fmt_command.h"

namespace kelo::query {
namespace {

Run AddFmt(CLI::App& command, GlobalOptions&) {
    auto options = std::make_shared<FmtOptions>();
    command.add_option("FILE", options->files, "Device tables to lay out; - reads standard input")
        ->type_name("")
        ->required();
    command.add_flag("-c,--check", options->check,
                     "Write nothing; name each file not in the canonical layout, and exit 1");
    command.add_flag(
        "-i,--in-place", options->inPlace,
        "Rewrite each file in place, atomically, keeping its owner, mode and attributes");
    return [options]() -> Outcome { return RunFmt(*options, std::cout, std::cerr); };
}

}  // namespace

const Command kFmtCommand{"fmt",
                          "Lay out device tables canonically, on standard output or in place (-i)",
                          {},
                          true,
                          AddFmt};

}  // namespace kelo::query

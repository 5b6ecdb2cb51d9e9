// SPDX-License-Identifier: MIT
#include "fmt/fmt_cli.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "fmt/fmt_command.h"
#include "shared/binary_streams.h"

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
    return [options]() -> Outcome {
        // The layout goes out as its bytes, so that fmt FILE >OUT writes what fmt -i
        // would; --check's report is for a person, in the system's line ends.
        if (!options->check && !options->inPlace) UseBinaryStandardStreams();
        return RunFmt(*options, std::cout, std::cerr);
    };
}

}  // namespace

const Command kFmtCommand{"fmt",
                          "Lay out device tables canonically, on standard output or in place (-i)",
                          {},
                          true,
                          AddFmt};

}  // namespace kelo::query

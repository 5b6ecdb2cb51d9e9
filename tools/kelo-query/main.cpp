// SPDX-License-Identifier: MIT
// kelo-query: asks the library every question about one capture device, as a host
// would; lists the devices connected or a table's; checks, compares and lays out
// device tables. The commands are in cli/command_list.cpp; this file holds the tool's
// own options, the parse and the one place where a usage error is said.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/command_list.h"
#include "cli/tool_help.h"
#include "cli/usage.h"
#include "platform/command_line.h"
#include "query/query_cli.h"
#include "shared/binary_streams.h"
#include "shared/exit_status.h"
#include "shared/heap_settings.h"
#include "shared/latency_question.h"
#include "shared/library_exceptions.h"
#include "shared/tool_name.h"

namespace {

using namespace kelo::query;

// Why a parse failed, when the tool can say it better than CLI11.
std::optional<UsageError> Reason(const CLI::ParseError& error, const GlobalOptions& global,
                                 const std::vector<const CLI::App*>& commands) {
    // "fmt -x.ini": an option that is not one, not a FILE left out.
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) return UnknownOption(commands);
    if (dynamic_cast<const CLI::ExtrasError*>(&error) == nullptr || !global.device) return {};
    // "kelo-query chek lab.ini": the word meant as a command took DEVICE's place.
    if (std::optional<UsageError> mistyped = MistypedCommand(*global.device)) return mistyped;
    // --latency takes two values: a third one lands in DEVICE, and the device after it
    // is the extra. The resolution too many is what to name.
    if (global.latency && LooksLikeResolution(*global.device)) {
        return UsageError{"--latency takes one FORMAT and one RESOLUTION; \"" + *global.device +
                          "\" is one value too many"};
    }
    return {};
}

// What stands before a command and is not the command's would be dropped without a
// word: DEVICE, --by-name and --latency before all but explain, --table before the
// commands that read the tables they are given, --json before fmt, which prints tables.
std::optional<UsageError> NotTaken(const CLI::App& app, const Command& command) {
    const auto given = [&app](const char* name) { return app.get_option(name)->count() > 0; };
    const TakesBefore& takes = command.takesBefore;
    const char* option = !takes.device && given("DEVICE")      ? "DEVICE"
                         : !takes.device && given("--by-name") ? "--by-name"
                         : !takes.device && given("--latency") ? "--latency"
                         : !takes.table && given("--table")    ? "--table"
                         : !takes.json && given("--json")      ? "--json"
                                                               : nullptr;
    if (option == nullptr) return std::nullopt;
    return UsageError{std::string(command.name) + " takes no " + option};
}

Outcome RunCommandLine(int argc, const char* const* argv) {
    CLI::App app{
        "Answers every KeloCaptureCardID query for one capture device, lists the "
        "capture devices connected or a device table's devices, or checks, compares and "
        "lays out device tables.",
        "kelo-query"};
    // Before the commands are added: each takes these over.
    app.formatter(std::make_shared<HelpFormatter>());
    app.failure_message(FailureMessage);
    // A path is a path: on Windows too, "/path/table.ini" is no option.
    app.allow_windows_style_options(false);
    app.footer(ToolHelpFooter());
    app.set_version_flag("-V,--version", std::string("kelo-query ") + KELO_QUERY_VERSION,
                         "Print the version and exit");
    app.require_subcommand(0, 1);

    GlobalOptions global;
    const kelo::query::Run query = AddQuery(app, global);
    std::vector<const CLI::App*> subcommands;
    std::vector<kelo::query::Run> runs;
    for (const Command& command : Commands()) {
        CLI::App* subcommand =
            app.add_subcommand(std::string(command.name), std::string(command.summary));
        runs.push_back(command.add(*subcommand, global));
        subcommands.push_back(subcommand);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (std::optional<UsageError> reason = Reason(error, global, subcommands)) return *reason;
        return app.exit(error) == 0 ? kExitSuccess : kExitUsage;
    }
    for (std::size_t i = 0; i < subcommands.size(); ++i) {
        if (!subcommands[i]->parsed()) continue;
        if (std::optional<UsageError> error = NotTaken(app, Commands()[i])) return *error;
        return runs[i]();
    }
    return query();
}

// Output that did not reach its file (a full disk, a closed descriptor) is no success:
// whatever the command found, the reader did not get it.
int Finished(int code) {
    std::cout.flush();
    if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout) return code;
    const int reason = errno;
    std::cerr << kToolPrefix
              << "cannot write output: " << (reason != 0 ? std::strerror(reason) : "write error")
              << "\n";
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    kelo::query::MapLargeBlocksOnTheirOwn();
    const kelo::query::StandardOutput output;
    // On Windows read wide, so that a path outside the ANSI code page arrives whole.
    const kelo::platform::Utf8Arguments arguments(argc, argv);
    // Whatever goes wrong ends in one line, not in a crash report.
    try {
        return Finished(WithLibraryExceptions([&] {
            const Outcome outcome = RunCommandLine(arguments.Count(), arguments.Values());
            if (const UsageError* error = std::get_if<UsageError>(&outcome))
                return Report(*error, std::cerr);
            return std::get<int>(outcome);
        }));
    } catch (const std::bad_alloc&) {
        std::cerr << kToolPrefix << "out of memory\n";
        return Finished(kExitUsage);
    } catch (const std::exception& error) {
        std::cerr << kToolPrefix << error.what() << "\n";
        return Finished(kExitUsage);
    }
}

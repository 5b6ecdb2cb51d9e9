// SPDX-License-Identifier: MIT
// What a command of kelo-query is: its name and summary, which of the options given
// before it are its own, the options it adds, and how it runs.
#ifndef KELO_QUERY_CLI_COMMAND_H
#define KELO_QUERY_CLI_COMMAND_H

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace CLI {
class App;
}

namespace kelo::query {

// The options that stand before a command, or that the query takes without one, and
// that commands share: the one value of each, whether given before the command or in it.
struct GlobalOptions {
    std::optional<std::string> table;  // --table FILE
    bool json = false;                 // --json
    std::optional<std::string> device;
    std::optional<std::string> name;                  // --by-name NAME
    std::optional<std::vector<std::string>> latency;  // --latency FORMAT RESOLUTION
};

// A mistake on the command line, as a value: main says it, in the tool's one way.
struct UsageError {
    std::string message;
    // Whose --help the reader is sent to: "" for the tool's, a command's name, or none.
    std::optional<std::string> help = std::string();
};

// What a command's run ends in: an exit status, or a usage error.
using Outcome = std::variant<int, UsageError>;
using Run = std::function<Outcome()>;

// Which options given before the command it takes as its own. The others would be
// dropped without a word, and so are refused.
struct TakesBefore {
    bool device = false;  // DEVICE, --by-name and --latency
    bool table = false;
    bool json = false;
};

struct Command {
    std::string_view name;
    std::string_view summary;
    TakesBefore takesBefore;
    bool takesFiles = false;  // its operands are files (for the shell's completion)
    // Adds the command's options to its subcommand, bound to `global` where they are
    // shared, and gives back how it runs once the command line is parsed.
    Run (*add)(CLI::App& command, GlobalOptions& global);
};

}  // namespace kelo::query

#endif  // KELO_QUERY_CLI_COMMAND_H

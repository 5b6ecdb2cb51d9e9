// SPDX-License-Identifier: MIT
#include "cli/usage.h"

#include <algorithm>

#include "cli/command_list.h"
#include "shared/edit_distance.h"
#include "shared/exit_status.h"
#include "shared/tool_name.h"

namespace kelo::query {

// Words CLI11's help and errors in the tool's style, and turns likely slips on the command line
// into usage errors. The two checks print nothing: they return a UsageError, or nullopt when they
// have nothing to say, and Report writes such an error and gives the exit status. In the help,
// options other than --latency keep CLI11's own form.
std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
    if (option->get_name() == "--latency") return " FORMAT RESOLUTION";
    return CLI::Formatter::make_option_opts(option);
}

namespace {

// An empty command gives 'kelo-query --help'; "fmt" gives 'kelo-query fmt --help'.
std::string SeeHelp(const std::string& command) {
    return "Run 'kelo-query" + (command.empty() ? "" : " " + command) +
           " --help' for more information.\n";
}

}  // namespace

std::string FailureMessage(const CLI::App*, const CLI::Error& error) {
    std::string message = error.what();
    // A sentence's capital goes; a name's ("FILE is required") stays.
    if (message.size() > 1 && message[0] >= 'A' && message[0] <= 'Z' && message[1] >= 'a' &&
        message[1] <= 'z') {
        message[0] = static_cast<char>(message[0] - 'A' + 'a');
    }
    return kToolPrefix + message + "\n" + SeeHelp("");
}

int Report(const UsageError& error, std::ostream& err) {
    err << kToolPrefix << error.message << "\n";
    // No help value means no pointer line; an empty one points to the tool's own help.
    if (error.help) err << SeeHelp(*error.help);
    return kExitUsage;
}

std::optional<UsageError> MistypedCommand(std::string_view word) {
    constexpr std::size_t kLongestWord = 16;
    const bool letters = std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    // The length test also turns away an empty word, which all_of accepts as letters.
    if (!letters || word.size() < 2 || word.size() > kLongestWord) return std::nullopt;
    // One slip in a short word, two in a longer one.
    const std::size_t allowed = word.size() <= 4 ? 1 : 2;
    std::optional<std::string_view> nearest;
    // One past the limit, so that the strict comparison below accepts a distance equal to it.
    // "dif" has three letters, so one slip is allowed and this starts at 2; diff, at distance 1,
    // is taken. On a tie the command listed first stays.
    std::size_t nearestDistance = allowed + 1;
    for (const Command& command : Commands()) {
        const std::size_t distance = EditDistance(word, command.name);
        if (distance < nearestDistance) {
            nearest = command.name;
            nearestDistance = distance;
        }
    }
    if (!nearest) return std::nullopt;
    return UsageError{"unknown command '" + std::string(word) + "'; did you mean '" +
                      std::string(*nearest) + "'?"};
}

std::optional<UsageError> UnknownOption(const std::vector<const CLI::App*>& commands) {
    for (const CLI::App* command : commands) {
        for (const std::string& word : command->remaining()) {
            // A lone "-" is passed over, since it stands for standard input.
            if (word.size() < 2 || word[0] != '-') continue;
            const std::string& name = command->get_name();
            return UsageError{name + ": unknown option " + word +
                              "; a file whose name starts with '-' goes after '--', as in " + name +
                              " -- " + word};
        }
    }
    return std::nullopt;
}

}  // namespace kelo::query

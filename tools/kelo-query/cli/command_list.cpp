// SPDX-License-Identifier: MIT
#include "cli/command_list.h"

#include <algorithm>
#include <array>
#include <vector>

#include "check/check_cli.h"
#include "devices/devices_cli.h"
#include "diff/diff_cli.h"
#include "explain/explain_cli.h"
#include "fmt/fmt_cli.h"
#include "list/list_cli.h"
#include "lsp/lsp_cli.h"

namespace kelo::query {

// Keeps the commands in one array that the first call builds and later calls return a view of, so
// pointers into it stay valid. The entries are copies of constants defined in other translation
// units, so the first call must come after those are initialised. The name list is sorted afresh
// from the same array.
std::span<const Command> Commands() {
    static const std::array commands{
        kListCommand, kDevicesCommand, kExplainCommand, kCheckCommand,
        kDiffCommand, kFmtCommand,     kLspCommand,
    };
    return commands;
}

std::string CommandNames() {
    // Sorts pointers, so the help's order in the array is untouched.
    std::vector<const Command*> sorted;
    for (const Command& command : Commands()) sorted.push_back(&command);
    std::sort(sorted.begin(), sorted.end(), [](const Command* a, const Command* b) {
        // A command without files goes first: with a taking none and b taking some, this returns
        // true.
        if (a->takesFiles != b->takesFiles) return b->takesFiles;
        return a->name < b->name;
    });
    std::string names;
    for (const Command* command : sorted) {
        if (!names.empty()) names += ", ";
        names += command->name;
    }
    return names;
}

}  // namespace kelo::query

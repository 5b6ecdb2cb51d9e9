// SPDX-License-Identifier: MIT
// The command list against what the commands add: the shell's completion offers files
// to the commands whose help names an operand other than DEVICE, and the list's
// takesFiles must say the same, or the two would disagree about a new command.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <set>
#include <string>

#include "cli/command_list.h"
#include "cli/usage.h"

namespace {

using kelo::query::Command;
using kelo::query::Commands;

TEST(CommandList, TakesFilesWhereItsOperandsAreNotADevice) {
    for (const Command& command : Commands()) {
        CLI::App app;
        kelo::query::GlobalOptions global;
        CLI::App* subcommand = app.add_subcommand(std::string(command.name));
        command.add(*subcommand, global);
        bool files = false;
        for (const CLI::Option* option : subcommand->get_options()) {
            if (option->get_positional() && option->get_name() != "DEVICE") files = true;
        }
        EXPECT_EQ(command.takesFiles, files) << command.name;
    }
}

TEST(CommandList, NamesEachCommandOnce) {
    std::set<std::string_view> names;
    for (const Command& command : Commands()) EXPECT_TRUE(names.insert(command.name).second);
}

TEST(CommandList, ListsTheCommandsOnDevicesBeforeThoseOnFiles) {
    EXPECT_EQ(kelo::query::CommandNames(), "devices, explain, list, lsp, check, diff, fmt");
}

TEST(CommandList, SuggestsTheCommandAWordWasMeantAs) {
    const auto suggestion = kelo::query::MistypedCommand("lsit");
    ASSERT_TRUE(suggestion);
    EXPECT_EQ(suggestion->message, "unknown command 'lsit'; did you mean 'list'?");
    EXPECT_FALSE(kelo::query::MistypedCommand("USB"));
    EXPECT_FALSE(kelo::query::MistypedCommand("PCI\\VEN_F1A0"));
}

}  // namespace

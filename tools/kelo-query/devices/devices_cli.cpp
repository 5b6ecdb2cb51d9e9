// SPDX-License-Identifier: MIT
#include "devices/devices_cli.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "cli/common_options.h"
#include "devices/capture_devices.h"
#include "devices/devices_command.h"
#include "shared/binary_streams.h"

namespace kelo::query {
namespace {

Run AddDevices(CLI::App& command, GlobalOptions& global) {
    auto options = std::make_shared<DevicesOptions>();
    AddTableOption(command, global);
    CLI::Option* answers =
        command.add_flag("-a,--answers", options->answers, "Print every answer for each device");
    // A pasted section holds no answers: with --answers, one of the two would go unheard.
    command
        .add_flag("--new", options->onlyNew,
                  "Print a section to paste into the table for each device it does not answer")
        ->excludes(answers);
    AddJsonFlag(command, global, "Print a JSON array of the devices, with their answers");
    command.footer(
        "Windows: DirectShow's video-input and audio-input devices. Linux: V4L2 video nodes and "
        "ALSA capture cards, read from sysfs at $KELO_SYSFS_ROOT, else /sys.");
    return [&global, options]() -> Outcome {
        options->table = global.table;
        options->format = OutputFormat(global);
        // --new's sections are table text, to append to a table: its bytes, with the
        // LF line ends of fmt's layout. The lists and JSON keep the system's.
        if (options->onlyNew && options->format == Format::Text) UseBinaryStandardStreams();
        return RunDevices(*options, ConnectedCaptureDevices, std::cout, std::cerr);
    };
}

}  // namespace

const Command kDevicesCommand{"devices",
                              "List the capture devices connected now, and answer for each",
                              {.table = true, .json = true},
                              false,
                              AddDevices};

}  // namespace kelo::query

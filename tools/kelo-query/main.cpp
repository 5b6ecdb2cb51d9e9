// kelo-query: asks the library every question about one capture device, as a host
// would; lists a device table's devices; checks a device table.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "capture_devices/capture_devices.h"
#include "commands.h"
#include "devices_command.h"

namespace {

// Shows --latency's two values by name in the help, "--latency FORMAT RES".
class Formatter : public CLI::Formatter {
  public:
    std::string make_option_opts(const CLI::Option* option) const override {
        if (option->get_name() == "--latency") return " FORMAT RES";
        return CLI::Formatter::make_option_opts(option);
    }
};

int Run(int argc, char** argv) {
    using namespace kelo_query;
    CLI::App app{
        "Answers every KeloCaptureCardID query for one capture device, lists the "
        "capture devices connected or a device table's devices, or checks a device table.",
        "kelo-query"};
    app.formatter(std::make_shared<Formatter>());
    app.footer(
        "Exit codes: 0 success; 1 an unknown device, or problems found by check; 2 bad usage, "
        "or a table that cannot be read.");
    app.require_subcommand(0, 1);

    std::string table;
    std::string device;
    std::string name;
    std::vector<std::string> latency;
    bool json = false;
    CLI::Option* tableOption =
        app.add_option("--table", table, "Device table for the stand-in store to answer from");
    app.add_flag("--json", json, "Print one JSON object instead of text");
    CLI::Option* nameOption = app.add_option(
        "--by-name", name, "Device name for the by-name queries (default: its FriendlyName)");
    CLI::Option* latencyOption =
        app.add_option("--latency", latency,
                       "Ask one latency question: FORMAT (H264, MJPG, YUY2, UYUV or a number) "
                       "and RES (WIDTHxHEIGHT)")
            ->expected(2)
            ->allow_extra_args(false);
    CLI::Option* deviceOption = app.add_option("DEVICE", device, "PnP identifier of the device");

    CLI::App* list = app.add_subcommand("list", "List a device table's devices");
    CLI::Option* listTableOption = list->add_option("--table", table, "The device table");
    list->add_flag("--json", json, "Print one JSON object instead of text");

    CLI::App* devices = app.add_subcommand(
        "devices", "List the capture devices connected now, and answer for each");
    CLI::Option* devicesTableOption =
        devices->add_option("--table", table, "Device table for the stand-in store to answer from");
    bool answers = false;
    devices->add_flag("--answers", answers, "Print every answer for each device");
    devices->add_flag("--json", json, "Print a JSON array of the devices, with their answers");
    devices->footer(
        "Windows: DirectShow's video-input and audio-input devices. Linux: V4L2 video nodes and "
        "ALSA capture cards, read from sysfs at $KELO_SYSFS_ROOT, else /sys.");

    CLI::App* explain = app.add_subcommand(
        "explain",
        "Show, for each answer, the keys asked, their raw values, their lines and "
        "the rule that made it");
    CLI::Option* explainTableOption =
        explain->add_option("--table", table, "Device table for the stand-in store to answer from");
    CLI::Option* explainNameOption =
        explain->add_option("--by-name", name, "Device name for the by-name queries");
    CLI::Option* explainDeviceOption =
        explain->add_option("DEVICE", device, "PnP identifier of the device");
    CLI::Option* explainLatencyOption =
        explain->add_option("--latency", latency, "Explain one latency question: FORMAT RES")
            ->expected(2)
            ->allow_extra_args(false);
    explain->add_flag("--json", json, "Print one JSON object instead of text");

    CLI::App* check = app.add_subcommand("check", "Check a device table");
    std::string checkFile;
    check->add_option("FILE", checkFile, "The device table")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? kExitSuccess : kExitUsage;
    }

    const Format format = json ? Format::Json : Format::Text;
    const bool tableGiven = tableOption->count() > 0 || listTableOption->count() > 0 ||
                            devicesTableOption->count() > 0 || explainTableOption->count() > 0;
    const std::optional<std::string> tableArgument =
        tableGiven ? std::optional<std::string>(table) : std::nullopt;
    if (*check) return RunCheck(checkFile, std::cout, std::cerr);
    if (*list) return RunList(tableArgument, format, std::cout, std::cerr);
    if (*devices) {
        return RunDevices({tableArgument, answers, format}, ConnectedCaptureDevices, std::cout,
                          std::cerr);
    }

    // The answers, or with explain, why each is what it is: the same options.
    const bool explaining = explain->parsed();
    QueryOptions options;
    options.table = tableArgument;
    options.format = format;
    if ((explaining ? explainDeviceOption : deviceOption)->count() > 0) options.device = device;
    if ((explaining ? explainNameOption : nameOption)->count() > 0) options.name = name;
    if (!options.device && !options.name) {
        if (explaining) {
            std::cerr << "kelo-query: explain needs a DEVICE or --by-name NAME\n"
                      << explain->help();
            return kExitUsage;
        }
        std::cerr << "kelo-query: give a DEVICE, --by-name NAME, or a command (devices, "
                     "explain, list, check)\n"
                  << app.help();
        return kExitUsage;
    }
    if ((explaining ? explainLatencyOption : latencyOption)->count() > 0) {
        if (!options.device) {
            std::cerr << "kelo-query: --latency needs a DEVICE\n";
            return kExitUsage;
        }
        options.latency = ParseLatencyQuestion(latency[0], latency[1]);
        if (!options.latency) {
            std::cerr << "kelo-query: --latency: unknown format \"" << latency[0]
                      << "\"; give H264, MJPG, YUY2, UYUV or a number\n";
            return kExitUsage;
        }
    }
    return explaining ? RunExplain(options, std::cout, std::cerr)
                      : RunQuery(options, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever goes wrong ends in one line, not in a crash report.
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "kelo-query: " << error.what() << "\n";
        return kelo_query::kExitUsage;
    }
}

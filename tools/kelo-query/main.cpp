// SPDX-License-Identifier: MIT
// kelo-query: asks the library every question about one capture device, as a host
// would; lists a device table's devices; checks device tables.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "check/check_command.h"
#include "devices/capture_devices.h"
#include "devices/devices_command.h"
#include "platform/command_line.h"
#include "query/query_command.h"
#include "shared/edit_distance.h"
#include "shared/latency_question.h"
#include "shared/library_exceptions.h"
#include "table/diff_command.h"
#include "table/fmt_command.h"
#include "table/list_command.h"

namespace {

// Shows --latency's two values by name in the help, "--latency FORMAT RESOLUTION".
class Formatter : public CLI::Formatter {
  public:
    std::string make_option_opts(const CLI::Option* option) const override {
        if (option->get_name() == "--latency") return " FORMAT RESOLUTION";
        return CLI::Formatter::make_option_opts(option);
    }
};

constexpr const char* kSeeHelp = "Run 'kelo-query --help' for more information.\n";

// CLI11's messages in the tool's own style: "kelo-query: the following argument...".
std::string FailureMessage(const CLI::App*, const CLI::Error& error) {
    std::string message = error.what();
    // A sentence's capital goes; a name's ("FILE is required") stays.
    if (message.size() > 1 && message[0] >= 'A' && message[0] <= 'Z' && message[1] >= 'a' &&
        message[1] <= 'z') {
        message[0] = static_cast<char>(message[0] - 'A' + 'a');
    }
    return "kelo-query: " + message + "\n" + kSeeHelp;
}

std::string LatencyHelp() {
    std::string formats;
    for (const kelo_query::LatencyFormat& format : kelo_query::LatencyFormats())
        formats += std::string(format.word) + ", ";
    return "Ask one latency question: FORMAT (" + formats +
           "or a LATENCY_FORMAT number) at RESOLUTION (WIDTHxHEIGHT, as 1280x720)";
}

// The examples run as they stand: without --table on the table the store reads, which
// in the build tree is the sample table too; with a path, on the sample table where it
// is installed (the build defines KELO_QUERY_SAMPLE_TABLE).
std::string Footer() {
    return std::string(R"(Examples:
  kelo-query 'USB\VID_F1A0&PID_0101&MI_00\6&1A2B3C&0&0000'
      Every answer for one device, from its section [USB\VID_F1A0&PID_0101].
  kelo-query f1a0:0101
      The same, for a USB device as lsusb shows it.
  kelo-query -l H264 1600x900 'PCI\VEN_F1A0&DEV_0C01'
      One latency question.
  kelo-query -n 'Example Stick HD Audio'
      The two by-name queries.
  kelo-query list --json
      The table's devices, for a script.
  kelo-query check )") +
           KELO_QUERY_SAMPLE_TABLE + R"(
      Each problem of a table, and a summary line.
  kelo-query -t )" +
           KELO_QUERY_SAMPLE_TABLE + R"( 'PCI\VEN_F1A0&DEV_0D12'
      Every answer from a table of one's own.
  git show HEAD:data/devices.ini | kelo-query diff - data/devices.ini
      What the work tree's change to the table does to hosts, answer by answer.
  kelo-query fmt --check )" +
           KELO_QUERY_SAMPLE_TABLE + R"(
      Whether a table is in the canonical layout: fmt -i lays it out in place.

Device table:
  The stand-in store answers from one device table per process, a regular file read
  whole: the file that TABULOR_DEVICE_TABLE names, when it is set and not empty, else
  Tabulor.ini beside the store's library; installed, that is the sample table,
      )" + KELO_QUERY_SAMPLE_TABLE +
           R"(

  With --table FILE, the store answers from FILE instead. The tool reads the table
  that the store answers from: it marks each answer that is the export's default, and
  names the nearest sections of a device the table does not know. Only when another
  store library is loaded in place of the stand-in is its table not known: then no
  answer is marked, and --table is refused.

Device:
  A PnP instance ID, or any beginning of one that a section names:
      USB\VID_F1A0&PID_0101&MI_00\6&1A2B3C&0&0000
  an interface path as DirectShow lists it, also behind @device_pnp_:
      \\?\usb#vid_f1a0&pid_0101&mi_00#6&1a2b3c&0&0000#{...}
  or a USB vendor and product as lsusb prints them:
      f1a0:0101

Exit status:
  0  success; for check, no error (warnings allowed)
  1  no section for the device, or no device of the name; check found an error;
     diff found an answer changed; fmt --check found a table not laid out
  2  bad usage: an unknown option or command, a value missing or one too many; a
     table that cannot be read or is refused whole; devices that cannot be listed (no
     sysfs tree, a class folder that cannot be read); output that cannot be written;
     memory that runs out)";
}

// The command that `word`, given where DEVICE goes, was most likely meant as: "lsit"
// for list. Only a short word of letters can be one; a device's identifier, or a
// beginning of one (USB, PCI\VEN_F1A0, f1a0:0101), holds other characters or is
// far from every command.
std::optional<std::string> MistypedCommand(std::string_view word,
                                           const std::vector<const CLI::App*>& commands) {
    constexpr std::size_t kLongestWord = 16;
    const bool letters = std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    if (!letters || word.size() < 2 || word.size() > kLongestWord) return std::nullopt;
    // One slip in a short word, two in a longer one.
    const std::size_t allowed = word.size() <= 4 ? 1 : 2;
    std::optional<std::string> nearest;
    std::size_t nearestDistance = allowed + 1;
    for (const CLI::App* command : commands) {
        const std::size_t distance = kelo_query::EditDistance(word, command->get_name());
        if (distance < nearestDistance) {
            nearest = command->get_name();
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Says "unknown command 'lsit'; did you mean 'list'?" when `word` was most likely meant
// as one of `commands`.
bool RefusedAsMistypedCommand(const std::string& word,
                              const std::vector<const CLI::App*>& commands) {
    const std::optional<std::string> command = MistypedCommand(word, commands);
    if (!command) return false;
    std::cerr << "kelo-query: unknown command '" << word << "'; did you mean '" << *command
              << "'?\n"
              << kSeeHelp;
    return true;
}

// Says "fmt: unknown option -x.ini" when a command left its FILE out only because a
// word that was to be one looks like an option: CLI11 names the FILE missing first.
bool RefusedAsUnknownOption(const std::vector<const CLI::App*>& commands) {
    for (const CLI::App* command : commands) {
        for (const std::string& word : command->remaining()) {
            if (word.size() < 2 || word[0] != '-') continue;
            std::cerr << "kelo-query: " << command->get_name() << ": unknown option " << word
                      << "; a file whose name starts with '-' goes after '--', as in "
                      << command->get_name() << " -- " << word << "\n"
                      << kSeeHelp;
            return true;
        }
    }
    return false;
}

int Run(int argc, const char* const* argv) {
    using namespace kelo_query;
    CLI::App app{
        "Answers every KeloCaptureCardID query for one capture device, lists the "
        "capture devices connected or a device table's devices, or checks, compares and "
        "lays out device tables.",
        "kelo-query"};
    app.formatter(std::make_shared<Formatter>());
    app.failure_message(FailureMessage);
    // A path is a path: on Windows too, "/path/table.ini" is no option.
    app.allow_windows_style_options(false);
    app.footer(Footer());
    app.set_version_flag("-V,--version", std::string("kelo-query ") + KELO_QUERY_VERSION,
                         "Print the version and exit");
    app.require_subcommand(0, 1);

    std::string table;
    std::string device;
    std::string name;
    std::vector<std::string> latency;
    bool json = false;
    CLI::Option* tableOption =
        app.add_option("-t,--table", table, "Device table for the stand-in store to answer from")
            ->type_name("FILE");
    CLI::Option* jsonOption =
        app.add_flag("-j,--json", json, "Print one JSON object instead of text");
    CLI::Option* nameOption =
        app.add_option("-n,--by-name", name,
                       "Device name for the by-name queries (default: its FriendlyName)")
            ->type_name("NAME");
    // Up to two values, so that a RESOLUTION left out is named, not taken from DEVICE.
    CLI::Option* latencyOption = app.add_option("-l,--latency", latency, LatencyHelp())
                                     ->expected(1, 2)
                                     ->allow_extra_args(false);
    CLI::Option* deviceOption =
        app.add_option("DEVICE", device, "The device: its PnP identifier (see Device below)")
            ->type_name("");

    CLI::App* list = app.add_subcommand("list", "List a device table's devices");
    CLI::Option* listTableOption =
        list->add_option("-t,--table", table, "The device table")->type_name("FILE");
    list->add_flag("-j,--json", json, "Print one JSON object instead of text");

    CLI::App* devices = app.add_subcommand(
        "devices", "List the capture devices connected now, and answer for each");
    CLI::Option* devicesTableOption =
        devices
            ->add_option("-t,--table", table, "Device table for the stand-in store to answer from")
            ->type_name("FILE");
    bool answers = false;
    CLI::Option* answersOption =
        devices->add_flag("-a,--answers", answers, "Print every answer for each device");
    bool onlyNew = false;
    // A pasted section holds no answers: with --answers, one of the two would go unheard.
    devices
        ->add_flag("--new", onlyNew,
                   "Print a section to paste into the table for each device it does not answer")
        ->excludes(answersOption);
    devices->add_flag("-j,--json", json, "Print a JSON array of the devices, with their answers");
    devices->footer(
        "Windows: DirectShow's video-input and audio-input devices. Linux: V4L2 video nodes and "
        "ALSA capture cards, read from sysfs at $KELO_SYSFS_ROOT, else /sys.");

    CLI::App* explain = app.add_subcommand(
        "explain",
        "Show, for each answer, the keys asked, their raw values, their lines and "
        "the rule that made it");
    CLI::Option* explainTableOption =
        explain
            ->add_option("-t,--table", table, "Device table for the stand-in store to answer from")
            ->type_name("FILE");
    CLI::Option* explainNameOption =
        explain->add_option("-n,--by-name", name, "Device name for the by-name queries")
            ->type_name("NAME");
    CLI::Option* explainDeviceOption =
        explain->add_option("DEVICE", device, "The device: its PnP identifier (see Device below)")
            ->type_name("");
    CLI::Option* explainLatencyOption =
        explain->add_option("-l,--latency", latency, "Explain one latency question")
            ->expected(1, 2)
            ->allow_extra_args(false);
    explain->add_flag("-j,--json", json, "Print one JSON object instead of text");

    CLI::App* check = app.add_subcommand(
        "check", "Check device tables; print each problem, then one summary line on stderr");
    std::vector<std::string> checkFiles;
    check->add_option("FILE", checkFiles, "Device tables to check; - reads standard input")
        ->type_name("")
        ->required();
    check->add_flag("-j,--json", json,
                    "Print one JSON array of findings (file, line, severity, message, key)");

    CLI::App* diff = app.add_subcommand(
        "diff", "Show what a host would see change from table OLD to table NEW, answer by answer");
    std::string diffOld;
    std::string diffNew;
    diff->add_option("OLD", diffOld, "The table before; - reads standard input")
        ->type_name("")
        ->required();
    diff->add_option("NEW", diffNew, "The table after; - reads standard input")
        ->type_name("")
        ->required();
    diff->add_flag("-j,--json", json, "Print one JSON object of the changes");

    CLI::App* fmt = app.add_subcommand(
        "fmt", "Lay out device tables canonically, on standard output or in place (-i)");
    FmtOptions fmtOptions;
    fmt->add_option("FILE", fmtOptions.files, "Device tables to lay out; - reads standard input")
        ->type_name("")
        ->required();
    fmt->add_flag("-c,--check", fmtOptions.check,
                  "Write nothing; name each file not in the canonical layout, and exit 1");
    fmt->add_flag("-i,--in-place", fmtOptions.inPlace,
                  "Rewrite each file in place, atomically, keeping its mode");

    const std::vector<const CLI::App*> commands{list, devices, explain, check, diff, fmt};
    try {
        app.parse(argc, argv);
    } catch (const CLI::RequiredError& error) {
        // "fmt -x.ini": an option that is not one, not a FILE left out.
        if (RefusedAsUnknownOption(commands)) return kExitUsage;
        return app.exit(error) == 0 ? kExitSuccess : kExitUsage;
    } catch (const CLI::ExtrasError& error) {
        // "kelo-query chek lab.ini": the word meant as a command took DEVICE's place.
        if (RefusedAsMistypedCommand(device, commands)) return kExitUsage;
        // --latency takes two values: a third one lands in DEVICE, and the device after
        // it is the extra. The resolution too many is what to name.
        const bool latencyGiven = latencyOption->count() > 0 || explainLatencyOption->count() > 0;
        if (latencyGiven && LooksLikeResolution(device)) {
            std::cerr << "kelo-query: --latency takes one FORMAT and one RESOLUTION; \"" << device
                      << "\" is one value too many\n"
                      << kSeeHelp;
            return kExitUsage;
        }
        return app.exit(error) == 0 ? kExitSuccess : kExitUsage;
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? kExitSuccess : kExitUsage;
    }

    // What stands before a command is the command's: DEVICE, --by-name and --latency
    // before list, devices, check, diff or fmt would be dropped without a word, and so
    // would --table before the commands that read the tables they are given, and
    // --json before fmt, which prints tables.
    for (const CLI::App* command : {list, devices, check, diff, fmt}) {
        if (!command->parsed()) continue;
        const bool readsGivenTables = command == check || command == diff || command == fmt;
        const char* given = deviceOption->count() > 0                      ? "DEVICE"
                            : nameOption->count() > 0                      ? "--by-name"
                            : latencyOption->count() > 0                   ? "--latency"
                            : readsGivenTables && tableOption->count() > 0 ? "--table"
                            : command == fmt && jsonOption->count() > 0    ? "--json"
                                                                           : nullptr;
        if (given != nullptr) {
            std::cerr << "kelo-query: " << command->get_name() << " takes no " << given << "\n"
                      << kSeeHelp;
            return kExitUsage;
        }
    }

    const Format format = json ? Format::Json : Format::Text;
    const bool tableGiven = tableOption->count() > 0 || listTableOption->count() > 0 ||
                            devicesTableOption->count() > 0 || explainTableOption->count() > 0;
    const std::optional<std::string> tableArgument =
        tableGiven ? std::optional<std::string>(table) : std::nullopt;
    if (*check) return RunCheck(checkFiles, format, std::cout, std::cerr);
    if (*list) return RunList(tableArgument, format, std::cout, std::cerr);
    if (*diff) return RunDiff(diffOld, diffNew, format, std::cout, std::cerr);
    if (*fmt) return RunFmt(fmtOptions, std::cout, std::cerr);
    if (*devices) {
        return RunDevices({tableArgument, answers, onlyNew, format}, ConnectedCaptureDevices,
                          std::cout, std::cerr);
    }

    // The answers, or with explain, why each is what it is: the same options, given
    // before the command or after it.
    const bool explaining = explain->parsed();
    const auto given = [&](const CLI::Option* before, const CLI::Option* after) {
        return before->count() > 0 || (explaining && after->count() > 0);
    };
    QueryOptions options;
    options.table = tableArgument;
    options.format = format;
    if (given(deviceOption, explainDeviceOption)) options.device = device;
    if (given(nameOption, explainNameOption)) options.name = name;
    if (options.device && !explaining && RefusedAsMistypedCommand(device, commands))
        return kExitUsage;
    if (given(latencyOption, explainLatencyOption)) {
        ParsedLatency parsed = ParseLatencyQuestion(latency);
        if (!parsed.question) {
            std::cerr << "kelo-query: " << parsed.error << "\n";
            return kExitUsage;
        }
        if (!options.device) {
            std::cerr << "kelo-query: --latency needs a DEVICE\n";
            return kExitUsage;
        }
        options.latency = std::move(parsed.question);
    }
    if (!options.device && !options.name) {
        std::cerr << (explaining ? "kelo-query: explain needs a DEVICE or --by-name NAME\n"
                                 : "kelo-query: give a DEVICE, --by-name NAME, or a command "
                                   "(devices, explain, list, check, diff, fmt)\n")
                  << "Run 'kelo-query" << (explaining ? " explain" : "")
                  << " --help' for more information.\n";
        return kExitUsage;
    }
    return explaining ? RunExplain(options, std::cout, std::cerr)
                      : RunQuery(options, std::cout, std::cerr);
}

// Output that did not reach its file (a full disk, a closed descriptor) is no success:
// whatever the command found, the reader did not get it.
int Finished(int code) {
    std::cout.flush();
    if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout) return code;
    const int reason = errno;
    std::cerr << "kelo-query: cannot write output: "
              << (reason != 0 ? std::strerror(reason) : "write error") << "\n";
    return kelo_query::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    // On Windows read wide, so that a path outside the ANSI code page arrives whole.
    const platform::Utf8Arguments arguments(argc, argv);
    // Whatever goes wrong ends in one line, not in a crash report.
    try {
        return Finished(kelo_query::WithLibraryExceptions(
            [&] { return Run(arguments.Count(), arguments.Values()); }));
    } catch (const std::bad_alloc&) {
        std::cerr << "kelo-query: out of memory\n";
        return Finished(kelo_query::kExitUsage);
    } catch (const std::exception& error) {
        std::cerr << "kelo-query: " << error.what() << "\n";
        return Finished(kelo_query::kExitUsage);
    }
}

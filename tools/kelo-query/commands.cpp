/*
 * Runs the query, explain, list and check commands and turns the way each one ends into an exit
 * code. Query and explain share one path: FindSubject points the store at the table, loads it and
 * fills a LoadedSubject, Heading makes the top of the report from that, and the answers or
 * explanations are gathered and printed last. List and check load a table for themselves and do
 * not go through FindSubject. Reports go to `out` and failure messages to `err`.
 */
#include "commands.h"

#include <algorithm>
#include <charconv>

#include "explain.h"
#include "store_table.h"
#include "table_check.h"
#include "table_file.h"
#include "text/ascii.h"

namespace kelo_query {
namespace {

constexpr const char* kTool = "kelo-query: ";

// The table the store reads, and the device asked about as the table holds it.
struct LoadedSubject {
    // Empty when StoreTablePath names no table; `table` and `index` then stay as constructed.
    std::optional<std::string> path;
    device_table::DeviceTable table;
    device_table::DeviceIndex index;
    Subject subject;
};

// Points the store at the table before the first export is called (the store reads
// its table once), loads it, and finds the device and its name in it. Returns the
// exit code, after one line on `err`, when it cannot.
std::optional<int> FindSubject(const QueryOptions& options, LoadedSubject& loaded,
                               std::ostream& err) {
    if (options.table) UseStoreTable(*options.table);
    // Kept in `loaded` too: Heading prints it, and RunExplain takes its presence as the sign that
    // `table` was loaded.
    const std::optional<std::string>& path = loaded.path = StoreTablePath(options.table);
    device_table::DeviceIndex& index = loaded.index;
    Subject& subject = loaded.subject;
    subject.pnpid = options.device;
    subject.name = options.name;
    if (path) {
        std::string error;
        if (!LoadDeviceTable(*path, loaded.table, index, error)) {
            err << kTool << error << "\n";
            return kExitUsage;
        }
        subject.tableKnown = true;
    }
    // Without a known table both lookups are skipped and the command goes on, so a missing table
    // is no failure here.
    if (subject.tableKnown && subject.pnpid) {
        subject.device = index.FindByPnpid(*subject.pnpid);
        if (!subject.device) {
            err << kTool << "no section of " << Quoted(*path) << " matches "
                << Quoted(*subject.pnpid) << "\n";
            // The table was read and only the device is missing from it, hence 1 and not 2.
            return kExitFound;
        }
        // A name the caller gave wins over the section's FriendlyName. If neither exists the name
        // stays empty, and Ask marks the by-name exports as not asked.
        if (!subject.name) {
            if (const auto friendlyName = subject.device->Value("FriendlyName")) {
                subject.name = std::string(*friendlyName);
            }
        }
    }
    // Runs for a name taken from FriendlyName as well. `named` and `device` are separate lookups:
    // the by-name exports are judged by the first, the others by the second.
    if (subject.tableKnown && subject.name) {
        subject.named = index.FindByName(*subject.name);
        if (!subject.named) {
            err << kTool << "no device of " << Quoted(*path) << " is named "
                << Quoted(*subject.name) << "\n";
            return kExitFound;
        }
    }
    return std::nullopt;
}

// The report's heading: the device, its name, the table and the section.
AnswerReport Heading(const LoadedSubject& loaded) {
    const Subject& subject = loaded.subject;
    AnswerReport report{subject.pnpid, subject.name, loaded.path, std::nullopt, {}};
    // A query by name alone leaves the section empty, because only `device` is looked at and not
    // `named`.
    if (subject.device) report.section = std::string(subject.device->Section());
    return report;
}

}  // namespace

int RunQuery(const QueryOptions& options, std::ostream& out, std::ostream& err) {
    LoadedSubject loaded;
    if (const std::optional<int> failed = FindSubject(options, loaded, err)) return *failed;
    const Subject& subject = loaded.subject;
    AnswerReport report = Heading(loaded);
    // The order of the branches decides: a latency question narrows the report to that single
    // answer, even when an identifier is given too.
    if (options.latency) {
        report.answers.push_back(AskLatency(subject, *options.latency));
    } else if (subject.pnpid) {
        report.answers = AskEveryExport(subject, StandardLatencyQuestions());
    } else {
        report.answers = AskByName(subject);
    }
    PrintAnswers(out, report, options.format);
    return kExitSuccess;
}

int RunExplain(const QueryOptions& options, std::ostream& out, std::ostream& err) {
    LoadedSubject loaded;
    if (const std::optional<int> failed = FindSubject(options, loaded, err)) return *failed;
    const std::vector<LatencyQuestion> latency =
        options.latency ? std::vector<LatencyQuestion>{*options.latency}
                        : StandardLatencyQuestions();
    // `loaded.table` exists even when nothing was loaded, so the null pointer is what tells "no
    // table" from an empty one.
    const std::vector<Explanation> explanations =
        Explain(loaded.subject, loaded.path ? &loaded.table : nullptr, latency);
    PrintExplanations(out, Heading(loaded), explanations, options.format);
    return kExitSuccess;
}

int RunList(const std::optional<std::string>& table, Format format, std::ostream& out,
            std::ostream& err) {
    const std::optional<std::string> path = StoreTablePath(table);
    // Query and explain can go on without a table, but here the table is the whole answer.
    if (!path) {
        err << kTool << "list needs a table: give --table FILE or set TABULOR_DEVICE_TABLE\n";
        return kExitUsage;
    }
    device_table::DeviceTable parsed;
    std::string error;
    if (!LoadDeviceTable(*path, parsed, error)) {
        err << kTool << error << "\n";
        return kExitUsage;
    }
    PrintDeviceList(out, *path, parsed, format);
    return kExitSuccess;
}

int RunCheck(const std::string& path, std::ostream& out, std::ostream& err) {
    device_table::DeviceTable table;
    std::string error;
    if (!LoadDeviceTable(path, table, error)) {
        err << kTool << error << "\n";
        return kExitUsage;
    }
    const std::vector<Problem> problems = CheckDeviceTable(table);
    PrintProblems(out, path, problems);
    // Warnings are printed but do not change the exit code: three warnings alone give 0, one error
    // among them gives 1, and no problems at all give 0.
    const bool anyError = std::any_of(problems.begin(), problems.end(), [](const Problem& problem) {
        return problem.severity == Severity::Error;
    });
    return anyError ? kExitFound : kExitSuccess;
}

std::optional<LatencyQuestion> ParseLatencyQuestion(const std::string& format,
                                                    const std::string& resolution) {
    for (const LatencyFormat& known : LatencyFormats()) {
        // Only the input is upper-cased, so a word in LatencyFormats() has to be upper case to
        // match.
        if (kelo::UpperAscii(format) == known.word)
            return LatencyQuestion{std::string(known.word), known.format, resolution};
    }
    int number = 0;
    const auto [end, failure] =
        std::from_chars(format.data(), format.data() + format.size(), number);
    // The whole text must be a decimal number that fits an int: "7" passes, while "7x" stops
    // before the end, and "+7" and an empty text do not parse.
    if (failure != std::errc() || end != format.data() + format.size()) return std::nullopt;
    return LatencyQuestion{format, static_cast<LATENCY_FORMAT>(number), resolution};
}

}  // namespace kelo_query

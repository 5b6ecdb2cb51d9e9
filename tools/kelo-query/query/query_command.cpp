// SPDX-License-Identifier: MIT
#include "query/query_command.h"

#include "query/answers_report.h"
#include "query/explain.h"
#include "query/nearest_sections.h"
#include "shared/device_path.h"
#include "shared/finding.h"
#include "shared/latency_question.h"
#include "shared/store_table.h"
#include "shared/table_file.h"

namespace kelo_query {
namespace {

constexpr const char* kTool = "kelo-query: ";

// The identifier the library is asked with: an interface path pasted from a DirectShow
// device list, or lsusb's VID:PID, becomes the instance ID that sections are written in.
std::string AskedIdentifier(const std::string& device) {
    if (std::optional<std::string> id = InstanceIdFromDevicePath(device)) return *id;
    if (std::optional<std::string> id = InstanceIdFromUsbIds(device)) return *id;
    return device;
}

// `identifier` quoted, and how it was given when the tool rewrote it.
std::string ShownIdentifier(const std::string& identifier,
                            const std::optional<std::string>& given) {
    return Quoted(identifier) + (given ? " (given as " + Quoted(*given) + ")" : "");
}

// "; nearest: [A], [B]" when the table has sections close to `pnpid`.
std::string NearestSuggestion(const device_table::DeviceTable& table, const std::string& pnpid) {
    std::string suggestion;
    for (const std::string& section : NearestSections(table, pnpid))
        suggestion += (suggestion.empty() ? "; nearest: " : ", ") + Bracketed(section);
    return suggestion;
}

// The table the store answers from, and the device asked about as the table holds it.
struct LoadedSubject {
    AnswersTable table;
    Subject subject;
    std::optional<std::string> given;  // the identifier as given, when it was rewritten
};

// Loads the table and hands it to the store before the first export is called, and
// finds the device and its name in it. Returns the exit code, after one line on
// `err`, when it cannot.
std::optional<int> FindSubject(const QueryOptions& options, LoadedSubject& loaded,
                               std::ostream& err) {
    std::string error;
    if (!LoadAnswersTable(options.table, loaded.table, error)) {
        err << kTool << error << "\n";
        return kExitUsage;
    }
    const std::optional<std::string>& path = loaded.table.path;
    const device_table::DeviceIndex& index = loaded.table.index;
    Subject& subject = loaded.subject;
    if (options.device) {
        subject.pnpid = AskedIdentifier(*options.device);
        if (*subject.pnpid != *options.device) loaded.given = options.device;
    }
    subject.name = options.name;
    subject.tableKnown = path.has_value();
    if (subject.tableKnown && subject.pnpid) {
        subject.device = index.FindByPnpid(*subject.pnpid);
        if (!subject.device) {
            err << kTool << "no section of " << Quoted(*path) << " matches "
                << ShownIdentifier(*subject.pnpid, loaded.given)
                << NearestSuggestion(loaded.table.parsed, *subject.pnpid) << "\n";
            return kExitFound;
        }
        if (!subject.name) {
            if (const auto friendlyName = subject.device->Value("FriendlyName")) {
                subject.name = std::string(*friendlyName);
            }
        }
    }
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
    AnswerReport report{subject.pnpid,     loaded.given, subject.name,
                        loaded.table.path, std::nullopt, {}};
    if (subject.device) report.section = std::string(subject.device->Section());
    return report;
}

// Why one latency question is answered 0 whatever the table holds, when its
// resolution's form decides that.
void NoteResolution(const QueryOptions& options, std::ostream& err) {
    if (!options.latency) return;
    if (const std::optional<std::string> note = ResolutionNote(options.latency->resolution))
        err << kTool << "note: " << *note << "\n";
}

}  // namespace

int RunQuery(const QueryOptions& options, std::ostream& out, std::ostream& err) {
    LoadedSubject loaded;
    if (const std::optional<int> failed = FindSubject(options, loaded, err)) return *failed;
    const Subject& subject = loaded.subject;
    AnswerReport report = Heading(loaded);
    if (options.latency) {
        report.answers.push_back(AskLatency(subject, *options.latency));
    } else if (subject.pnpid) {
        report.answers = AskEveryExport(subject, StandardLatencyQuestions());
    } else {
        report.answers = AskByName(subject);
    }
    PrintAnswers(out, report, options.format);
    NoteResolution(options, err);
    return kExitSuccess;
}

int RunExplain(const QueryOptions& options, std::ostream& out, std::ostream& err) {
    LoadedSubject loaded;
    if (const std::optional<int> failed = FindSubject(options, loaded, err)) return *failed;
    const std::vector<LatencyQuestion> latency =
        options.latency ? std::vector<LatencyQuestion>{*options.latency}
                        : StandardLatencyQuestions();
    const std::vector<Explanation> explanations =
        Explain(loaded.subject, loaded.table.path ? &loaded.table.parsed : nullptr, latency);
    PrintExplanations(out, Heading(loaded), explanations, options.format);
    NoteResolution(options, err);
    return kExitSuccess;
}

}  // namespace kelo_query

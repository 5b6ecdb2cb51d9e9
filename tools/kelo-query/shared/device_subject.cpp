// SPDX-License-Identifier: MIT
#include "shared/device_subject.h"

#include "shared/device_path.h"
#include "shared/exit_status.h"
#include "shared/finding.h"
#include "shared/latency_question.h"
#include "shared/nearest_sections.h"
#include "shared/table_file.h"
#include "shared/tool_name.h"

namespace kelo::query {
namespace {

// The identifier the library is asked with: an interface path pasted from a DirectShow
// device list, or lsusb's VID:PID, becomes the instance ID that sections are written in.
std::string AskedIdentifier(const std::string& device) {
    // The two forms cannot both match: a path begins with its prefix, while VID:PID is nine
    // characters of hexadecimal digits and one colon. Other text is passed on unchanged.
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
std::string NearestSuggestion(const kelo::device_table::DeviceTable& table,
                              const std::string& pnpid) {
    std::string suggestion;
    // The empty string marks the first section, which gets the heading; later ones get a comma.
    // With no near section the result stays empty and the message ends without a suggestion.
    for (const std::string& section : NearestSections(table, pnpid))
        suggestion += (suggestion.empty() ? "; nearest: " : ", ") + Bracketed(section);
    return suggestion;
}

}  // namespace

std::optional<int> FindSubject(const QueryOptions& options, LoadedSubject& loaded,
                               std::ostream& err) {
    std::string error;
    // Comes before the lookups, which read the index this fills. A failure here is a usage error,
    // while a device or name not found returns kExitFound.
    if (!LoadAnswersTable(options.table, loaded.table, error)) {
        err << kToolPrefix << error << "\n";
        return kExitUsage;
    }
    const std::optional<std::string>& path = loaded.table.path;
    const kelo::device_table::DeviceIndex& index = loaded.table.index;
    Subject& subject = loaded.subject;
    if (options.device) {
        subject.pnpid = AskedIdentifier(*options.device);
        // `given` is set only when the rewriting changed the text, so messages and the heading
        // show the original form just where it differs.
        if (*subject.pnpid != *options.device) loaded.given = options.device;
    }
    subject.name = options.name;
    // Without a path the table's contents are not known: both lookups are skipped, `device` and
    // `named` stay unset, and the exports can still be asked.
    subject.tableKnown = path.has_value();
    if (subject.tableKnown && subject.pnpid) {
        subject.device = index.FindByPnpid(*subject.pnpid);
        if (!subject.device) {
            err << kToolPrefix << "no section of " << Quoted(*path) << " matches "
                << ShownIdentifier(*subject.pnpid, loaded.given)
                << NearestSuggestion(loaded.table.parsed, *subject.pnpid) << "\n";
            return kExitFound;
        }
        // A name from --by-name wins; otherwise the section's FriendlyName is taken, so the
        // by-name exports have something to ask with. A section without one leaves the name unset.
        if (!subject.name) {
            if (const auto friendlyName = subject.device->Value("FriendlyName")) {
                subject.name = std::string(*friendlyName);
            }
        }
    }
    if (subject.tableKnown && subject.name) {
        // Looked up by name even when the name came from the section just found, because the
        // by-name exports search that way. If two sections share a FriendlyName, this may be
        // another section than `device`.
        subject.named = index.FindByName(*subject.name);
        if (!subject.named) {
            err << kToolPrefix << "no device of " << Quoted(*path) << " is named "
                << Quoted(*subject.name) << "\n";
            return kExitFound;
        }
    }
    // No exit code means that the subject is ready and the caller goes on.
    return std::nullopt;
}

AnswerReport Heading(const LoadedSubject& loaded) {
    const Subject& subject = loaded.subject;
    // The values are given by position, so their order must follow AnswerReport's fields. The
    // answers start empty.
    AnswerReport report{subject.pnpid,     loaded.given, subject.name,
                        loaded.table.path, std::nullopt, {}};
    // The section stays unset when the table is not known or only a name was asked.
    if (subject.device) report.section = std::string(subject.device->Section());
    return report;
}

void NoteResolution(const QueryOptions& options, std::ostream& err) {
    if (!options.latency) return;
    // Written to `err`, apart from the answers, and only as a note: it changes neither the
    // question nor an exit code.
    if (const std::optional<std::string> note = ResolutionNote(options.latency->resolution))
        err << kToolPrefix << "note: " << *note << "\n";
}

}  // namespace kelo::query

// SPDX-License-Identifier: MIT
#include "table/diff_report.h"

#include <algorithm>

#include "shared/answer_output.h"
#include "shared/finding.h"
#include "shared/shown_text.h"

namespace kelo_query {
namespace {

// Turns a finished TableComparison into text or JSON and asks the store nothing itself.
// PrintComparison picks the form: PrintText writes a block for each device through
// PrintDeviceText, while the JSON path builds one document from DeviceJson and SectionsJson and
// prints it at the end. Both keep the order of the comparison's lists, and both rely on each
// AnswerChange holding two answers to the same question, since the label or key is taken from
// `before` alone.
std::string ShownSection(const std::optional<std::string>& section) {
    return section ? Bracketed(*section) : "none";
}

// An export name that FindExport does not know counts as not by-name, so the null row is never
// read.
bool ByName(const AnswerChange& change) {
    const ExportRow* row = FindExport(change.before.exportName);
    return row != nullptr && row->lookup == Lookup::ByName;
}

void PrintDeviceText(std::ostream& out, const DeviceChange& device) {
    out << Printable(device.device) << "\n  section  " << ShownSection(device.oldSection);
    if (device.newSection != device.oldSection) out << " -> " << ShownSection(device.newSection);
    out << "\n";
    // The name matters only to by-name exports, so it is shown only when one of those changed; a
    // device with changes in other exports alone gets no name line.
    if (device.name && std::any_of(device.changes.begin(), device.changes.end(), ByName))
        out << "  name     " << Quoted(*device.name) << ", for the by-name exports\n";
    for (const AnswerChange& change : device.changes) {
        out << "  " << Label(change.before) << ": " << Shown(change.before) << " -> "
            << Shown(change.after) << "\n";
    }
}

void PrintText(std::ostream& out, const TableComparison& comparison) {
    // Empty until a device is printed, so blank lines fall between blocks and never lead. Two
    // devices and one added section give block, blank line, block, blank line, "added"; with no
    // devices the "added" line comes first.
    const char* separator = "";
    for (const DeviceChange& device : comparison.devices) {
        out << separator;
        PrintDeviceText(out, device);
        separator = "\n";
    }
    if (comparison.added.empty() && comparison.removed.empty()) return;
    out << separator;
    for (const std::string& section : comparison.added)
        out << "added " << Bracketed(section) << "\n";
    for (const std::string& section : comparison.removed)
        out << "removed " << Bracketed(section) << "\n";
}

// `side` ("old" or "new") of the change's entry: the value as the query's "value"
// field gives it, latency's under its format and resolution.
void PutValue(Json& entry, const char* side, const Answer& answer) {
    // Latency has an answer for each format and resolution, so its value sits two levels deeper;
    // several changes can then share one entry without overwriting each other.
    if (answer.latency) {
        entry[side][answer.latency->format][answer.latency->resolution] = JsonValue(answer.value);
    } else if (const auto* text = std::get_if<std::string>(&answer.value)) {
        PutText(entry, side, *text);
    } else {
        entry[side] = JsonValue(answer.value);
    }
}

Json DeviceJson(const DeviceChange& device) {
    Json shown = Json::object();
    PutText(shown, "device", device.device);
    PutText(shown, "oldSection", device.oldSection);
    PutText(shown, "newSection", device.newSection);
    PutText(shown, "name", device.name);
    Json changes = Json::object();
    for (const AnswerChange& change : device.changes) {
        // Looks the entry up by export, making it on first use. Two changed latency questions of
        // one export therefore land in the same entry, each adding to its "old" and "new".
        Json& entry = changes[change.before.exportName];
        PutValue(entry, "old", change.before);
        PutValue(entry, "new", change.after);
    }
    shown["changes"] = std::move(changes);
    return shown;
}

Json SectionsJson(const std::vector<std::string>& sections) {
    // Made an array at the start, so that no sections gives [] and not null.
    Json list = Json::array();
    for (const std::string& section : sections) list.push_back(section);
    return list;
}

}  // namespace

void PrintComparison(std::ostream& out, const std::string& before, const std::string& after,
                     const TableComparison& comparison, Format format) {
    // Text leaves here, so the table names `before` and `after` appear only in the JSON.
    if (format == Format::Text) return PrintText(out, comparison);
    Json document = Json::object();
    PutText(document, "old", before);
    PutText(document, "new", after);
    Json devices = Json::array();
    for (const DeviceChange& device : comparison.devices) devices.push_back(DeviceJson(device));
    document["devices"] = std::move(devices);
    document["added"] = SectionsJson(comparison.added);
    document["removed"] = SectionsJson(comparison.removed);
    PrintJson(out, document);
}

}  // namespace kelo_query

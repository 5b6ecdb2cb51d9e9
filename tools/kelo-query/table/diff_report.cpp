// SPDX-License-Identifier: MIT
#include "table/diff_report.h"

#include <algorithm>
#include <utility>

#include "shared/answer_output.h"
#include "shared/finding.h"
#include "shared/shown_text.h"

namespace kelo_query {
namespace {

std::string ShownSection(const std::optional<std::string>& section) {
    return section ? Bracketed(*section) : "none";
}

bool ByName(const AnswerChange& change) {
    const ExportRow* row = FindExport(change.before.exportName);
    return row != nullptr && row->lookup == Lookup::ByName;
}

std::string DeviceText(const DeviceChange& device) {
    std::string text = Printable(device.device) + "\n  section  " + ShownSection(device.oldSection);
    if (device.newSection != device.oldSection) text += " -> " + ShownSection(device.newSection);
    text += "\n";
    if (device.name && std::any_of(device.changes.begin(), device.changes.end(), ByName))
        text += "  name     " + Quoted(*device.name) + ", for the by-name exports\n";
    for (const AnswerChange& change : device.changes) {
        text += "  " + Label(change.before) + ": " + Shown(change.before) + " -> " +
                Shown(change.after) + "\n";
    }
    return text;
}

// `side` ("old" or "new") of the change's entry: the value as the query's "value"
// field gives it, latency's under its format and resolution.
void PutValue(Json& entry, const char* side, const Answer& answer) {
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
        Json& entry = changes[change.before.exportName];
        PutValue(entry, "old", change.before);
        PutValue(entry, "new", change.after);
    }
    shown["changes"] = std::move(changes);
    return shown;
}

}  // namespace

DiffReport::DiffReport(std::ostream& out, const std::string& before, const std::string& after,
                       Format format)
    : out_(out), format_(format), json_(out), before_(before), after_(after) {}

void DiffReport::Start() {
    if (std::exchange(started_, true) || format_ == Format::Text) return;
    json_.BeginObject();
    json_.Text("old", before_);
    json_.Text("new", after_);
    json_.Key("devices");
    json_.BeginArray();
}

void DiffReport::Changed(const DeviceChange& device) {
    Start();
    changed_ = true;
    if (format_ == Format::Json) return json_.Value(DeviceJson(device));
    // One write a device: the stream is slow for many small ones.
    out_ << (printed_ ? "\n" : "") + DeviceText(device);
    printed_ = true;
}

void DiffReport::Added(std::string_view section) {
    MoveTo(Part::Added);
    Section("added ", section);
}

void DiffReport::Removed(std::string_view section) {
    MoveTo(Part::Removed);
    Section("removed ", section);
}

void DiffReport::Section(const char* word, std::string_view section) {
    if (format_ == Format::Json) return json_.String(section);
    if (std::exchange(printed_, false)) out_ << "\n";
    out_ << word + Bracketed(section) + "\n";
}

void DiffReport::MoveTo(Part part) {
    Start();
    while (part_ < part) {
        part_ = static_cast<Part>(static_cast<int>(part_) + 1);
        if (format_ == Format::Text) continue;
        json_.EndArray();
        if (part_ == Part::Added) json_.Key("added");
        if (part_ == Part::Removed) json_.Key("removed");
        if (part_ != Part::Done) json_.BeginArray();
    }
}

void DiffReport::Finish() {
    MoveTo(Part::Done);
    if (format_ == Format::Text) return;
    json_.EndObject();
    json_.Flush();
    out_ << "\n";
}

}  // namespace kelo_query

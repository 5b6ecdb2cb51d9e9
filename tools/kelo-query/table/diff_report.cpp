// SPDX-License-Identifier: MIT
#include "table/diff_report.h"

#include <utility>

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

// The block of one identifier or name: its sections, then a line for each change.
template <typename Change>
std::string ChangeText(const std::string& heading, const Change& change) {
    std::string text = heading + "\n  section  " + ShownSection(change.oldSection);
    if (change.newSection != change.oldSection) text += " -> " + ShownSection(change.newSection);
    text += "\n";
    for (const AnswerChange& answer : change.changes) {
        text += "  " + Label(answer.before) + ": " + Shown(answer.before) + " -> " +
                Shown(answer.after) + "\n";
    }
    return text;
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

// `key` ("device" or "name") and `asked`, then the sections and the changes.
template <typename Change>
Json ChangeJson(const char* key, const std::string& asked, const Change& change) {
    Json shown = Json::object();
    PutText(shown, key, asked);
    PutText(shown, "oldSection", change.oldSection);
    PutText(shown, "newSection", change.newSection);
    Json changes = Json::object();
    for (const AnswerChange& answer : change.changes) {
        Json& entry = changes[answer.before.exportName];
        PutValue(entry, "old", answer.before);
        PutValue(entry, "new", answer.after);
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
    MoveTo(Part::Devices);
    changed_ = true;
    if (format_ == Format::Json) return json_.Value(ChangeJson("device", device.device, device));
    Print(ChangeText(Printable(device.device), device));
}

void DiffReport::Changed(const NameChange& name) {
    MoveTo(Part::Names);
    changed_ = true;
    if (format_ == Format::Json) return json_.Value(ChangeJson("name", name.name, name));
    Print(ChangeText("name " + Quoted(name.name), name));
}

// One write a block: the stream is slow for many small ones.
void DiffReport::Print(const std::string& block) {
    out_ << (printed_ ? "\n" : "") + block;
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
        if (part_ == Part::Names) json_.Key("names");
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

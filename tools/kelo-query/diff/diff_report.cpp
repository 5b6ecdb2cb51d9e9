// SPDX-License-Identifier: MIT
#include "diff/diff_report.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "shared/answer_output.h"
#include "shared/finding.h"
#include "shared/shown_text.h"

namespace kelo::query {
namespace {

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

// A value as the query's "value" field gives it.
void PutValue(JsonWriter& json, const AnswerValue& value) {
    struct {
        JsonWriter& json;
        void operator()(NoValue) const { json.Null(); }
        void operator()(const std::string& text) const { json.String(text); }
        void operator()(bool flag) const { json.Bool(flag); }
        void operator()(std::int64_t number) const { json.Number(number); }
        void operator()(Hexadecimal bits) const { json.Number(bits.value); }
    } put{json};
    std::visit(put, value);
}

// `side` ("old" or "new") of a latency change's entry: the values by format, then by
// resolution, each format where it first stands.
void PutLatency(JsonWriter& json, const char* side, Answer AnswerChange::*answer,
                std::span<const AnswerChange> changes) {
    json.Key(side);
    json.BeginObject();
    for (std::size_t at = 0; at < changes.size(); ++at) {
        const std::string& format = changes[at].before.latency->format;
        const auto ofFormat = [&](const AnswerChange& change) {
            return change.before.latency->format == format;
        };
        if (std::any_of(changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(at),
                        ofFormat))
            continue;
        json.Key(format);
        json.BeginObject();
        for (const AnswerChange& change : changes.subspan(at)) {
            if (!ofFormat(change)) continue;
            json.Key(change.before.latency->resolution);
            PutValue(json, (change.*answer).value);
        }
        json.EndObject();
    }
    json.EndObject();
}

// The entry of each export whose answer changed; latency's changes, which stand
// together, in one.
void PutChanges(JsonWriter& json, const std::vector<AnswerChange>& changes) {
    json.Key("changes");
    json.BeginObject();
    for (std::size_t at = 0; at < changes.size();) {
        const AnswerChange& change = changes[at];
        json.Key(change.before.exportName);
        json.BeginObject();
        if (change.before.latency) {
            std::size_t end = at;
            while (end < changes.size() && changes[end].before.latency) ++end;
            const std::span<const AnswerChange> latency(changes.data() + at, end - at);
            PutLatency(json, "old", &AnswerChange::before, latency);
            PutLatency(json, "new", &AnswerChange::after, latency);
            at = end;
            json.EndObject();
            continue;
        }
        for (const auto& [side, answer] :
             {std::pair{"old", &change.before}, std::pair{"new", &change.after}}) {
            if (const auto* text = std::get_if<std::string>(&answer->value)) {
                json.Text(side, *text);
            } else {
                json.Key(side);
                PutValue(json, answer->value);
            }
        }
        ++at;
        json.EndObject();
    }
    json.EndObject();
}

std::optional<std::string_view> Viewed(const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

// `key` ("device" or "name") and `asked`, then the sections and the changes, written
// as they are read, with no document made.
template <typename Change>
void PutChange(JsonWriter& json, const char* key, const std::string& asked, const Change& change) {
    json.BeginObject();
    json.Text(key, asked);
    json.Text("oldSection", Viewed(change.oldSection));
    json.Text("newSection", Viewed(change.newSection));
    PutChanges(json, change.changes);
    json.EndObject();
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
    if (format_ == Format::Json) return PutChange(json_, "device", device.device, device);
    Print(ChangeText(Printable(device.device), device));
}

void DiffReport::Changed(const NameChange& name) {
    MoveTo(Part::Names);
    changed_ = true;
    if (format_ == Format::Json) return PutChange(json_, "name", name.name, name);
    Print(ChangeText("name " + Quoted(name.name), name));
}

void DiffReport::Print(const std::string& block) {
    if (printed_) text_ += "\n";
    text_ += block;
    printed_ = true;
    Write(false);
}

// Written out a piece at a time (kOutputPiece).
void DiffReport::Write(bool all) {
    if (!all && text_.size() < kOutputPiece) return;
    out_ << text_;
    text_.clear();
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
    if (std::exchange(printed_, false)) text_ += "\n";
    text_ += word + Bracketed(section) + "\n";
    Write(false);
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
    if (format_ == Format::Text) return Write(true);
    json_.EndObject();
    json_.Flush();
    out_ << "\n";
}

}  // namespace kelo::query

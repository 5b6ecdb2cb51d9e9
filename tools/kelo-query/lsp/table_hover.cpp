// SPDX-License-Identifier: MIT
#include "lsp/table_hover.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "device_table/device_index.h"
#include "latency/latency_table.h"
#include "shared/answer_output.h"
#include "shared/answer_report.h"
#include "shared/explanation.h"
#include "shared/export_table.h"
#include "shared/finding.h"
#include "shared/table_file.h"
#include "text/ascii.h"
#include "text/split.h"

namespace kelo::query::lsp {
namespace {

using kelo::device_table::DeviceTable;
using kelo::device_table::Entry;
using kelo::device_table::Section;

// Builds the text of one hover, going from a byte offset to the reader's line, to the section that
// holds it and then to the header or entry on that line. HoverText makes this choice and passes
// the work to SectionHover, KeyHover or LatencyHover. Where answers are wanted, DecidingSections
// first cuts the document down to a small table, which must be handed to the store before the
// library is asked. Without a store the hover keeps to what the text and the known keys can tell.
std::string Code(std::string_view text) { return "`" + std::string(text) + "`"; }

// `text` must be empty or end in a line break: the closing fence follows it directly and has to
// start a line of its own.
std::string CodeBlock(const std::string& text) { return "```text\n" + text + "```"; }

// The section whose lines hold `line`, or none before the first.
const Section* SectionAt(const DeviceTable& table, int line) {
    const auto after =
        std::upper_bound(table.sections.begin(), table.sections.end(), line,
                         [](int at, const Section& section) { return at < section.line; });
    return after == table.sections.begin() ? nullptr : &*std::prev(after);
}

// Keys are compared with case, and the first of several equal keys wins. An entry with an empty
// value still counts as found.
std::optional<std::string_view> FirstValue(const Section& section, std::string_view key) {
    for (const Entry& entry : section.entries) {
        if (entry.key == key) return entry.value;
    }
    return std::nullopt;
}

// The device that the section's name asks for, as the library finds it in a table of
// only the sections that decide its answers: those of its name (the first one answers)
// and those of each device of its FriendlyName (the first one answers by name). Their
// lines are copied as the document writes them.
class DecidingSections {
  public:
    // `asked` must be a section of document.Parsed() itself, not a copy: asked_ and answering_
    // refer into that table, so the document must not change while this object is in use.
    DecidingSections(const TableDocument& document, const Section& asked,
                     const std::string& tableName)
        : asked_(asked) {
        const DeviceTable& table = document.Parsed();
        std::set<std::string> names = {kelo::device_table::NormalisePnpid(asked.name)};
        // The search runs while `names` holds only the asked identifier, so it finds the first
        // section of that device. It cannot come back empty, because `asked` matches itself, and
        // so the result is used without a test for the end.
        const auto first =
            std::find_if(table.sections.begin(), table.sections.end(), [&](const Section& section) {
                return names.contains(kelo::device_table::NormalisePnpid(section.name));
            });
        answering_ = &*first;
        // The name is taken from the section that answers, not from the one asked about, which may
        // be a later duplicate with another FriendlyName.
        if (const auto name = FirstValue(*answering_, "FriendlyName")) {
            friendlyName_ = std::string(*name);
            for (const Section& section : table.sections) {
                const auto other = FirstValue(section, "FriendlyName");
                // The identifier is collected, not the section. The copy below then also takes an
                // earlier section of that identifier that has a different FriendlyName, which
                // would be the one to answer for it.
                if (other && kelo::LowerAscii(*other) == kelo::LowerAscii(*name))
                    names.insert(kelo::device_table::NormalisePnpid(section.name));
            }
        }
        std::string bytes;
        // Sections are copied in the document's order, because the first one of an identifier or a
        // name decides the answer.
        for (std::size_t at = 0; at < table.sections.size(); ++at) {
            if (!names.contains(kelo::device_table::NormalisePnpid(table.sections[at].name)))
                continue;
            const std::size_t from = document.ReaderLineStart(table.sections[at].line);
            const std::size_t to = at + 1 < table.sections.size()
                                       ? document.ReaderLineStart(table.sections[at + 1].line)
                                       : document.Text().size();
            bytes.append(document.Text(), from, to - from);
            // Only the document's last section can lack a line break, since the others end where a
            // reader's line starts. The break completes its last line.
            if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
        }
        table_ = TableFromBytes(tableName, std::move(bytes));
    }

    const Section& Answering() const { return *answering_; }

    // Hands the sections to `store`; false when it takes no table.
    bool HandTo(const StandInStore& store) const { return store.ReplaceTable(table_.Bytes()); }

    Subject AskedSubject() const {
        Subject subject;
        subject.pnpid = asked_.name;
        subject.name = friendlyName_;
        subject.tableKnown = true;
        // Both lookups go to the small table that HandTo gives the store, so the subject and the
        // library's answers rest on the same lines. Without a FriendlyName, `named` keeps its
        // default.
        subject.device = table_.index.FindByPnpid(asked_.name);
        if (friendlyName_) subject.named = table_.index.FindByName(*friendlyName_);
        return subject;
    }

    const std::string& Name() const { return table_.name; }

  private:
    const Section& asked_;
    const Section* answering_ = nullptr;
    std::optional<std::string> friendlyName_;
    TableText table_;
};

constexpr const char* kNoStore =
    "The loaded store library is not the stand-in, so the answers cannot be asked here.";

std::string SectionHover(const TableDocument& document, const std::string& tableName,
                         const Section& section, const StandInStore* store) {
    std::string text = "**" + Bracketed(section.name) + "**: what a host is told";
    if (store == nullptr) return text + "\n\n" + kNoStore;
    const DecidingSections deciding(document, section, tableName);
    // Compares addresses, not names, since two headers of one device can be spelled alike, or
    // differ only in what NormalisePnpid evens out.
    if (&deciding.Answering() != &section) {
        text += "\n\nNever reached: " + Bracketed(deciding.Answering().name) + " on line " +
                std::to_string(deciding.Answering().line) +
                " names the same device, and answers for it.";
    }
    // This has to come before AskEveryExport, which puts its questions to the library and so
    // depends on the table the store holds by then.
    if (!deciding.HandTo(*store)) return text + "\n\nThe store takes no table of these lines.";
    const Subject subject = deciding.AskedSubject();
    AnswerReport report{subject.pnpid, std::nullopt, subject.name, tableName, std::nullopt, {}};
    // The lookup goes by identifier, so under a header that is never reached the report names the
    // section that answers instead.
    if (subject.device) report.section = std::string(subject.device->Section());
    report.answers = AskEveryExport(subject, StandardLatencyQuestions());
    std::ostringstream answers;
    PrintAnswers(answers, report, Format::Text);
    return text + "\n\n" + CodeBlock(answers.str());
}

// Uses the list of known keys alone, so it needs no store, and a key gets the same text in
// whichever section it stands.
std::string KeyHover(std::string_view key) {
    const KnownKey* known = FindKnownKey(key);
    if (known == nullptr) return Code(key) + ": the library never reads this key.";
    std::string text = "**" + std::string(key) + "**: " + std::string(known->meaning) + "\n\n";
    if (known->exports.empty()) {
        text += "Read by the store itself.";
    } else {
        text += "Read by ";
        for (const std::string_view reader : known->exports)
            text += (reader == known->exports.front() ? "" : ", ") + Code(reader);
        text += " (" + std::string(FamilyName(known->family)) + ").";
    }
    if (known->readOnlyWhen) {
        text += " Read only when " + Code(known->readOnlyWhen->key) + " contains " +
                Code(known->readOnlyWhen->word) + ".";
    }
    return text;
}

// The Latency value's entry and field at `at` (an offset into the value).
struct LatencyPlace {
    std::size_t entryNumber = 0;  // from 1
    std::string_view entry;
    std::size_t fieldNumber = 0;  // 0: the format field
    std::string_view field;
};

// Walks the entries and their fields with a running offset, adding one for each separator, which
// counts on SplitView keeping empty pieces. In "H264_1280x720>50;MJPG_640x480>30", offset 4 (the
// "_") still belongs to the field H264, 5 starts field 1, 16 (the ";") belongs to entry 1, and 17
// starts entry 2. An offset past the end finds nothing.
std::optional<LatencyPlace> LatencyPlaceAt(std::string_view value, std::size_t at) {
    std::size_t start = 0;
    const std::vector<std::string_view> entries = kelo::SplitView(value, ";");
    for (std::size_t entry = 0; entry < entries.size(); ++entry) {
        const std::size_t end = start + entries[entry].size();
        if (at >= start && at <= end) {
            std::size_t fieldStart = start;
            const std::vector<std::string_view> fields = kelo::SplitView(entries[entry], "_");
            for (std::size_t field = 0; field < fields.size(); ++field) {
                const std::size_t fieldEnd = fieldStart + fields[field].size();
                // No lower bound is needed: `at` is not before the entry's start, and the fields
                // are tried from left to right, so earlier ones have been ruled out.
                if (at <= fieldEnd)
                    return LatencyPlace{entry + 1, entries[entry], field, fields[field]};
                fieldStart = fieldEnd + 1;
            }
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::string LatencyHover(const TableDocument& document, const std::string& tableName,
                         const Section& section, std::string_view value, std::size_t at,
                         const StandInStore* store) {
    const std::optional<LatencyPlace> place = LatencyPlaceAt(value, at);
    // This is reached with the pointer on blanks after the value, which lie past its last entry.
    if (!place) return KeyHover("Latency");
    const std::vector<std::string_view> fields = kelo::SplitView(place->entry, "_");
    std::vector<std::string_view> served;
    // The field is tested against each known word, so one format field can serve several formats,
    // and `served` keeps the order of LatencyFormats().
    for (const LatencyFormat& format : LatencyFormats()) {
        if (kelo::ServesFormat(fields.front(), format.word)) served.push_back(format.word);
    }
    std::string text =
        "**Latency** entry " + std::to_string(place->entryNumber) + " " + Code(place->entry) + ", ";
    std::vector<std::string> sizes;  // the resolutions asked, as the fields write them
    if (place->fieldNumber == 0) {
        text += "its format field " + Code(place->field) + ": ";
        if (served.empty()) {
            text +=
                "it holds no format word (H264, MJPG, YUY2, UYUV; case-sensitive), so the "
                "entry serves no format.";
        } else {
            text += "it serves";
            for (const std::string_view word : served) text += " " + std::string(word);
            text += ", for each resolution field after it.";
        }
        // On the format field the question is put for each resolution of the entry. "1280x720>50"
        // is cut to "1280x720"; a field without ">" is kept whole, because find then gives npos.
        for (std::size_t field = 1; field < fields.size(); ++field)
            sizes.emplace_back(fields[field].substr(0, fields[field].find('>')));
    } else {
        const std::string_view size = place->field.substr(0, place->field.find('>'));
        text += "its resolution field " + Code(place->field) +
                ": WIDTHxHEIGHT>LATENCY. It applies to a request of " + Code(size) +
                " or smaller in both width and height, unless a field before it applies "
                "first; the latency is in milliseconds, answered times 10000.";
        sizes.emplace_back(size);
    }
    // With no format served or no resolution written there is nothing to ask, so the explanation
    // of the field stands alone.
    if (served.empty() || sizes.empty()) return text;
    if (store == nullptr) return text + "\n\n" + kNoStore;
    const DecidingSections deciding(document, section, tableName);
    if (!deciding.HandTo(*store)) return text;
    std::vector<LatencyQuestion> questions;
    // Pairs each served word with each size: two words and three sizes make six questions.
    for (const std::string_view word : served) {
        for (const std::string& size : sizes) {
            // The search cannot fail, as `word` was taken from this same list, so its result is
            // used without a test for the end.
            const auto format =
                std::find_if(LatencyFormats().begin(), LatencyFormats().end(),
                             [&](const LatencyFormat& f) { return f.word == word; });
            questions.push_back({std::string(word), format->format, size});
        }
    }
    std::string rules;
    // A question names a format and a size but not the entry under the pointer, so the rule shown
    // may come from an earlier entry, or from the section that answers in this one's place.
    for (const Explanation& explanation : Explain(deciding.AskedSubject(), nullptr, questions)) {
        if (!explanation.answer.latency) continue;
        rules += Label(explanation.answer) + " = " + Shown(explanation.answer) + "\n  " +
                 explanation.rule + "\n";
    }
    return text + "\n\nAsked of " + Bracketed(section.name) + ":\n\n" + CodeBlock(rules);
}

}  // namespace

std::optional<std::string> HoverText(const TableDocument& document, const std::string& tableName,
                                     std::size_t offset, const StandInStore* store) {
    const int line = document.ReaderLineAt(offset);
    const DeviceTable& table = document.Parsed();
    const Section* section = SectionAt(table, line);
    if (section == nullptr) return std::nullopt;
    if (section->line == line) return SectionHover(document, tableName, *section, store);
    // A line that is neither a header nor an entry, such as a blank one, has no match here and
    // gets no hover.
    const auto entry = std::find_if(section->entries.begin(), section->entries.end(),
                                    [&](const Entry& e) { return e.line == line; });
    if (entry == section->entries.end()) return std::nullopt;
    // Where the key ends and the value starts, in the line as written.
    const std::string_view text = document.ReaderLine(line);
    const std::size_t column = offset - document.ReaderLineStart(line);
    const std::size_t equals = text.find('=');
    // The "=" itself still counts as the key's side. In "Latency = H264_1280x720>50" the "=" is
    // column 8, so columns 0 to 8 explain the key.
    if (entry->key != "Latency" || equals == std::string_view::npos || column <= equals)
        return KeyHover(entry->key);
    const std::string_view afterEquals = text.substr(equals + 1);
    const std::string_view value = kelo::TrimAsciiBlanks(afterEquals);
    const std::size_t valueStart = static_cast<std::size_t>(value.data() - text.data());
    // Blanks between the "=" and the value also explain the key. In that line column 9 does, while
    // column 10 is offset 0 of the value. Without this test the unsigned subtraction below would
    // wrap around.
    if (column < valueStart) return KeyHover(entry->key);
    // The offset is measured in the line as written but used in the parsed value, so the two must
    // hold the same bytes for the right field to be found.
    return LatencyHover(document, tableName, *section, std::string_view(entry->value),
                        column - valueStart, store);
}

}  // namespace kelo::query::lsp

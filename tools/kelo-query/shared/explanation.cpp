// SPDX-License-Identifier: MIT
#include "shared/explanation.h"

#include <cstdio>
#include <map>

#include "device_table/device_index.h"
#include "latency/latency_table.h"
#include "queries/word_tests.h"
#include "shared/finding.h"
#include "store/query_frame.h"
#include "text/number_reading.h"

namespace kelo::query {
namespace {

// One lookup in the export's session, made as the library makes it: the value as the
// library's frame reads it from its buffer.
std::optional<std::string> AskStore(kelo::StoreSession& session, Lookup lookup, std::string& device,
                                    std::string_view key) {
    // Find takes the key as a C string, and a string_view need not end in a null byte, so the key
    // is copied into a string that outlives the call.
    const std::string keyText(key);
    const auto storeLookup =
        lookup == Lookup::ByName ? kelo::store::Lookup::ByName : kelo::store::Lookup::ByPnpid;
    const std::optional<std::string_view> value =
        session.Find(storeLookup, device.data(), keyText.c_str());
    if (!value) return std::nullopt;
    // The view is copied before it leaves, so a later lookup in the same session cannot change a
    // value already kept.
    return std::string(*value);
}

struct Place {
    std::optional<std::string> section;
    int line = 0;
};

// Where the table holds `key` for `device`: the section the store takes (the first of
// its name) and the key's first entry in it, whose value the store returns.
Place Locate(const kelo::device_table::DeviceTable* table,
             const std::optional<kelo::device_table::Device>& device, std::string_view key) {
    if (table == nullptr || !device) return {};
    const std::string name = kelo::device_table::NormalisePnpid(device->Section());
    for (const kelo::device_table::Section& section : table->sections) {
        if (kelo::device_table::NormalisePnpid(section.name) != name) continue;
        for (const kelo::device_table::Entry& entry : section.entries) {
            if (entry.key == key) return {section.name, entry.line};
        }
        return {section.name, 0};
    }
    return {};
}

// The number goes through uint32_t so that a negative one keeps its 32 bits: -1 gives 0xFFFFFFFF,
// also where long has 64 bits. The longest text is ten characters and a null, which fits the
// buffer.
std::string Hex(std::int32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX",
                  static_cast<unsigned long>(static_cast<std::uint32_t>(number)));
    return text;
}

// Scan and read use the same base, so the digits described are those of the number shown. When the
// scan of 12ab leaves ab over, the decimal rule gives 12 and names ab as ignored.
std::string ReadingRule(std::string_view value, kelo::NumberBase base) {
    const bool decimal = base == kelo::NumberBase::Decimal;
    const kelo::NumberText scanned = kelo::ScanNumber(value, base);
    std::string rule = decimal ? "decimal reading: " : "hexadecimal reading: ";
    if (scanned.digits.empty()) return rule + "no digits, so 0";
    const std::int32_t number = decimal ? kelo::ReadDecimal(value) : kelo::ReadHexadecimal(value);
    rule += decimal ? std::to_string(number) : Hex(number);
    if (!scanned.rest.empty()) rule += ", the rest " + Quoted(scanned.rest) + " ignored";
    return rule;
}

// Words are tested in the row's order and the rule ends at the first hit. For DeviceApiType with
// the value QT430DEVICEAPI it says no to HWENCODEDEVICEAPI, yes to QT430DEVICEAPI, and leaves
// RB280DEVICEAPI out.
std::string WordRule(std::string_view value, const std::vector<Word>& words) {
    if (words.empty()) return "present: yes";
    std::string rule;
    for (const Word& word : words) {
        const bool hit = HoldsWord(value, word);
        std::string_view test;
        switch (word.test) {
            case WordTest::Equals:
                test = "equals";
                break;
            case WordTest::Contains:
                test = "contains";
                break;
            case WordTest::ContainsUpperCased:
                test = "upper-cased, contains";
                break;
        }
        if (!rule.empty()) rule += "; ";
        rule += std::string(test) + " " + Quoted(word.word) + ": " + (hit ? "yes" : "no");
        if (hit) break;  // the first word found decides
    }
    return rule;
}

// What the library's latency reading decided, as it told it: the entry and field that
// answered, or why none did.
class LatencyNarration : public kelo::LatencyTrace {
  public:
    // Kept as a view, like the entry and field texts below, so Rule must run while the text they
    // point into still stands.
    void FormatWord(std::optional<std::string_view> word) override { word_ = word; }
    void Entry(std::size_t index, std::string_view entry, bool serves) override {
        if (!serves) return;
        served_ = true;
        entry_ = index;
        entryText_ = entry;
    }
    // Each field told replaces the one before, whether it covers or not: Rule counts on the last
    // one told being the one that answered.
    void Field(const kelo::ResolutionField& field, bool /*covers*/) override {
        field_ = field.text;
    }
    void Answered(std::int32_t milliseconds, std::int32_t /*answer*/) override {
        milliseconds_ = milliseconds;
    }

    std::string Rule(const LatencyQuestion& question) const {
        if (!word_) return "format " + question.format + " has no format word, so 0";
        const std::string word(*word_);
        const std::string resolution = Quoted(question.resolution);
        // The optional is tested, not its number, so a latency of 0 ms would still be told as an
        // answer. Index 1 with 40 ms reads as entry 2 and 40 ms, times 10000.
        if (milliseconds_) {
            return "entry " + std::to_string(entry_ + 1) + " " + Quoted(entryText_) + " serves " +
                   word + "; its field " + Quoted(field_) + " is the first to cover " + resolution +
                   ": " + std::to_string(*milliseconds_) + " ms, times 10000";
        }
        if (!served_) return "no entry serves " + word + ", so 0";
        return "no field for " + word + " covers " + resolution + " with a latency, so 0";
    }

  private:
    std::optional<std::string_view> word_;
    bool served_ = false;
    std::size_t entry_ = 0;  // the last entry that serves, and its last field tried
    std::string_view entryText_;
    std::string_view field_;
    std::optional<std::int32_t> milliseconds_;
};

// The reading is run again only for what it tells the narration; its result is dropped, since
// ExplainExport takes the answer from AskExport. A new narration for each question keeps one
// question's entry out of the next.
std::string LatencyRule(std::string_view value, const LatencyQuestion& question) {
    LatencyNarration narration;
    kelo::LatencyFor(value, question.value, question.resolution.c_str(), narration);
    return narration.Rule(question);
}

std::string KeyRule(const KeyRead& read, const std::optional<std::string>& value,
                    const LatencyQuestion* latency) {
    // Leaving here for a missing key lets the cases below dereference the value.
    if (!value) return "not found: the export's default";
    switch (read.shape) {
        case Shape::Text:
            return "copied as it is";
        case Shape::Decimal:
            return ReadingRule(*value, kelo::NumberBase::Decimal);
        case Shape::Milliseconds:
            return ReadingRule(*value, kelo::NumberBase::Decimal) + " ms, times 10000";
        case Shape::Hexadecimal:
            return ReadingRule(*value, kelo::NumberBase::Hexadecimal);
        case Shape::Flag:
            return ReadingRule(*value, kelo::NumberBase::Decimal) +
                   (kelo::ReadDecimal(*value) != 0 ? "; not 0: yes" : "; 0: no");
        case Shape::Words:
            return WordRule(*value, read.words);
        case Shape::LatencyTable:
            return latency != nullptr ? LatencyRule(*value, *latency) : "no question asked";
    }
    return {};
}

// The answer comes from the export itself; the row's keys are then looked up again, in order, to
// tell how it came about. The subject must hold the name or identifier the row looks up by, which
// Explain makes sure of before the call.
Explanation ExplainExport(const Subject& subject, const kelo::device_table::DeviceTable* table,
                          const ExportRow& row, const LatencyQuestion* latency) {
    Explanation explanation{AskExport(subject, row, latency), {}, {}, {}};
    const bool byName = row.lookup == Lookup::ByName;
    const std::string& device = *(byName ? subject.name : subject.pnpid);
    const std::optional<kelo::device_table::Device>& known =
        byName ? subject.named : subject.device;
    std::map<std::string_view, std::optional<std::string>> found;  // the values read so far
    // The export's one store instance and buffer, as the library makes them.
    kelo::StoreSession session;
    std::string writable = device;
    for (const KeyRead& read : row.keys) {
        KeyLookup lookup{std::string(read.key), row.lookup, true, std::nullopt, {}, 0};
        // Located before the condition is tested, so a key that is not asked still gets its
        // section and line.
        const Place place = Locate(table, known, read.key);
        lookup.section = place.section;
        lookup.line = place.line;
        if (!explanation.rule.empty()) explanation.rule += "; then ";
        if (read.readOnlyWhen) {
            // The condition's key must stand earlier in the row, or it counts as not found. With
            // DeviceType UVC, IsNoCrossbarDevice finds no General there, so NoCrossbar is listed
            // with asked false.
            const std::optional<std::string>& condition = found[read.readOnlyWhen->key];
            if (!condition || !kelo::Contains(*condition, read.readOnlyWhen->word)) {
                lookup.asked = false;
                explanation.rule += std::string(read.key) + " is not asked";
                explanation.keys.push_back(std::move(lookup));
                continue;
            }
        }
        lookup.value = AskStore(session, row.lookup, writable, read.key);
        found[read.key] = lookup.value;
        explanation.rule += KeyRule(read, lookup.value, latency);
        explanation.keys.push_back(std::move(lookup));
    }
    // The answer's type alone does not tell a media time from other numbers, so the row decides:
    // the latency family, or a single key in milliseconds. An answer of 400000 becomes 40.0.
    const bool mediaTime = row.family == Family::Latency ||
                           (row.keys.size() == 1 && row.keys[0].shape == Shape::Milliseconds);
    if (const auto* number = std::get_if<std::int64_t>(&explanation.answer.value);
        number != nullptr && mediaTime) {
        explanation.milliseconds = static_cast<double>(*number) / 10000.0;
    }
    return explanation;
}

}  // namespace

// Explanations follow the order of Exports, with the latency export repeated once per question;
// with no questions it gives none.
std::vector<Explanation> Explain(const Subject& subject,
                                 const kelo::device_table::DeviceTable* table,
                                 const std::vector<LatencyQuestion>& latency) {
    std::vector<Explanation> explanations;
    for (const ExportRow& row : Exports()) {
        if (!(row.lookup == Lookup::ByName ? subject.name : subject.pnpid)) continue;
        if (std::holds_alternative<LatencyExport>(row.function)) {
            for (const LatencyQuestion& question : latency)
                explanations.push_back(ExplainExport(subject, table, row, &question));
        } else {
            explanations.push_back(ExplainExport(subject, table, row, nullptr));
        }
    }
    return explanations;
}

}  // namespace kelo::query

// SPDX-License-Identifier: MIT
#include "explain/explain.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <map>

#include "device_table/device_index.h"
#include "shared/finding.h"
#include "store_abi/store_binding.h"
#include "text/ascii.h"
#include "text/number_reading.h"
#include "text/split.h"

namespace kelo_query {
namespace {

// What every lookup of the library is given: a zeroed buffer of 256 bytes.
constexpr int kValueBufferSize = 256;

// One lookup on a fresh store instance, made as the library makes it.
std::optional<std::string> AskStore(Lookup lookup, const std::string& device,
                                    std::string_view key) {
    auto instance = kelo::store::MakeStoreInstance();
    std::array<char, kValueBufferSize> buffer{};
    // The lookup is handed a pointer into this copy, so whatever it may write there cannot reach
    // the caller's string.
    std::string writable = device;
    const std::string keyText(key);
    const auto storeLookup =
        lookup == Lookup::ByName ? kelo::store::Lookup::ByName : kelo::store::Lookup::ByPnpid;
    if (!kelo::store::LookUp(instance, storeLookup, writable.data(), keyText.c_str(), buffer.data(),
                             kValueBufferSize))
        return std::nullopt;
    // A store that fills the buffer without a NUL is read no further than the buffer.
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

struct Place {
    std::optional<std::string> section;
    int line = 0;
};

// Where the table holds `key` for `device`: the section the store takes (the first of
// its name) and the key's first entry in it, whose value the store returns.
Place Locate(const device_table::DeviceTable* table,
             const std::optional<device_table::Device>& device, std::string_view key) {
    if (table == nullptr || !device) return {};
    const std::string name = device_table::NormalisePnpid(device->Section());
    for (const device_table::Section& section : table->sections) {
        if (device_table::NormalisePnpid(section.name) != name) continue;
        for (const device_table::Entry& entry : section.entries) {
            if (entry.key == key) return {section.name, entry.line};
        }
        // The search ends with the first section of that name even if it lacks the key: an entry
        // in a later section of the same name is not reported.
        return {section.name, 0};
    }
    return {};
}

std::string Hex(std::int32_t number) {
    char text[16];
    // Going through uint32_t keeps a negative number at 32 bits where long has 64: -1 shows as
    // 0xFFFFFFFF. That is 10 characters, the longest result, so 16 hold it and its NUL.
    std::snprintf(text, sizeof text, "0x%lX",
                  static_cast<unsigned long>(static_cast<std::uint32_t>(number)));
    return text;
}

// Says what number the digits gave and what was left over. In base Decimal, digits "12" and rest
// "ms" give "decimal reading: 12" and a note that the rest is ignored.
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

// Tests the words in order and lists each result up to the first hit. For the value "xb", the
// tests Equals "a", Contains "b", Contains "x" give a no, then a yes, and the third is left out.
// An empty list asks only whether the key is present.
std::string WordRule(std::string_view value, const std::vector<Word>& words) {
    if (words.empty()) return "present: yes";
    std::string rule;
    for (const Word& word : words) {
        bool hit = false;
        std::string test;
        switch (word.test) {
            case WordTest::Equals:
                hit = value == word.word;
                test = "equals";
                break;
            case WordTest::Contains:
                hit = value.find(word.word) != std::string_view::npos;
                test = "contains";
                break;
            case WordTest::ContainsUpperCased:
                // Only the value is upper-cased, so a word with a lower-case ASCII letter in it
                // cannot match here.
                hit = kelo::UpperAscii(value).find(word.word) != std::string::npos;
                test = "upper-cased, contains";
                break;
        }
        if (!rule.empty()) rule += "; ";
        rule += test + " " + Quoted(word.word) + ": " + (hit ? "yes" : "no");
        if (hit) break;  // the first word found decides
    }
    return rule;
}

// Whether `candidate` ("1920x1080>50") is at least `request` in width and in height;
// each must hold exactly one "x".
bool Covers(std::string_view request, std::string_view candidate) {
    const auto wanted = kelo::SplitView(request, "x");
    const auto listed = kelo::SplitView(candidate, "x");
    if (wanted.size() != 2 || listed.size() != 2) return false;
    // The candidate's height still has its latency attached, as in "1080>50"; the decimal reading
    // takes the leading digits and ignores the rest, so 1080 is compared.
    return kelo::ReadDecimal(wanted[0]) <= kelo::ReadDecimal(listed[0]) &&
           kelo::ReadDecimal(wanted[1]) <= kelo::ReadDecimal(listed[1]);
}

std::optional<std::string_view> FormatWord(LATENCY_FORMAT format) {
    for (const LatencyFormat& known : LatencyFormats()) {
        if (known.format == format) return known.word;
    }
    return std::nullopt;
}

// The entry and field that answered, or why none did.
std::string LatencyRule(std::string_view value, const LatencyQuestion& question) {
    const std::optional<std::string_view> word = FormatWord(question.value);
    if (!word) return "format " + question.format + " has no format word, so 0";
    const std::string resolution = Quoted(question.resolution);
    bool served = false;
    // Entries are parted by ";", their fields by "_", and a field's latency follows ">". For a
    // format word W and 1920x1080, "W_1280x720>30_1920x1080>50" passes over the first size, as
    // 1280 is less than 1920, and answers 50 ms from the second.
    const auto entries = kelo::SplitView(value, ";");
    for (std::size_t entry = 0; entry < entries.size(); ++entry) {
        const auto fields = kelo::SplitView(entries[entry], "_");
        if (fields.front().find(*word) == std::string_view::npos) continue;
        // Remembered so that the two zero results can be told apart: no entry for the format, or
        // entries without a field that fits.
        served = true;
        for (std::size_t field = 1; field < fields.size(); ++field) {
            // Order decides, not the closest fit: a larger size with a latency, listed earlier,
            // wins over an exact one after it.
            if (!Covers(question.resolution, fields[field])) continue;
            const auto parts = kelo::SplitView(fields[field], ">");
            if (parts.size() < 2) continue;  // no latency: passed over
            return "entry " + std::to_string(entry + 1) + " " + Quoted(entries[entry]) +
                   " serves " + std::string(*word) + "; its field " + Quoted(fields[field]) +
                   " is the first to cover " + resolution + ": " +
                   std::to_string(kelo::ReadDecimal(parts[1])) + " ms, times 10000";
        }
    }
    if (!served) return "no entry serves " + std::string(*word) + ", so 0";
    return "no field for " + std::string(*word) + " covers " + resolution + " with a latency, so 0";
}

std::string KeyRule(const KeyRead& read, const std::optional<std::string>& value,
                    const LatencyQuestion* latency) {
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

Explanation ExplainExport(const Subject& subject, const device_table::DeviceTable* table,
                          const ExportRow& row, const LatencyQuestion* latency) {
    // The answer comes from AskExport; the lookups below are made separately to build the rule and
    // the keys, and do not alter it.
    Explanation explanation{AskExport(subject, row, latency), {}, {}, {}};
    const bool byName = row.lookup == Lookup::ByName;
    // Dereferenced without a check: Explain passes only rows whose lookup has its name or
    // identifier set.
    const std::string& device = *(byName ? subject.name : subject.pnpid);
    const std::optional<device_table::Device>& known = byName ? subject.named : subject.device;
    std::map<std::string_view, std::optional<std::string>> found;  // the values read so far
    for (const KeyRead& read : row.keys) {
        KeyLookup lookup{std::string(read.key), row.lookup, true, std::nullopt, {}, 0};
        const Place place = Locate(table, known, read.key);
        lookup.section = place.section;
        lookup.line = place.line;
        if (!explanation.rule.empty()) explanation.rule += "; then ";
        if (read.readOnlyWhen) {
            // The condition's key has to stand earlier in row.keys. For a key not read yet, or one
            // skipped, operator[] adds an empty value, and the condition counts as not met.
            const std::optional<std::string>& condition = found[read.readOnlyWhen->key];
            if (!condition || condition->find(read.readOnlyWhen->word) == std::string::npos) {
                lookup.asked = false;
                explanation.rule += std::string(read.key) + " is not asked";
                explanation.keys.push_back(std::move(lookup));
                continue;
            }
        }
        lookup.value = AskStore(row.lookup, device, read.key);
        // Stored before `lookup` is moved into the list, so that a later key's condition can still
        // look at the value.
        found[read.key] = lookup.value;
        explanation.rule += KeyRule(read, lookup.value, latency);
        explanation.keys.push_back(std::move(lookup));
    }
    // Other answers get no milliseconds. An answer of 500000 becomes 50, undoing the "times 10000"
    // of the rules.
    const bool mediaTime = row.family == Family::Latency ||
                           (row.keys.size() == 1 && row.keys[0].shape == Shape::Milliseconds);
    if (const auto* number = std::get_if<std::int64_t>(&explanation.answer.value);
        number != nullptr && mediaTime) {
        explanation.milliseconds = static_cast<double>(*number) / 10000.0;
    }
    return explanation;
}

}  // namespace

// Goes through the export rows in their order, one explanation a row, but one per question for a
// latency row, so an empty `latency` leaves those rows out. A row whose lookup lacks its name or
// identifier is skipped, which ExplainExport relies on.
std::vector<Explanation> Explain(const Subject& subject, const device_table::DeviceTable* table,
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

}  // namespace kelo_query

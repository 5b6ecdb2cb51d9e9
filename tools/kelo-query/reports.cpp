// SPDX-License-Identifier: MIT
#include "reports.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iomanip>

#include "shown_text.h"

namespace kelo_query {
namespace {

using Json = nlohmann::ordered_json;

// Latency answers share one export name, so the format and resolution tell them apart, as in
// GetDeviceLatency(FORMAT, 1280x720). PrintAnswerLines measures and prints through this same
// function, which keeps its columns straight.
std::string Label(const Answer& answer) {
    if (answer.latency) {
        return answer.exportName + "(" + answer.latency->format + ", " +
               answer.latency->resolution + ")";
    }
    if (answer.exportName == "KELO_AutoDetection") return answer.exportName + "(no filters)";
    return answer.exportName;
}

// %lX takes an unsigned long, hence the cast. The longest result, 0xFFFFFFFF, is ten characters
// and a NUL, so 16 bytes hold every value; 225281 gives 0x37001, without leading zeros.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
    return text;
}

// std::visit picks the overload by the type the variant holds. A new alternative needs an overload
// of its own here and in JsonValue, or a conversion to bool or a number could take it.
std::string Shown(const Answer& answer) {
    struct {
        std::string operator()(NoValue) const { return "no value"; }
        std::string operator()(const std::string& text) const { return Quoted(text); }
        std::string operator()(bool flag) const { return flag ? "yes" : "no"; }
        std::string operator()(std::int64_t number) const { return std::to_string(number); }
        std::string operator()(Hexadecimal bits) const { return Hex(bits.value); }
    } show;
    // Tested before the value: an answer that was not asked must not read as "no value", which
    // tells of an export that was asked.
    if (!answer.asked) return "not asked: no device name";
    // An unknown default prints no mark, the same as a known "not default"; PrintHeading tells the
    // reader when defaults are not known.
    return std::visit(show, answer.value) + (answer.isDefault.value_or(false) ? " (default)" : "");
}

// Bits go out as a plain JSON number, so what the text shows as 0x10 is 16 here. Text is passed on
// as raw bytes, which PrintJson makes valid when it writes.
Json JsonValue(const AnswerValue& value) {
    struct {
        Json operator()(NoValue) const { return nullptr; }
        Json operator()(const std::string& text) const { return text; }
        Json operator()(bool flag) const { return flag; }
        Json operator()(std::int64_t number) const { return number; }
        Json operator()(Hexadecimal bits) const { return bits.value; }
    } toJson;
    return std::visit(toJson, value);
}

// Both branches are made Json because the conditional operator needs one common type.
Json Optional(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// Sets `field` to `text`, or null. JSON strings are UTF-8: a table's bytes that are not
// print as U+FFFD, so `field` + "Hex" then gives them all, in hexadecimal.
void PutText(Json& object, const std::string& field, const std::optional<std::string>& text) {
    // The field is set even without text, so a reader finds the key and a null. The second,
    // hexadecimal field appears only for text that is not UTF-8: "Caf" and the byte E9 give both
    // fields, plain "Caf" only the first.
    object[field] = Optional(text);
    if (text && !IsUtf8(*text)) object[field + "Hex"] = HexBytes(*text);
}

// "Text", "Numbers", ...; latency says its unit.
std::string Heading(Family family) {
    std::string heading(FamilyName(family));
    // The arithmetic holds only for a lower-case ASCII first letter: 't' is 116, less 97 plus 65
    // is 84, 'T'. Family names must therefore start with one.
    if (!heading.empty()) heading[0] = static_cast<char>(heading[0] - 'a' + 'A');
    return family == Family::Latency ? heading + ", in 100 ns units" : heading;
}

// The answers under a heading per family, one aligned line each.
void PrintAnswerLines(std::ostream& out, const std::vector<Answer>& answers) {
    // The width is taken over all answers before any is printed, so the values line up across the
    // families and not only within one.
    std::size_t width = 0;
    for (const Answer& answer : answers) width = std::max(width, Label(answer).size());
    // Empty at first, and an empty optional equals no family, so the first answer also gets a
    // heading.
    std::optional<Family> family;
    for (const Answer& answer : answers) {
        // A heading is printed at each change of family. The answers must come grouped: a family
        // that returns later would get its heading a second time.
        if (answer.family != family) {
            family = answer.family;
            out << "\n" << Heading(answer.family) << "\n";
        }
        // std::setw holds for the next output only and is set for each label, while std::left
        // stays set on the stream. The 2 is the gap after the longest label.
        out << "  " << std::left << std::setw(static_cast<int>(width + 2)) << Label(answer)
            << Shown(answer) << "\n";
    }
}

// Shared by the answers and the explanations, so both open alike. The identifier as given is shown
// only beside the device it was rewritten to.
void PrintHeading(std::ostream& out, const AnswerReport& report) {
    if (report.device) {
        out << "Device   " << Quoted(*report.device);
        if (report.given) out << ", given as " << Quoted(*report.given);
        out << "\n";
    }
    if (report.name) {
        out << "Name     " << Quoted(*report.name) << ", for the by-name queries\n";
    } else {
        out << "Name     none: the by-name queries are not asked (give --by-name NAME)\n";
    }
    if (report.table) {
        out << "Table    " << Printable(*report.table);
        // A section is shown only with a known table, since it names a place in that table.
        if (report.section) out << ", section " << Bracketed(*report.section);
        out << "\n";
    } else {
        out << "Table    not known: the loaded store library is not the stand-in; defaults are "
               "not marked\n";
    }
}

void PrintAnswersText(std::ostream& out, const AnswerReport& report) {
    PrintHeading(out, report);
    PrintAnswerLines(out, report.answers);
}

// Each export asked, by name; latency by format and resolution.
Json AnswersJson(const std::vector<Answer>& asked) {
    // Starts as an object and not as null, so a report with nothing asked still prints {}.
    Json answers = Json::object();
    for (const Answer& answer : asked) {
        // A by-name export without a name leaves no key at all, whereas an export that was asked
        // and gave nothing has a null value.
        if (!answer.asked) continue;
        // operator[] adds a null member for a new name, so a null entry marks the first answer of
        // that export. ordered_json keeps its members in a vector, and a later insertion may move
        // them: the reference is good only within this pass.
        Json& entry = answers[answer.exportName];
        if (entry.is_null()) {
            entry["family"] = FamilyName(answer.family);
            // Latency starts with an empty object that each of its answers then fills; the other
            // exports get their value at once.
            entry["value"] = answer.latency ? Json::object() : JsonValue(answer.value);
            // Text is written again through PutText for the sake of the hexadecimal field beside
            // it; the value itself stays the same.
            if (const auto* text = std::get_if<std::string>(&answer.value))
                PutText(entry, "value", *text);
            entry["default"] = answer.isDefault ? Json(*answer.isDefault) : Json(nullptr);
        }
        // Runs for the first latency answer and for the later ones. The two inner lookups create
        // the format and resolution levels as needed, so two sizes of one format share an object;
        // the same question asked twice keeps the last value.
        if (answer.latency) {
            entry["value"][answer.latency->format][answer.latency->resolution] =
                JsonValue(answer.value);
        }
    }
    return answers;
}

// Values are bytes, not always UTF-8: what is not becomes U+FFFD, and PutText gives
// its bytes beside it.
void PrintJson(std::ostream& out, const Json& document) {
    // Indents by 2 and leaves valid UTF-8 unescaped. The replace handler matters: the default one
    // throws on bytes that are not UTF-8, and a table may hold such bytes.
    out << document.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

// The heading's fields, then `field`.
Json Document(const AnswerReport& report, const char* field, Json value) {
    // Members print in the order they are added here, because Json is the ordered kind. The four
    // heading fields are present even when null; the identifier as given appears only in the text
    // heading.
    Json document = Json::object();
    PutText(document, "device", report.device);
    PutText(document, "name", report.name);
    PutText(document, "table", report.table);
    PutText(document, "section", report.section);
    document[field] = std::move(value);
    return document;
}

void PrintAnswersJson(std::ostream& out, const AnswerReport& report) {
    PrintJson(out, Document(report, "answers", AnswersJson(report.answers)));
}

std::string_view LookupName(Lookup lookup) {
    return lookup == Lookup::ByName ? "GetValueByName" : "GetValueByPnpid";
}

// Three outcomes are kept apart: a key that was not asked, one asked but not found, and one found,
// with its value and, where known, its place in the table.
std::string ShownLookup(const KeyLookup& key) {
    std::string shown = std::string(LookupName(key.lookup)) + " " + Quoted(key.key);
    if (!key.asked) return shown + ": not asked";
    // The section is named here too when it is known, so the reader sees where the key was looked
    // for.
    if (!key.value)
        return shown + ": not found" + (key.section ? " in " + Bracketed(*key.section) : "");
    shown += " = " + Quoted(*key.value);
    // Line numbers count only above 0; a 0 means the place is not known, and the value then stands
    // alone. ExplanationJson writes null for the same case.
    if (key.section && key.line > 0)
        shown += "  " + Bracketed(*key.section) + " line " + std::to_string(key.line);
    return shown;
}

std::string ShownMilliseconds(double milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g ms", milliseconds);
    return text;
}

void PrintExplanationsText(std::ostream& out, const AnswerReport& report,
                           const std::vector<Explanation>& explanations) {
    PrintHeading(out, report);
    // Each block has the answer's line, then the lookups in the order given, then the rule. The
    // answers come from the explanations, not from the report, which supplies the heading alone.
    for (const Explanation& explanation : explanations) {
        out << "\n" << Label(explanation.answer) << "  " << Shown(explanation.answer);
        if (explanation.milliseconds) out << ", " << ShownMilliseconds(*explanation.milliseconds);
        out << "\n";
        for (const KeyLookup& key : explanation.keys) out << "  " << ShownLookup(key) << "\n";
        out << "  rule: " << explanation.rule << "\n";
    }
}

Json ExplanationJson(const Explanation& explanation) {
    const Answer& answer = explanation.answer;
    // Made an array at once, so an explanation without keys prints [] and not null.
    Json keys = Json::array();
    for (const KeyLookup& key : explanation.keys) {
        // emplace_back returns the new element. The reference must not outlive this pass, because
        // the next emplace_back may move the array's elements.
        Json& shown = keys.emplace_back(Json::object());
        shown["key"] = key.key;
        shown["lookup"] = LookupName(key.lookup);
        shown["asked"] = key.asked;
        PutText(shown, "value", key.value);
        PutText(shown, "section", key.section);
        shown["line"] = key.line > 0 ? Json(key.line) : Json(nullptr);
    }
    // Stays null for exports other than latency, so the field is present in every explanation.
    Json latency = nullptr;
    if (answer.latency) {
        // A braced list whose items are all pairs led by a string becomes a JSON object; the
        // returned list below relies on the same rule.
        latency = {{"format", answer.latency->format}, {"resolution", answer.latency->resolution}};
    }
    return {{"export", answer.exportName},
            {"latency", latency},
            {"value", JsonValue(answer.value)},
            {"default", answer.isDefault ? Json(*answer.isDefault) : Json(nullptr)},
            {"milliseconds",
             explanation.milliseconds ? Json(*explanation.milliseconds) : Json(nullptr)},
            {"keys", keys},
            {"rule", explanation.rule}};
}

// The first value of `key` in `section`, as the store takes it.
std::optional<std::string> FirstValue(const device_table::Section& section, std::string_view key) {
    // The first of duplicate keys wins, and keys are compared byte for byte, case included. An
    // entry with an empty value counts as found; only a missing key gives nullopt.
    for (const device_table::Entry& entry : section.entries) {
        if (entry.key == key) return entry.value;
    }
    return std::nullopt;
}

std::string ShownDetection(const Detection& detection) {
    // With a bind error the filter never ran, so the result, caps and crossbar are not shown. The
    // cast prints a negative code as its 32-bit pattern: -1 becomes 0xFFFFFFFF.
    if (detection.bindError) {
        return "not run: the filter could not be made (" +
               Hex(static_cast<std::uint32_t>(*detection.bindError)) + ")";
    }
    return std::to_string(detection.result) + ", caps " + Hex(detection.caps) +
           (detection.crossbar ? ", with its crossbar" : "");
}

// Three shapes: null where no detection ran, an object with only "error" where the filter could
// not be made, or the result. The error is hexadecimal text, while caps is a plain number.
Json DetectionJson(const std::optional<Detection>& detection) {
    if (!detection) return nullptr;
    if (detection->bindError) {
        return {{"error", Hex(static_cast<std::uint32_t>(*detection->bindError))}};
    }
    return {{"result", detection->result},
            {"caps", detection->caps},
            {"crossbar", detection->crossbar}};
}

// Rows of text cells, each column as wide as its widest cell; the last is not padded.
void PrintColumns(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        // Grows to the longest row seen so far, and new columns start at width 0, so rows may
        // differ in length.
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    for (const auto& row : rows) {
        // Written as column + 1 < size because size - 1 would wrap round to a huge number for an
        // empty row. Leaving out the last cell avoids trailing blanks.
        for (std::size_t column = 0; column + 1 < row.size(); ++column)
            out << std::left << std::setw(static_cast<int>(widths[column] + 2)) << row[column];
        if (!row.empty()) out << row.back();
        out << "\n";
    }
}

std::string ShownId(const CaptureDevice& device) {
    return device.id ? Printable(*device.id) : std::string("(no device path)");
}

void PrintDevicesText(std::ostream& out, const DevicesReport& report) {
    // Only the text says this in words; PrintDevicesJson prints an empty array for the same
    // report.
    if (report.devices.empty()) {
        out << "No capture device is connected.\n";
        return;
    }
    if (report.table) {
        out << "Table    " << Printable(*report.table) << "\n\n";
    } else {
        out << "Table    not known: the loaded store library is not the stand-in; sections are "
               "not matched\n\n";
    }
    // The Detection column exists only if at least one device has a result. The header and every
    // row must follow this one flag, or the columns would not match.
    const bool detected =
        std::any_of(report.devices.begin(), report.devices.end(),
                    [](const DeviceReport& row) { return row.device.detection.has_value(); });
    std::vector<std::vector<std::string>> rows = {{"Identifier", "Name", "Kind", "Section"}};
    if (detected) rows.front().push_back("Detection");
    for (const DeviceReport& row : report.devices) {
        std::string section = row.section ? Bracketed(*row.section) : "not in table";
        // Overrides the line above: without a known table a missing section proves nothing, so
        // "not in table" would be a false claim.
        if (!report.table) section = "table not known";
        rows.push_back({ShownId(row.device), Quoted(row.device.name),
                        std::string(KindName(row.device.kind)), section});
        if (detected) {
            // Reached when another device was detected but perhaps not this one, so the cell is
            // filled either way.
            rows.back().push_back(row.device.detection ? ShownDetection(*row.device.detection)
                                                       : std::string("not run"));
        }
    }
    PrintColumns(out, rows);
    // The flag governs the text alone; the JSON holds the answers of each device whatever it says.
    if (!report.showAnswers) return;
    for (const DeviceReport& row : report.devices) {
        out << "\n" << ShownId(row.device) << "  " << Quoted(row.device.name) << "\n";
        PrintAnswerLines(out, row.answers);
    }
}

void PrintDevicesJson(std::ostream& out, const DevicesReport& report) {
    Json devices = Json::array();
    for (const DeviceReport& row : report.devices) {
        // Valid until the next emplace_back, which may move the elements; the device is therefore
        // filled completely within this pass.
        Json& device = devices.emplace_back(Json::object());
        PutText(device, "id", row.device.id);
        PutText(device, "name", row.device.name);
        device["kind"] = KindName(row.device.kind);
        PutText(device, "section", row.section);
        device["detection"] = DetectionJson(row.device.detection);
        device["answers"] = AnswersJson(row.answers);
    }
    PrintJson(out, devices);
}

}  // namespace

void PrintAnswers(std::ostream& out, const AnswerReport& report, Format format) {
    if (format == Format::Json) return PrintAnswersJson(out, report);
    PrintAnswersText(out, report);
}

void PrintExplanations(std::ostream& out, const AnswerReport& report,
                       const std::vector<Explanation>& explanations, Format format) {
    if (format == Format::Text) return PrintExplanationsText(out, report, explanations);
    // An array even with no explanations. Document then puts it after the same heading fields that
    // the answers have.
    Json list = Json::array();
    for (const Explanation& explanation : explanations)
        list.push_back(ExplanationJson(explanation));
    PrintJson(out, Document(report, "explanations", list));
}

void PrintDevices(std::ostream& out, const DevicesReport& report, Format format) {
    if (format == Format::Json) return PrintDevicesJson(out, report);
    PrintDevicesText(out, report);
}

void PrintDeviceList(std::ostream& out, const std::string& path,
                     const device_table::DeviceTable& table, Format format) {
    if (format == Format::Json) {
        Json devices = Json::array();
        for (const device_table::Section& section : table.sections) {
            Json& device = devices.emplace_back(Json::object());
            PutText(device, "section", section.name);
            device["line"] = section.line;
            // A section without the key gives null here and "(none)" in the text.
            PutText(device, "friendlyName", FirstValue(section, "FriendlyName"));
            PutText(device, "deviceType", FirstValue(section, "DeviceType"));
        }
        Json document = Json::object();
        PutText(document, "table", path);
        document["devices"] = devices;
        PrintJson(out, document);
        return;
    }
    std::vector<std::array<std::string, 3>> rows = {{"Section", "FriendlyName", "DeviceType"}};
    for (const device_table::Section& section : table.sections) {
        // The marker for a missing key is not quoted, so it cannot be confused with a value that
        // reads (none), which is printed in quotes.
        const auto shown = [&](std::string_view key) {
            const std::optional<std::string> value = FirstValue(section, key);
            return value ? Quoted(*value) : std::string("(none)");
        };
        rows.push_back({Bracketed(section.name), shown("FriendlyName"), shown("DeviceType")});
    }
    // Two widths for three columns: the last is not padded. The braces set both to 0 before the
    // maximum is taken, and the header row is measured with the others.
    std::array<std::size_t, 2> widths{};
    for (const auto& row : rows) {
        for (std::size_t column = 0; column < widths.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    for (const auto& row : rows) {
        out << std::left << std::setw(static_cast<int>(widths[0] + 2)) << row[0]
            << std::setw(static_cast<int>(widths[1] + 2)) << row[1] << row[2] << "\n";
    }
}

void PrintProblems(std::ostream& out, const std::vector<CheckedTable>& tables, Format format) {
    if (format == Format::Json) {
        // The findings of all tables go into one flat array, so each repeats its file name; with
        // no problems the output is [].
        Json findings = Json::array();
        for (const CheckedTable& table : tables) {
            for (const Problem& problem : table.problems) {
                Json& finding = findings.emplace_back(Json::object());
                PutText(finding, "file", table.file);
                finding["line"] = problem.line;
                finding["severity"] = SeverityName(problem.severity);
                finding["message"] = problem.message;
                PutText(finding, "key", problem.key);
            }
        }
        PrintJson(out, findings);
        return;
    }
    // A table without problems prints nothing here; CheckSummary still counts its file.
    for (const CheckedTable& table : tables) {
        for (const Problem& problem : table.problems) {
            out << Printable(table.file) << ":" << problem.line << ": "
                << SeverityName(problem.severity) << ": " << problem.message << "\n";
        }
    }
}

std::string CheckSummary(const std::vector<CheckedTable>& tables) {
    std::size_t errors = 0;
    std::size_t warnings = 0;
    for (const CheckedTable& table : tables) {
        // The conditional yields the counter itself, not a copy, so the increment reaches it. Any
        // severity other than Error counts as a warning.
        for (const Problem& problem : table.problems)
            ++(problem.severity == Severity::Error ? errors : warnings);
    }
    // Only a count of exactly 1 is singular: "0 errors", "1 error", "2 errors".
    const auto counted = [](std::size_t count, const std::string& what) {
        return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
    };
    return counted(errors, "error") + ", " + counted(warnings, "warning") + " in " +
           counted(tables.size(), "file");
}

}  // namespace kelo_query

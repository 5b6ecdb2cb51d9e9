// SPDX-License-Identifier: MIT
#include "shared/answer_output.h"

#include <algorithm>
#include <iomanip>
#include <optional>

#include "shared/finding.h"
#include "shared/shown_text.h"

namespace kelo::query {
namespace {

// "Text", "Numbers", ...; latency says its unit.
std::string Heading(Family family) {
    // Upper-cases the first letter by ASCII arithmetic, so a family name must start with a to z;
    // an empty one is left alone.
    std::string heading(FamilyName(family));
    if (!heading.empty()) heading[0] = static_cast<char>(heading[0] - 'a' + 'A');
    return family == Family::Latency ? heading + ", in 100 ns units" : heading;
}

}  // namespace

std::string Label(const Answer& answer) {
    if (answer.latency) {
        return answer.exportName + "(" + answer.latency->format + ", " +
               answer.latency->resolution + ")";
    }
    // Only the text label carries this suffix: AnswersJson keys the same answer by its bare
    // exportName.
    if (answer.exportName == "KELO_AutoDetection") return answer.exportName + "(no filters)";
    return answer.exportName;
}

std::string Shown(const Answer& answer) {
    struct {
        std::string operator()(NoValue) const { return "no value"; }
        std::string operator()(const std::string& text) const { return Quoted(text); }
        std::string operator()(bool flag) const { return flag ? "yes" : "no"; }
        std::string operator()(std::int64_t number) const { return std::to_string(number); }
        std::string operator()(Hexadecimal bits) const { return Hex(bits.value); }
    } show;
    // Tested before the visit, so the value of an answer that was not asked is never shown.
    if (!answer.asked) return "not asked: no device name";
    // An unset isDefault prints no mark, just like false; only the JSON tells them apart, as null
    // and false.
    return std::visit(show, answer.value) + (answer.isDefault.value_or(false) ? " (default)" : "");
}

Json JsonValue(const AnswerValue& value) {
    struct {
        Json operator()(NoValue) const { return nullptr; }
        Json operator()(const std::string& text) const { return text; }
        Json operator()(bool flag) const { return flag; }
        Json operator()(std::int64_t number) const { return number; }
        // JSON has no hexadecimal numbers, so what the text shows as 0x37001 is the plain number
        // 225281 here.
        Json operator()(Hexadecimal bits) const { return bits.value; }
    } toJson;
    return std::visit(toJson, value);
}

void PrintAnswerLines(std::ostream& out, const std::vector<Answer>& answers) {
    std::size_t width = 0;
    // Measured over the answers of all families, so the values line up in one column under every
    // heading; the longest label still gets two spaces after it.
    for (const Answer& answer : answers) width = std::max(width, Label(answer).size());
    std::optional<Family> family;
    for (const Answer& answer : answers) {
        // `family` starts empty, so the first answer always prints a heading. Later ones print it
        // only on a change, so answers of one family must stand together or its heading is
        // repeated.
        if (answer.family != family) {
            family = answer.family;
            out << "\n" << Heading(answer.family) << "\n";
        }
        out << "  " << std::left << std::setw(static_cast<int>(width + 2)) << Label(answer)
            << Shown(answer) << "\n";
    }
}

Json AnswersJson(const std::vector<Answer>& asked) {
    Json answers = Json::object();
    for (const Answer& answer : asked) {
        if (!answer.asked) continue;
        Json& entry = answers[answer.exportName];
        // operator[] adds a null entry for a new name, so null means the first answer of this
        // export. Latency's further answers share that entry and only add to its "value"; its
        // "default" stays the first answer's.
        if (entry.is_null()) {
            entry["family"] = FamilyName(answer.family);
            entry["value"] = answer.latency ? Json::object() : JsonValue(answer.value);
            if (const auto* text = std::get_if<std::string>(&answer.value))
                PutText(entry, "value", *text);
            entry["default"] = answer.isDefault ? Json(*answer.isDefault) : Json(nullptr);
        }
        if (answer.latency) {
            // Fills the object made above, one member for each format and, inside it, each
            // resolution.
            entry["value"][answer.latency->format][answer.latency->resolution] =
                JsonValue(answer.value);
        }
    }
    return answers;
}

}  // namespace kelo::query

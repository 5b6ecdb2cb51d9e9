// SPDX-License-Identifier: MIT
#include "explain/explanations_report.h"

#include <cstdio>

#include "shared/answer_output.h"
#include "shared/finding.h"
#include "shared/shown_text.h"

namespace kelo::query {
namespace {

// Prints explanations as text or as one JSON document, by the format asked. Both forms start from
// the same KeyLookup records: the text shortens each to a line, while the JSON keeps the fields
// apart and writes null for a missing line, latency question or milliseconds.
std::string_view LookupName(Lookup lookup) {
    return lookup == Lookup::ByName ? "GetValueByName" : "GetValueByPnpid";
}

// Works down from the least known: a key not asked, one not found, then one with its value. A key
// not found still names its section if there is one, so the reader sees where it is missing.
std::string ShownLookup(const KeyLookup& key) {
    std::string shown = std::string(LookupName(key.lookup)) + " " + Quoted(key.key);
    if (!key.asked) return shown + ": not asked";
    if (!key.value)
        return shown + ": not found" + (key.section ? " in " + Bracketed(*key.section) : "");
    shown += " = " + Quoted(*key.value);
    if (key.section && key.line > 0)
        shown += "  " + Bracketed(*key.section) + " line " + std::to_string(key.line);
    return shown;
}

std::string ShownMilliseconds(double milliseconds) {
    char text[32];
    // %g drops trailing zeros: 50.0 shows as "50 ms", 12.5 as "12.5 ms".
    std::snprintf(text, sizeof text, "%g ms", milliseconds);
    return text;
}

void PrintExplanationsText(std::ostream& out, const AnswerReport& report,
                           const std::vector<Explanation>& explanations) {
    PrintHeading(out, report);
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
    Json keys = Json::array();
    for (const KeyLookup& key : explanation.keys) {
        // A reference to the element inside `keys`, used only until the next one is added, as that
        // may move the elements.
        Json& shown = keys.emplace_back(Json::object());
        shown["key"] = key.key;
        shown["lookup"] = LookupName(key.lookup);
        shown["asked"] = key.asked;
        PutText(shown, "value", key.value);
        PutText(shown, "section", key.section);
        shown["line"] = key.line > 0 ? Json(key.line) : Json(nullptr);
    }
    Json latency = nullptr;
    if (answer.latency) {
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

}  // namespace

void PrintExplanations(std::ostream& out, const AnswerReport& report,
                       const std::vector<Explanation>& explanations, Format format) {
    if (format == Format::Text) return PrintExplanationsText(out, report, explanations);
    Json list = Json::array();
    for (const Explanation& explanation : explanations)
        list.push_back(ExplanationJson(explanation));
    PrintJson(out, ReportDocument(report, "explanations", list));
}

}  // namespace kelo::query

// SPDX-License-Identifier: MIT
#include "query/answers_report.h"

#include <cstdio>

#include "shared/answer_output.h"
#include "shared/finding.h"
#include "shared/shown_text.h"

namespace kelo_query {
namespace {

// Both text printers begin with this heading. A report without a device gets no Device line, but a
// missing name or table still gets a line saying what follows from that. The identifier as given
// shows only beside a device, and the section only beside a table.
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

// The heading's fields, then `field`.
Json Document(const AnswerReport& report, const char* field, Json value) {
    // The JSON counterpart of the heading: the same fields, except that the identifier as given is
    // left out. `field` becomes "answers" or "explanations".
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

// The views point at string literals, so they stay valid after the return.
std::string_view LookupName(Lookup lookup) {
    return lookup == Lookup::ByName ? "GetValueByName" : "GetValueByPnpid";
}

std::string ShownLookup(const KeyLookup& key) {
    std::string shown = std::string(LookupName(key.lookup)) + " " + Quoted(key.key);
    // Tested before the value: a key that was not asked has no value either, and would otherwise
    // be shown as not found.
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
    // %g drops trailing zeros: 35.0 prints as "35 ms" and 12.5 as "12.5 ms".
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
        // The reference points into `keys`, so it is used only until the next element is appended.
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
    // Every explanation has the same seven members; what does not apply is null, not left out.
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

void PrintAnswers(std::ostream& out, const AnswerReport& report, Format format) {
    // Json is singled out here, and Text in PrintExplanations.
    if (format == Format::Json) return PrintAnswersJson(out, report);
    PrintAnswersText(out, report);
}

void PrintExplanations(std::ostream& out, const AnswerReport& report,
                       const std::vector<Explanation>& explanations, Format format) {
    if (format == Format::Text) return PrintExplanationsText(out, report, explanations);
    // Starting from an array makes an empty list of explanations print as [] and not as null.
    Json list = Json::array();
    for (const Explanation& explanation : explanations)
        list.push_back(ExplanationJson(explanation));
    PrintJson(out, Document(report, "explanations", list));
}

}  // namespace kelo_query

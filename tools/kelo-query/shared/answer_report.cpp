// SPDX-License-Identifier: MIT
#include "shared/answer_report.h"

#include "shared/answer_output.h"
#include "shared/finding.h"
#include "shared/shown_text.h"

namespace kelo::query {

void PrintHeading(std::ostream& out, const AnswerReport& report) {
    // The device line appears only when there is a device, and `given` only as part of it. The
    // name and table lines are printed either way, saying what their absence means for the
    // answers.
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
        // The section is shown only beside a known table.
        if (report.section) out << ", section " << Bracketed(*report.section);
        out << "\n";
    } else {
        out << "Table    not known: the loaded store library is not the stand-in; defaults are "
               "not marked\n";
    }
}

// `given` is left out of the document, so JSON readers see only the identifier asked with. `field`
// must differ from the four names above, or `value` replaces that one.
Json ReportDocument(const AnswerReport& report, const char* field, Json value) {
    Json document = Json::object();
    PutText(document, "device", report.device);
    PutText(document, "name", report.name);
    PutText(document, "table", report.table);
    PutText(document, "section", report.section);
    document[field] = std::move(value);
    return document;
}

void PrintAnswers(std::ostream& out, const AnswerReport& report, Format format) {
    // The two formats differ in content too: an answer that was not asked has a line in the text
    // but no entry in the JSON.
    if (format == Format::Json) {
        PrintJson(out, ReportDocument(report, "answers", AnswersJson(report.answers)));
        return;
    }
    PrintHeading(out, report);
    PrintAnswerLines(out, report.answers);
}

}  // namespace kelo::query

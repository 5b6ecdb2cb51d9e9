// SPDX-License-Identifier: MIT
#include "query/answers_report.h"

#include "shared/answer_output.h"

namespace kelo::query {

// Writes the report either as a single JSON document or as a heading with the answer lines under
// it, never a mix of both.
void PrintAnswers(std::ostream& out, const AnswerReport& report, Format format) {
    if (format == Format::Json) {
        PrintJson(out, ReportDocument(report, "answers", AnswersJson(report.answers)));
        return;
    }
    PrintHeading(out, report);
    PrintAnswerLines(out, report.answers);
}

}  // namespace kelo::query

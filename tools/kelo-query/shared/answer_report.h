// SPDX-License-Identifier: MIT
// The heading that the query and explain print above their answers: the device, its
// name, the table and the section, as text and as the JSON document's fields; and the
// answers under it, as the query prints them and lsp's hover shows them.
#ifndef KELO_QUERY_SHARED_ANSWER_REPORT_H
#define KELO_QUERY_SHARED_ANSWER_REPORT_H

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "shared/device_answers.h"
#include "shared/output.h"

namespace kelo::query {

struct AnswerReport {
    std::optional<std::string> device;   // the PnP identifier asked with
    std::optional<std::string> given;    // the identifier as given, when the tool rewrote it
    std::optional<std::string> name;     // the name the by-name exports asked with
    std::optional<std::string> table;    // the table's path, when known
    std::optional<std::string> section;  // the table's section for the device
    std::vector<Answer> answers;
};

// The heading as text, one line for each of its fields.
void PrintHeading(std::ostream& out, const AnswerReport& report);

// The heading's fields, then `field`.
Json ReportDocument(const AnswerReport& report, const char* field, Json value);

// The heading, then the answers: as text, or as one JSON document with "answers".
void PrintAnswers(std::ostream& out, const AnswerReport& report, Format format);

}  // namespace kelo::query

#endif  // KELO_QUERY_SHARED_ANSWER_REPORT_H

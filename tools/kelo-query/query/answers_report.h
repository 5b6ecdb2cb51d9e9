// SPDX-License-Identifier: MIT
// What the query and explain print: the device, its name, the table and the section,
// then the answers, or each answer with the keys and rule behind it.
#ifndef KELO_QUERY_ANSWERS_REPORT_H
#define KELO_QUERY_ANSWERS_REPORT_H

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "query/explain.h"
#include "shared/device_answers.h"
#include "shared/output.h"

namespace kelo_query {

struct AnswerReport {
    std::optional<std::string> device;   // the PnP identifier asked with
    std::optional<std::string> given;    // the identifier as given, when the tool rewrote it
    std::optional<std::string> name;     // the name the by-name exports asked with
    std::optional<std::string> table;    // the table's path, when known
    std::optional<std::string> section;  // the table's section for the device
    std::vector<Answer> answers;
};

void PrintAnswers(std::ostream& out, const AnswerReport& report, Format format);

// The report's heading, then each answer with the keys behind it, their raw values
// (escaped), where the table holds them, the rule that made the answer, and latency
// and PTS correction in milliseconds too. `report`'s own answers are not printed.
void PrintExplanations(std::ostream& out, const AnswerReport& report,
                       const std::vector<Explanation>& explanations, Format format);

}  // namespace kelo_query

#endif  // KELO_QUERY_ANSWERS_REPORT_H

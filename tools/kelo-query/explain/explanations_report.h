// SPDX-License-Identifier: MIT
// What explain prints: the device, its name, the table and the section, then each
// answer with the keys and rule behind it.
#ifndef KELO_QUERY_EXPLAIN_EXPLANATIONS_REPORT_H
#define KELO_QUERY_EXPLAIN_EXPLANATIONS_REPORT_H

#include <ostream>
#include <vector>

#include "shared/answer_report.h"
#include "shared/explanation.h"
#include "shared/output.h"

namespace kelo::query {

// The report's heading, then each answer with the keys behind it, their raw values
// (escaped), where the table holds them, the rule that made the answer, and latency
// and PTS correction in milliseconds too. `report`'s own answers are not printed.
void PrintExplanations(std::ostream& out, const AnswerReport& report,
                       const std::vector<Explanation>& explanations, Format format);

}  // namespace kelo::query

#endif  // KELO_QUERY_EXPLAIN_EXPLANATIONS_REPORT_H

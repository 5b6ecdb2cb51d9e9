// SPDX-License-Identifier: MIT
// What the query prints: the device, its name, the table and the section, then the
// answers.
#ifndef KELO_QUERY_ANSWERS_REPORT_H
#define KELO_QUERY_ANSWERS_REPORT_H

#include <ostream>

#include "shared/answer_report.h"
#include "shared/output.h"

namespace kelo::query {

void PrintAnswers(std::ostream& out, const AnswerReport& report, Format format);

}  // namespace kelo::query

#endif  // KELO_QUERY_ANSWERS_REPORT_H

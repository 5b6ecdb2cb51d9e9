// SPDX-License-Identifier: MIT
// The library's answers as every command shows them: a label and a shown value per
// answer, under a heading per family; or a JSON object keyed by export name.
#ifndef KELO_QUERY_ANSWER_OUTPUT_H
#define KELO_QUERY_ANSWER_OUTPUT_H

#include <ostream>
#include <string>
#include <vector>

#include "shared/device_answers.h"
#include "shared/output.h"

namespace kelo::query {

// The export's name; latency with its format and resolution.
std::string Label(const Answer& answer);

// The value as text ("yes", "0x37001", a quoted string), with " (default)" where the
// table did not hold it.
std::string Shown(const Answer& answer);

Json JsonValue(const AnswerValue& value);

// The answers under a heading per family, one aligned line each.
void PrintAnswerLines(std::ostream& out, const std::vector<Answer>& answers);

// Each export asked, by name, with its family, value and whether it is the default;
// latency's value is an object by format and resolution.
Json AnswersJson(const std::vector<Answer>& asked);

}  // namespace kelo::query

#endif  // KELO_QUERY_ANSWER_OUTPUT_H

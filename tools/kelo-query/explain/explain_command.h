// SPDX-License-Identifier: MIT
// explain: why each answer of the library for a device is what it is.
#ifndef KELO_QUERY_EXPLAIN_EXPLAIN_COMMAND_H
#define KELO_QUERY_EXPLAIN_EXPLAIN_COMMAND_H

#include <ostream>

#include "shared/device_question.h"
#include "shared/exit_status.h"

namespace kelo::query {

// For each answer RunQuery gives, the keys asked, their raw values, the table's
// section and line for each, and the rule that made the answer.
int RunExplain(const QueryOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kelo::query

#endif  // KELO_QUERY_EXPLAIN_EXPLAIN_COMMAND_H

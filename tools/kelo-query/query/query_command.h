// SPDX-License-Identifier: MIT
// The query: every answer of the library for a device (or one latency question, or
// the by-name answers for a name).
#ifndef KELO_QUERY_QUERY_COMMAND_H
#define KELO_QUERY_QUERY_COMMAND_H

#include <ostream>

#include "shared/device_question.h"
#include "shared/exit_status.h"

namespace kelo::query {

// Asks the library about a device (every export, or one latency question), or with
// only a name, the two by-name exports.
int RunQuery(const QueryOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kelo::query

#endif  // KELO_QUERY_QUERY_COMMAND_H

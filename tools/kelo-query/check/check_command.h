// SPDX-License-Identifier: MIT
// check: the problems of device tables, each with its file and line.
#ifndef KELO_QUERY_CHECK_COMMAND_H
#define KELO_QUERY_CHECK_COMMAND_H

#include <ostream>
#include <string>
#include <vector>

#include "shared/exit_status.h"
#include "shared/output.h"

namespace kelo::query {

// Checks device tables ("-": standard input) and reports each problem with its file
// and line, then one summary line on `err`. 1 when any table has an error; 2 when a
// table cannot be read, after the others are checked.
int RunCheck(const std::vector<std::string>& paths, Format format, std::ostream& out,
             std::ostream& err);

}  // namespace kelo::query

#endif  // KELO_QUERY_CHECK_COMMAND_H

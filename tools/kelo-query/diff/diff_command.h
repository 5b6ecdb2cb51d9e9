// SPDX-License-Identifier: MIT
// diff: what a change to a device table does to hosts, answer by answer.
#ifndef KELO_QUERY_DIFF_COMMAND_H
#define KELO_QUERY_DIFF_COMMAND_H

#include <ostream>
#include <string>

#include "shared/exit_status.h"
#include "shared/output.h"

namespace kelo::query {

// Compares the answers of the tables `before` and `after` ("-": standard input, for
// one of them) for every identifier that a section of either names, and prints each
// identifier whose answers differ, then the sections added and removed. 0 when no
// answer changed, 1 when one did, 2 when a table cannot be read.
int RunDiff(const std::string& before, const std::string& after, Format format, std::ostream& out,
            std::ostream& err);

}  // namespace kelo::query

#endif  // KELO_QUERY_DIFF_COMMAND_H

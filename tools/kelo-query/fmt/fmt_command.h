// SPDX-License-Identifier: MIT
// fmt: device tables in the canonical layout, on standard output or in place.
#ifndef KELO_QUERY_FMT_COMMAND_H
#define KELO_QUERY_FMT_COMMAND_H

#include <ostream>
#include <string>
#include <vector>

#include "shared/exit_status.h"

namespace kelo::query {

struct FmtOptions {
    std::vector<std::string> files;  // "-": standard input, to standard output
    bool check = false;              // --check: write nothing, name each file not canonical
    bool inPlace = false;            // -i: rewrite each file that is not canonical
};

// Lays out each table canonically (CanonicalLayout), leaving each line that check calls
// an error as it is, with a note on `err`. Before anything is written, the laid-out
// text must answer every question as the table did (CompareTables); if it does not,
// the file is refused as a bug of the tool's. 0 when done; 1 with --check when a file
// is not canonical; 2 when a table cannot be read, refused or written (the others are
// done all the same).
int RunFmt(const FmtOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kelo::query

#endif  // KELO_QUERY_FMT_COMMAND_H

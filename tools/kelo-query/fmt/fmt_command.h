// SPDX-License-Identifier: MIT
// fmt: device tables in the canonical layout, on standard output or in place.
#ifndef KELO_QUERY_FMT_COMMAND_H
#define KELO_QUERY_FMT_COMMAND_H

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "shared/exit_status.h"
#include "shared/store_table.h"
#include "shared/table_file.h"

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

// Whether `formatted` (or the text `laidOut`) answers every question a host can ask as
// `table` does, asked with `store` handed one, then the other. If not, one line on
// `err` that names the table and either why the store would refuse the layout (the CR
// or NUL bytes of comments, which it counts to tell a table's encoding) or the first
// identifier or name and export that differ, which it calls a bug of ours.
bool ProveLayout(const StandInStore& store, const TableBytes& table, const TableBytes& formatted,
                 std::ostream& err);
bool ProveLayout(const StandInStore& store, const TableBytes& table, const std::string& laidOut,
                 std::ostream& err);

// The table laid out canonically, each line that check calls an error left as it is
// with a note on `notes`, and proven by ProveLayout; none, with the reason on `err`,
// when the layout would be larger than a table may be or the proof fails.
std::optional<TableBytes> ProvenLayout(const StandInStore& store, const TableBytes& table,
                                       std::ostream& notes, std::ostream& err);

}  // namespace kelo::query

#endif  // KELO_QUERY_FMT_COMMAND_H

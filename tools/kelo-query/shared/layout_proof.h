// SPDX-License-Identifier: MIT
// A table's canonical layout (canonical_layout.h), proven to answer every question a
// host can ask as the table does before anything is written: fmt's, and the language
// server's formatting.
#ifndef KELO_QUERY_LAYOUT_PROOF_H
#define KELO_QUERY_LAYOUT_PROOF_H

#include <optional>
#include <ostream>
#include <string>

#include "shared/store_table.h"
#include "shared/table_file.h"

namespace kelo::query {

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

#endif  // KELO_QUERY_LAYOUT_PROOF_H

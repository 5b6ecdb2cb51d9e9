// SPDX-License-Identifier: MIT
// What an editor shows when the pointer rests on a table's text: on a section header,
// what a host is told for the section (the query's answers); on a key, what it means
// and which exports read it; on a field of a "Latency" value, how it is read.
#ifndef KELO_QUERY_LSP_TABLE_HOVER_H
#define KELO_QUERY_LSP_TABLE_HOVER_H

#include <cstddef>
#include <optional>
#include <string>

#include "lsp/table_document.h"
#include "shared/store_table.h"

namespace kelo::query::lsp {

// The hover text (Markdown) for the byte at `offset`; none where there is nothing to
// say. The answers come from the library, with `store` handed the sections that
// decide them (a small table of their lines); with no `store` (another store library
// is loaded) they cannot be asked. `tableName` names the table in the answers'
// heading.
std::optional<std::string> HoverText(const TableDocument& document, const std::string& tableName,
                                     std::size_t offset, const StandInStore* store);

}  // namespace kelo::query::lsp

#endif  // KELO_QUERY_LSP_TABLE_HOVER_H

// SPDX-License-Identifier: MIT
// What an editor offers to complete in a table: where a key goes, every key the
// library reads, each with its meaning; after a key's "=", the words the library looks
// for in its value (DeviceType's "UVC" and "General", ...).
#ifndef KELO_QUERY_LSP_TABLE_COMPLETION_H
#define KELO_QUERY_LSP_TABLE_COMPLETION_H

#include <cstddef>

#include "lsp/table_document.h"
#include "shared/output.h"

namespace kelo::query::lsp {

// The CompletionItems for the place `offset`; none in a section header or a comment.
Json CompletionItems(const TableDocument& document, std::size_t offset);

}  // namespace kelo::query::lsp

#endif  // KELO_QUERY_LSP_TABLE_COMPLETION_H

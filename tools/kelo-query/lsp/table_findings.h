// SPDX-License-Identifier: MIT
// check's findings on a table open in an editor, as the protocol's diagnostics, and the
// quick fix of each finding that suggests one.
#ifndef KELO_QUERY_LSP_TABLE_FINDINGS_H
#define KELO_QUERY_LSP_TABLE_FINDINGS_H

#include <string>
#include <vector>

#include "lsp/table_document.h"
#include "shared/finding.h"
#include "shared/output.h"

namespace kelo::query::lsp {

// Every problem that check finds in the text; only one, on line 1, when the store
// would refuse the table whole (not a table's text, or over the size limit).
std::vector<Problem> DocumentProblems(const TableDocument& document);

// Where the problem stands: the entry's key for a problem of one entry, else its line
// without the blanks around it.
Range ProblemRange(const TableDocument& document, const Problem& problem);

// One Diagnostic: an error or a warning, with check's message.
Json Diagnostic(const TableDocument& document, const Problem& problem);

// A quick-fix CodeAction for each problem with a suggestion whose place meets `range`'s
// lines: it rewrites the entry's key or value in the document at `uri`.
Json QuickFixes(const TableDocument& document, const std::string& uri,
                const std::vector<Problem>& problems, const Range& range);

}  // namespace kelo::query::lsp

#endif  // KELO_QUERY_LSP_TABLE_FINDINGS_H

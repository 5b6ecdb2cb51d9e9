// SPDX-License-Identifier: MIT
// A device table's canonical layout (docs/device-table.md): each line in its one form
// and one blank line between sections, with every value, comment, section and key
// kept, in its order, duplicates and all.
#ifndef KELO_QUERY_CANONICAL_LAYOUT_H
#define KELO_QUERY_CANONICAL_LAYOUT_H

#include <set>
#include <string>
#include <string_view>

namespace kelo::query {

// The table `bytes` in the canonical layout. Lines are numbered as the reader numbers
// them; those in `keptLines` (the lines that check calls an error) are kept byte for
// byte, with only their line end made LF. Laying out the result again gives it back.
//   - "[Name]" for a section; "Key = Value" for an entry ("Key =" for an empty value);
//     a comment as written; no blanks at a line's start or end;
//   - one blank line before each section, or before the comments just above it; none
//     elsewhere, none at the start or end;
//   - LF line ends, and one at the end of the last line; a UTF-8 byte-order mark stays;
//   - a kept line that ends in a CR keeps its CR LF, so that it reads back as it is;
//     one that starts with a byte-order mark is never the first of a file without
//     its own: a blank line stands before it, or the reader would skip the mark.
std::string CanonicalLayout(std::string_view bytes, const std::set<int>& keptLines);

}  // namespace kelo::query

#endif  // KELO_QUERY_CANONICAL_LAYOUT_H

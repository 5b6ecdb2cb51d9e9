// SPDX-License-Identifier: MIT
// What the stand-in store offers a tool beside CTabulor: the path of the table it
// reads, a way to hand it that table's bytes before its first lookup, so that the
// tool and the store answer from one snapshot of the file, and a way to hand it one
// table after another, for a tool that compares what two tables answer. A tool finds
// the functions by name in the store library it loaded; a store that is not the
// stand-in has none of them.
#ifndef KELO_STAND_IN_STORE_TABLE_HANDOVER_H
#define KELO_STAND_IN_STORE_TABLE_HANDOVER_H

#include <cstddef>

namespace kelo::stand_in_store {

// Writes the path of the table that the store reads, or would read, into `buffer`
// (at most size - 1 bytes and a NUL) and returns its length; 0 when it cannot be told.
// The path is UTF-8 on Windows too (platform/wide_text.h), as the tool's paths are.
using TablePathFunction = std::size_t (*)(char* buffer, std::size_t size);
inline constexpr const char* kTablePathFunction = "TabulorStandInTablePath";

// Makes `bytes` the store's table, in place of its file. The store takes its table
// once, at its first lookup; after that, true only when it took these very bytes, and
// false when it answers from others. False, and nothing handed over, when `bytes` is
// larger than the table size limit or not a table's text (TableEncodingProblem).
using UseTableFunction = bool (*)(const char* bytes, std::size_t size);
inline constexpr const char* kUseTableFunction = "TabulorStandInUseTable";

// Makes `bytes` the store's table from its next lookup on, whether or not it has taken
// one already. A lookup under way on another thread ends with the table before, which
// is freed once no lookup reads it: the store holds one table at a time. False, and
// the table unchanged, when `bytes` is larger than the table size limit or not a
// table's text (TableEncodingProblem), or cannot be held (out of memory).
using ReplaceTableFunction = bool (*)(const char* bytes, std::size_t size);
inline constexpr const char* kReplaceTableFunction = "TabulorStandInReplaceTable";

// As ReplaceTableFunction, but the store reads `bytes` where they stand, holding no copy:
// the caller keeps them, alive and unchanged, until a later ReplaceTableFunction or
// LendTableFunction has returned, after which the store no longer reads them. For a tool
// that holds the table already, which a copy would hold twice.
using LendTableFunction = bool (*)(const char* bytes, std::size_t size);
inline constexpr const char* kLendTableFunction = "TabulorStandInLendTable";

}  // namespace kelo::stand_in_store

#endif  // KELO_STAND_IN_STORE_TABLE_HANDOVER_H

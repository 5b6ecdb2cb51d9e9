#ifndef KELO_QUERY_STORE_TABLE_H
#define KELO_QUERY_STORE_TABLE_H

#include <optional>
#include <string>

namespace kelo_query {

// Points the stand-in store at `path` for this process. Must run before the first
// query: the store reads its table once.
void UseStoreTable(const std::string& path);

// The table the stand-in store will read when told nothing: $TABULOR_DEVICE_TABLE,
// or empty.
std::string ConfiguredStoreTable();

// The table the store reads: `table` (--table) when given, else the configured one.
std::optional<std::string> StoreTablePath(const std::optional<std::string>& table);

}  // namespace kelo_query

#endif  // KELO_QUERY_STORE_TABLE_H

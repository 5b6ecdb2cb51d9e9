// SPDX-License-Identifier: MIT
// Where the stand-in store's table comes from: the bytes a tool handed it, else the
// file at DeviceTablePath(). Taken once, at the store's first lookup.
#ifndef KELO_STAND_IN_STORE_TABLE_SOURCE_H
#define KELO_STAND_IN_STORE_TABLE_SOURCE_H

#include <string>
#include <string_view>

namespace stand_in_store {

// The table's bytes. False, and `bytes` empty, when the file cannot be read whole or
// is not a table's text (or is empty): the store then knows no device. After this, a
// tool can no longer hand the store another table.
bool TakeTableBytes(std::string& bytes);

// The bytes the store answers from, taken at its first lookup (store_lookups.cpp).
std::string_view TakenTable();

// From now on, a table handed over before the first lookup is no longer taken: the
// store answers from one that replaced it (ReplaceTable).
void MarkTableTaken();

// Makes `bytes` the table that lookups answer from from now on (store_lookups.cpp).
void ReplaceTable(std::string bytes);

}  // namespace stand_in_store

#endif  // KELO_STAND_IN_STORE_TABLE_SOURCE_H

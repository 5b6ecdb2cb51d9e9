// SPDX-License-Identifier: MIT
// The stand-in store's one table state (table_state.h), whose table comes from the bytes
// a tool handed over, else from the file at DeviceTablePath(), taken at the first lookup.
#ifndef KELO_STAND_IN_STORE_TABLE_SOURCE_H
#define KELO_STAND_IN_STORE_TABLE_SOURCE_H

#include "stand_in_store/table_state.h"

namespace kelo::stand_in_store {

TableState& TheTable();

}  // namespace kelo::stand_in_store

#endif  // KELO_STAND_IN_STORE_TABLE_SOURCE_H

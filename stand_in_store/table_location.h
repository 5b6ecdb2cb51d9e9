// SPDX-License-Identifier: MIT
#ifndef KELO_STAND_IN_STORE_TABLE_LOCATION_H
#define KELO_STAND_IN_STORE_TABLE_LOCATION_H

#include <string>

namespace stand_in_store {

// The device table's path: $TABULOR_DEVICE_TABLE when set and not empty, else
// Tabulor.ini beside the store library itself. Empty when neither can be told.
std::string DeviceTablePath();

// The directory that holds the store library, with a trailing separator.
std::string StoreLibraryDirectory();

}  // namespace stand_in_store

#endif  // KELO_STAND_IN_STORE_TABLE_LOCATION_H

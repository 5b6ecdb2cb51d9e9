// SPDX-License-Identifier: MIT
#ifndef KELO_STAND_IN_STORE_TABLE_LOCATION_H
#define KELO_STAND_IN_STORE_TABLE_LOCATION_H

#include <functional>
#include <string>

namespace kelo::stand_in_store {

// The places where the stand-in store may find its device table, in the order it
// tries them. An empty place is not there to try.
struct TablePlaces {
    std::string named;   // $TABULOR_DEVICE_TABLE
    std::string beside;  // Tabulor.ini beside the store library (relocatable trees)
    std::string system;  // <sysconfdir>/KeloCaptureCardID/devices.ini of the install
};

// The table to read: the named one whenever it is set (a wrong name then finds no table,
// rather than a table the user did not name); else Tabulor.ini beside the store if it
// exists, or when there is no system table; else the system table. Empty when no place
// can be told.
std::string ChooseDeviceTable(const TablePlaces& places,
                              const std::function<bool(const std::string&)>& exists);

// The device table's path, from this process's environment and the store's location.
std::string DeviceTablePath();

// The directory that holds the store library, with a trailing separator.
std::string StoreLibraryDirectory();

}  // namespace kelo::stand_in_store

#endif  // KELO_STAND_IN_STORE_TABLE_LOCATION_H

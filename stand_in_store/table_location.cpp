// SPDX-License-Identifier: MIT
#include "stand_in_store/table_location.h"

#include <sys/stat.h>

#include <optional>
#include <utility>

#include "platform/environment.h"

// The table of the install, set at configure time from its sysconfdir; none on Windows,
// where the table lives beside the DLL.
#ifndef KELO_SYSTEM_DEVICE_TABLE
#define KELO_SYSTEM_DEVICE_TABLE ""
#endif

namespace kelo::stand_in_store {

std::string ChooseDeviceTable(const TablePlaces& places,
                              const std::function<bool(const std::string&)>& exists) {
    if (!places.named.empty()) return places.named;
    if (!places.beside.empty() && (places.system.empty() || exists(places.beside))) {
        return places.beside;
    }
    return places.system;
}

std::string DeviceTablePath() {
    TablePlaces places;
    if (std::optional<std::string> named =
            kelo::platform::EnvironmentVariable("TABULOR_DEVICE_TABLE");
        named) {
        places.named = std::move(*named);
    }
    if (const std::string directory = StoreLibraryDirectory(); !directory.empty()) {
        places.beside = directory + "Tabulor.ini";
    }
    places.system = KELO_SYSTEM_DEVICE_TABLE;
    // stat() rather than std::filesystem, whose mingw-w64 build would grow the DLL by
    // most of a megabyte; it is asked only where there is a system table (not on Windows).
    return ChooseDeviceTable(places, [](const std::string& path) {
        struct stat status {};
        return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    });
}

}  // namespace kelo::stand_in_store

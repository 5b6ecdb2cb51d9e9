// SPDX-License-Identifier: MIT
#include "stand_in_store/table_location.h"

#include <cstdlib>

namespace stand_in_store {

std::string DeviceTablePath() {
    if (const char* path = std::getenv("TABULOR_DEVICE_TABLE"); path != nullptr && *path != '\0') {
        return path;
    }
    const std::string directory = StoreLibraryDirectory();
    return directory.empty() ? std::string() : directory + "Tabulor.ini";
}

}  // namespace stand_in_store

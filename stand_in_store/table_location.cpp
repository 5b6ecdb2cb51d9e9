// SPDX-License-Identifier: MIT
#include "stand_in_store/table_location.h"

#include <optional>
#include <utility>

#include "platform/environment.h"

namespace stand_in_store {

std::string DeviceTablePath() {
    if (std::optional<std::string> path = platform::EnvironmentVariable("TABULOR_DEVICE_TABLE");
        path && !path->empty()) {
        return std::move(*path);
    }
    const std::string directory = StoreLibraryDirectory();
    return directory.empty() ? std::string() : directory + "Tabulor.ini";
}

}  // namespace stand_in_store

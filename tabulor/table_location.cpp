/*
 * Prefers a non-empty TABULOR_DEVICE_TABLE, else Tabulor.ini in the store library's directory,
 * else an empty path when that is unknown.
 */
#include "tabulor/table_location.h"

#include <cstdlib>

namespace tabulor {

std::string DeviceTablePath() {
    if (const char* path = std::getenv("TABULOR_DEVICE_TABLE"); path != nullptr && *path != '\0') {
        return path;
    }
    const std::string directory = StoreLibraryDirectory();
    return directory.empty() ? std::string() : directory + "Tabulor.ini";
}

}  // namespace tabulor

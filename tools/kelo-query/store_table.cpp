/*
 * Keeps the table's path in the environment variable TABULOR_DEVICE_TABLE, so that a path set here
 * is the one read back later.
 */
#include "store_table.h"

#include <cstdlib>

namespace kelo_query {

void UseStoreTable(const std::string& path) {
#if defined(_WIN32)
    // An empty path removes the variable here but sets it empty elsewhere; both read back as no
    // path.
    _putenv_s("TABULOR_DEVICE_TABLE", path.c_str());
#else
    setenv("TABULOR_DEVICE_TABLE", path.c_str(), 1);
#endif
}

std::string ConfiguredStoreTable() {
    const char* path = std::getenv("TABULOR_DEVICE_TABLE");
    return path == nullptr ? std::string() : std::string(path);
}

std::optional<std::string> StoreTablePath(const std::optional<std::string>& table) {
    if (table) return table;
    const std::string configured = ConfiguredStoreTable();
    return configured.empty() ? std::nullopt : std::optional<std::string>(configured);
}

}  // namespace kelo_query

#include "table_file.h"

#include <filesystem>
#include <system_error>

#include "finding.h"

namespace kelo_query {

bool LoadDeviceTable(const std::string& path, device_table::DeviceTable& table,
                     std::string& error) {
    std::string reason;
    std::error_code code;
    // A directory opens as an empty file on some systems; it is no table.
    if (std::filesystem::is_directory(path, code)) {
        reason = "it is a directory";
    } else if (!device_table::ReadDeviceTableFile(path, table, reason)) {
        if (reason.empty()) reason = "it cannot be read";
    } else {
        return true;
    }
    error = "cannot read device table " + Quoted(path) + ": " + reason;
    return false;
}

}  // namespace kelo_query

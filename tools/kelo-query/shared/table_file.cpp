// SPDX-License-Identifier: MIT
#include "shared/table_file.h"

#include <utility>

#include "device_table/table_bytes.h"
#include "shared/finding.h"

namespace kelo::query {
bool ReadTableText(const std::string& path, std::string& text, std::string& error) {
    std::string reason;
    if (kelo::device_table::ReadTableBytes(path, text, reason)) {
        reason = kelo::device_table::TableEncodingProblem(text);
        if (reason.empty()) return true;
    }
    if (reason.empty()) reason = "it cannot be read";
    error = "cannot read device table " + Quoted(path) + ": " + reason;
    return false;
}

bool ReadStandardInputTableText(std::string& text, std::string& error) {
    std::string reason;
    if (kelo::device_table::ReadStandardInputBytes(text, reason))
        reason = kelo::device_table::TableEncodingProblem(text);
    if (reason.empty()) return true;
    error = "cannot read device table from standard input: " + reason;
    text.clear();
    return false;
}

TableText TableFromBytes(std::string name, std::string bytes) {
    TableText table;
    table.name = std::move(name);
    table.index = kelo::device_table::DeviceIndex(std::move(bytes));
    return table;
}

bool LoadTableBytes(const std::string& path, TableBytes& table, std::string& error) {
    std::string bytes;
    const bool read =
        path == "-" ? ReadStandardInputTableText(bytes, error) : ReadTableText(path, bytes, error);
    if (!read) return false;
    table.name = path == "-" ? "<stdin>" : path;
    table.bytes = std::move(bytes);
    return true;
}

bool LoadTableText(const std::string& path, TableText& table, std::string& error) {
    TableBytes read;
    if (!LoadTableBytes(path, read, error)) return false;
    table = TableFromBytes(std::move(read.name), std::move(read.bytes));
    return true;
}

}  // namespace kelo::query

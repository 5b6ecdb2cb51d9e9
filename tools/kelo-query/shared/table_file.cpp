// SPDX-License-Identifier: MIT
#include "shared/table_file.h"

#include <utility>

#include "device_table/table_bytes.h"
#include "shared/finding.h"

namespace kelo_query {
namespace {

// Runs `read(reason)` on the table at `path`, and words its failure for the tool.
template <typename Read>
bool LoadTable(const std::string& path, std::string& error, Read read) {
    std::string reason;
    if (read(reason)) return true;
    if (reason.empty()) reason = "it cannot be read";
    error = "cannot read device table " + Quoted(path) + ": " + reason;
    return false;
}

}  // namespace

bool LoadDeviceTable(const std::string& path, device_table::DeviceTable& table,
                     std::string& error) {
    return LoadTable(path, error, [&](std::string& reason) {
        return device_table::ReadDeviceTableFile(path, table, reason);
    });
}

bool ReadTableText(const std::string& path, std::string& text, std::string& error) {
    return LoadTable(path, error, [&](std::string& reason) {
        if (!device_table::ReadTableBytes(path, text, reason)) return false;
        reason = device_table::TableEncodingProblem(text);
        return reason.empty();
    });
}

bool LoadDeviceIndex(const std::string& path, device_table::DeviceIndex& index,
                     std::string& error) {
    return LoadTable(path, error, [&](std::string& reason) {
        return device_table::LoadDeviceIndex(path, index, reason);
    });
}

bool LoadDeviceTable(const std::string& path, std::string& bytes, device_table::DeviceTable& table,
                     device_table::DeviceIndex& index, std::string& error) {
    return LoadTable(path, error, [&](std::string& reason) {
        if (!device_table::ReadTableBytes(path, bytes, reason)) return false;
        if (reason = device_table::TableEncodingProblem(bytes); !reason.empty()) return false;
        table = device_table::ParseDeviceTable(bytes);
        index = device_table::DeviceIndex(bytes);
        return true;
    });
}

bool LoadDeviceTable(const std::string& path, device_table::DeviceTable& table,
                     device_table::DeviceIndex& index, std::string& error) {
    std::string bytes;
    return LoadDeviceTable(path, bytes, table, index, error);
}

bool ReadStandardInputTableText(std::string& text, std::string& error) {
    std::string reason;
    if (device_table::ReadStandardInputBytes(text, reason))
        reason = device_table::TableEncodingProblem(text);
    if (reason.empty()) return true;
    error = "cannot read device table from standard input: " + reason;
    text.clear();
    return false;
}

TableText TableFromBytes(std::string name, std::string bytes) {
    TableText table;
    table.name = std::move(name);
    table.index = device_table::DeviceIndex(std::move(bytes));
    return table;
}

bool LoadTableText(const std::string& path, TableText& table, std::string& error) {
    std::string bytes;
    const bool read =
        path == "-" ? ReadStandardInputTableText(bytes, error) : ReadTableText(path, bytes, error);
    if (!read) return false;
    table = TableFromBytes(path == "-" ? "<stdin>" : path, std::move(bytes));
    return true;
}

}  // namespace kelo_query

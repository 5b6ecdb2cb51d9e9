// SPDX-License-Identifier: MIT
// Reading a device table file with the store's own reader and index, for the tool.
#ifndef KELO_QUERY_TABLE_FILE_H
#define KELO_QUERY_TABLE_FILE_H

#include <string>
#include <string_view>

#include "device_table/device_index.h"
#include "device_table/device_table.h"

namespace kelo_query {

// Reads and parses the table at `path`. Returns false with `error` set to one line
// that names the file and why it could not be read.
bool LoadDeviceTable(const std::string& path, device_table::DeviceTable& table, std::string& error);

// Reads the table at `path` whole into `text`, refused as LoadDeviceTable refuses it.
bool ReadTableText(const std::string& path, std::string& text, std::string& error);

// Reads the table at `path` into the store's index, with the same errors.
bool LoadDeviceIndex(const std::string& path, device_table::DeviceIndex& index, std::string& error);

// Both from one reading of the file, so that they see the same bytes; `bytes` keeps
// them, for the store to answer from.
bool LoadDeviceTable(const std::string& path, device_table::DeviceTable& table,
                     device_table::DeviceIndex& index, std::string& error);
bool LoadDeviceTable(const std::string& path, std::string& bytes, device_table::DeviceTable& table,
                     device_table::DeviceIndex& index, std::string& error);

// Reads a table from standard input, as bytes, to its end. Returns false with `error`
// set to one line when it cannot be read, is larger than a table may be, or is not a
// table's text at all (as a file's bytes are judged).
bool ReadStandardInputTableText(std::string& text, std::string& error);

// A table read once, from a file or from standard input: its bytes, as the store is
// handed them, kept once, by its index.
struct TableText {
    std::string name;  // the path, or "<stdin>"
    device_table::DeviceIndex index;

    std::string_view Bytes() const { return index.Text(); }
};

// The table at `path`, or standard input for "-", with the errors of LoadDeviceTable and
// ReadStandardInputTableText.
bool LoadTableText(const std::string& path, TableText& table, std::string& error);

// A table of bytes already read (or made), indexed. Bytes over kTableSizeLimit give a
// table of no bytes and no device, as the store would take them.
TableText TableFromBytes(std::string name, std::string bytes);

}  // namespace kelo_query

#endif  // KELO_QUERY_TABLE_FILE_H

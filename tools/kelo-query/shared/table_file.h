// SPDX-License-Identifier: MIT
// The one way the tool reads a device table, from a file or standard input: its bytes
// read once and judged as the store judges them, then parsed or indexed by the store's
// own reader (device_table/).
#ifndef KELO_QUERY_TABLE_FILE_H
#define KELO_QUERY_TABLE_FILE_H

#include <string>
#include <string_view>

#include "device_table/device_index.h"
#include "device_table/device_table.h"

namespace kelo::query {

// Reads the table at `path` whole into `text`. Returns false with `error` set to one
// line that names the file and why it could not be read.
bool ReadTableText(const std::string& path, std::string& text, std::string& error);

// Reads a table from standard input, as bytes, to its end. Returns false with `error`
// set to one line when it cannot be read, is larger than a table may be, or is not a
// table's text at all (as a file's bytes are judged).
bool ReadStandardInputTableText(std::string& text, std::string& error);

// A table read once, from a file or from standard input: its bytes, as the store is
// handed them, not indexed.
struct TableBytes {
    std::string name;  // the path, or "<stdin>"
    std::string bytes;
};

// The table at `path`, or standard input for "-", with the errors of ReadTableText and
// ReadStandardInputTableText.
bool LoadTableBytes(const std::string& path, TableBytes& table, std::string& error);

// A table read once, from a file or from standard input: its bytes, as the store is
// handed them, kept once, by its index.
struct TableText {
    std::string name;  // the path, or "<stdin>"
    kelo::device_table::DeviceIndex index;

    std::string_view Bytes() const { return index.Text(); }
};

// The table at `path`, or standard input for "-", indexed, with LoadTableBytes' errors.
bool LoadTableText(const std::string& path, TableText& table, std::string& error);

// A table of bytes already read (or made), indexed. Bytes over kTableSizeLimit give a
// table of no bytes and no device, as the store would take them.
TableText TableFromBytes(std::string name, std::string bytes);

}  // namespace kelo::query

#endif  // KELO_QUERY_TABLE_FILE_H

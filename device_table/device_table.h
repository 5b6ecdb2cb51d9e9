// SPDX-License-Identifier: MIT
// A device table: INI text with one section per device. The reader keeps every
// value byte-exact and remembers the line of each section and entry, so that the
// store and the table checker see the same table.
#ifndef KELO_DEVICE_TABLE_DEVICE_TABLE_H
#define KELO_DEVICE_TABLE_DEVICE_TABLE_H

#include <string>
#include <string_view>
#include <vector>

namespace device_table {

struct Entry {
    std::string key;
    std::string value;  // the text after '=', with the white space around it trimmed
    int line = 0;
};

struct Section {
    std::string name;  // a PnP hardware identifier, or a prefix of one
    int line = 0;
    std::vector<Entry> entries;
};

// A line the reader could not take; the line is skipped and reading goes on.
struct SyntaxProblem {
    int line = 0;
    std::string message;
};

struct DeviceTable {
    std::vector<Section> sections;  // in file order, duplicates included
    std::vector<SyntaxProblem> problems;
};

// Lines end at '\n' (a '\r' before it is dropped). Blank lines and whole lines that
// start with ';' or '#' are skipped; a ';' inside a value is data. A line that holds a
// NUL byte is a problem, and skipped.
DeviceTable ParseDeviceTable(std::string_view text);

// Reads a regular file whole (ReadTableBytes) and parses it. Returns false with `error`
// set when it cannot be read, or when its bytes are not a table's text at all
// (TableEncodingProblem): then nothing of it is taken.
bool ReadDeviceTableFile(const std::string& path, DeviceTable& table, std::string& error);

}  // namespace device_table

#endif  // KELO_DEVICE_TABLE_DEVICE_TABLE_H

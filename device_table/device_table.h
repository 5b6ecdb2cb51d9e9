// SPDX-License-Identifier: MIT
// A device table: INI text with one section per device. The reader keeps every
// value byte-exact and remembers the line of each section and entry, so that the
// store and the table checker see the same table.
#ifndef KELO_DEVICE_TABLE_DEVICE_TABLE_H
#define KELO_DEVICE_TABLE_DEVICE_TABLE_H

#include <string>
#include <string_view>
#include <vector>

namespace kelo::device_table {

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
    std::string_view message;  // one of the reader's own, which last as long as the program
};

struct DeviceTable {
    std::vector<Section> sections;  // in file order, duplicates included
    std::vector<SyntaxProblem> problems;
};

// What a reading of a table tells, line by line, in file order: the views are of the
// text read, and valid while it is.
class TableLines {
  public:
    virtual ~TableLines() = default;
    virtual void Section(std::string_view name, int line) = 0;
    // An entry of the last section told.
    virtual void Entry(std::string_view key, std::string_view value, int line) = 0;
    // A line the reader could not take, and so skipped.
    virtual void Problem(int line, const char* message) = 0;
};

// Reads `text` and tells each section, entry and problem to `lines` as it comes, holding
// nothing of its own. Lines end at '\n' (a '\r' before it is dropped). Blank lines and
// whole lines that start with ';' or '#' are skipped; a ';' inside a value is data. A
// line that holds a NUL byte is a problem, and skipped.
void ReadDeviceTable(std::string_view text, TableLines& lines);

// The whole table, by the rules of ReadDeviceTable.
DeviceTable ParseDeviceTable(std::string_view text);

}  // namespace kelo::device_table

#endif  // KELO_DEVICE_TABLE_DEVICE_TABLE_H

// SPDX-License-Identifier: MIT
#include "device_table/device_table.h"

#include "device_table/table_bytes.h"
#include "text/ascii.h"

namespace device_table {
namespace {

using kelo::TrimAsciiBlanks;

class Reader {
  public:
    void Take(std::string_view line, int number) {
        const std::string_view text = TrimAsciiBlanks(line);
        if (text.empty() || text.front() == ';' || text.front() == '#') return;
        // The library reads a value up to its first NUL: it would see less than is written.
        if (text.find('\0') != std::string_view::npos)
            return Problem(number, "line holds a NUL byte");
        if (text.front() == '[') {
            TakeSection(text, number);
        } else if (const std::size_t equals = text.find('='); equals != std::string_view::npos) {
            TakeEntry(TrimAsciiBlanks(text.substr(0, equals)),
                      TrimAsciiBlanks(text.substr(equals + 1)), number);
        } else {
            Problem(number, "line is neither a section, an entry nor a comment");
        }
    }

    DeviceTable Finish() { return std::move(table_); }

  private:
    void TakeSection(std::string_view text, int number) {
        if (text.back() != ']') return Problem(number, "section header lacks its closing ']'");
        const std::string_view name = TrimAsciiBlanks(text.substr(1, text.size() - 2));
        if (name.empty()) return Problem(number, "section has no name");
        table_.sections.push_back(Section{std::string(name), number, {}});
    }

    void TakeEntry(std::string_view key, std::string_view value, int number) {
        if (key.empty()) return Problem(number, "entry has no key before '='");
        if (table_.sections.empty()) return Problem(number, "entry stands before any section");
        table_.sections.back().entries.push_back(
            Entry{std::string(key), std::string(value), number});
    }

    void Problem(int number, const char* message) {
        table_.problems.push_back(SyntaxProblem{number, message});
    }

    DeviceTable table_;
};

}  // namespace

DeviceTable ParseDeviceTable(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    Reader reader;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        reader.Take(line, ++number);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return reader.Finish();
}

bool ReadDeviceTableFile(const std::string& path, DeviceTable& table, std::string& error) {
    std::string bytes;
    if (!ReadTableBytes(path, bytes, error)) return false;
    if (error = TableEncodingProblem(bytes); !error.empty()) return false;
    table = ParseDeviceTable(bytes);
    return true;
}

}  // namespace device_table

// SPDX-License-Identifier: MIT
#include "device_table/device_table.h"

#include "text/ascii.h"

namespace kelo::device_table {
namespace {

using kelo::TrimAsciiBlanks;

// Looked for in two places: ReadDeviceTable drops one at the very start of the text, and
// Reader::Take names one that begins a later line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Tells each line to `lines`, keeping what it needs to judge the next: whether a
// section has begun.
class Reader {
  public:
    explicit Reader(TableLines& lines) : lines_(lines) {}

    void Take(std::string_view line, int number) {
        const std::string_view text = TrimAsciiBlanks(line);
        // Tested on the trimmed line, so an indented comment is still a comment. It comes before
        // the NUL test, so a NUL inside a comment is no problem, and it keeps the later front()
        // calls off an empty view.
        if (text.empty() || text.front() == ';' || text.front() == '#') return;
        // The library reads a value up to its first NUL: it would see less than is written.
        if (text.find('\0') != std::string_view::npos)
            return lines_.Problem(number, "line holds a NUL byte");
        // Tested before '=' is looked for, so "[a=b]" is a section named "a=b" and not an entry.
        if (text.front() == '[') {
            TakeSection(text, number);
        } else if (const std::size_t equals = text.find('='); equals != std::string_view::npos) {
            // Split at the first '=' only: "k = a=b" gives the key "k" and the value "a=b". An
            // empty value is accepted; an empty key is not.
            TakeEntry(TrimAsciiBlanks(text.substr(0, equals)),
                      TrimAsciiBlanks(text.substr(equals + 1)), number);
        } else if (text.starts_with(kByteOrderMark)) {
            // Two files joined: the second one's mark hides the section header after it.
            lines_.Problem(number,
                           "line starts with a UTF-8 byte order mark (\\xef\\xbb\\xbf), as "
                           "where two files were joined; it is neither a section nor an entry");
        } else {
            lines_.Problem(number, "line is neither a section, an entry nor a comment");
        }
    }

  private:
    void TakeSection(std::string_view text, int number) {
        if (text.back() != ']')
            return lines_.Problem(number, "section header lacks its closing ']'");
        const std::string_view name = TrimAsciiBlanks(text.substr(1, text.size() - 2));
        if (name.empty()) return lines_.Problem(number, "section has no name");
        inSection_ = true;
        lines_.Section(name, number);
    }

    void TakeEntry(std::string_view key, std::string_view value, int number) {
        if (key.empty()) return lines_.Problem(number, "entry has no key before '='");
        // Collector::Entry relies on this: it calls back() on the sections, which is undefined
        // while there are none.
        if (!inSection_) return lines_.Problem(number, "entry stands before any section");
        lines_.Entry(key, value, number);
    }

    TableLines& lines_;
    bool inSection_ = false;
};

// Keeps every line it is told as the table's sections and problems.
class Collector : public TableLines {
  public:
    void Section(std::string_view name, int line) override {
        table_.sections.push_back(kelo::device_table::Section{std::string(name), line, {}});
    }
    void Entry(std::string_view key, std::string_view value, int line) override {
        table_.sections.back().entries.push_back(
            kelo::device_table::Entry{std::string(key), std::string(value), line});
    }
    void Problem(int line, const char* message) override {
        table_.problems.push_back(SyntaxProblem{line, message});
    }

    // Moves the table out, so it is called once, after the reading is done.
    DeviceTable Finish() { return std::move(table_); }

  private:
    DeviceTable table_;
};

}  // namespace

void ReadDeviceTable(std::string_view text, TableLines& lines) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    Reader reader(lines);
    int number = 0;
    // A final '\n' adds no empty line after it: "a\n" is one line, "a\n\nb" is three.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        reader.Take(line, ++number);
        // The last line may lack its '\n': npos + 1 would wrap to 0, remove nothing and loop for
        // ever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

DeviceTable ParseDeviceTable(std::string_view text) {
    Collector collector;
    ReadDeviceTable(text, collector);
    return collector.Finish();
}

}  // namespace kelo::device_table

// SPDX-License-Identifier: MIT
// The key table of docs/device-table.md against the keys of kelo-query's export table,
// which a test holds to what the library asks its store: a key that the library starts
// or stops reading, or an export that starts to read a key, would otherwise leave the
// table maintainers' reference behind.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "shared/export_table.h"

namespace {

// Each key of a document's key table and the exports in its "read by" column.
using KeyRows = std::map<std::string, std::set<std::string>>;

// Each key of the table and its "meaning" column.
using KeyMeanings = std::map<std::string, std::string>;

// The names between backticks in one table cell.
std::set<std::string> QuotedNames(const std::string& cell) {
    std::set<std::string> names;
    for (std::size_t open = cell.find('`'); open != std::string::npos;) {
        const std::size_t close = cell.find('`', open + 1);
        if (close == std::string::npos) break;
        names.insert(cell.substr(open + 1, close - open - 1));
        open = cell.find('`', close + 1);
    }
    return names;
}

// The rows of the table under the heading "## Keys": | `key` | read by | meaning |.
KeyRows DocumentedKeys(const char* path, KeyMeanings* meanings = nullptr) {
    std::ifstream document(path);
    KeyRows rows;
    bool inKeys = false;
    for (std::string line; std::getline(document, line);) {
        if (line.starts_with("## ")) {
            inKeys = line == "## Keys";
        } else if (inKeys && line.starts_with("| `")) {
            const std::size_t keyEnd = line.find('|', 1);
            const std::size_t readByEnd = line.find('|', keyEnd + 1);
            const std::set<std::string> key = QuotedNames(line.substr(1, keyEnd - 1));
            if (key.size() != 1 || readByEnd == std::string::npos) {
                ADD_FAILURE() << path
                              << ": a key row without one key and a \"read by\" cell: " << line;
                continue;
            }
            rows[*key.begin()] = QuotedNames(line.substr(keyEnd + 1, readByEnd - keyEnd - 1));
            const std::size_t meaningEnd = line.find_last_of('|');
            if (meanings != nullptr && meaningEnd > readByEnd + 2) {
                (*meanings)[*key.begin()] = line.substr(readByEnd + 2, meaningEnd - readByEnd - 3);
            }
        }
    }
    return rows;
}

KeyRows KnownKeyRows() {
    KeyRows rows;
    for (const kelo::query::KnownKey& known : kelo::query::KnownKeys())
        rows[std::string(known.key)] = {known.exports.begin(), known.exports.end()};
    return rows;
}

TEST(DeviceTableDocument, ListsEveryKeyTheLibraryReadsAndNoOther) {
    const KeyRows documented = DocumentedKeys("docs/device-table.md");
    ASSERT_FALSE(documented.empty()) << "docs/device-table.md has no key table under ## Keys";
    const KeyRows known = KnownKeyRows();
    for (const auto& [key, exports] : known)
        EXPECT_TRUE(documented.contains(key)) << "docs/device-table.md does not list " << key;
    for (const auto& [key, exports] : documented)
        EXPECT_TRUE(known.contains(key))
            << "docs/device-table.md lists " << key << ", which the library does not read";
}

TEST(DeviceTableDocument, NamesTheExportsThatReadEachKey) {
    const KeyRows known = KnownKeyRows();
    for (const auto& [key, exports] : DocumentedKeys("docs/device-table.md")) {
        const auto row = known.find(key);
        if (row == known.end()) continue;  // reported by the test above
        EXPECT_EQ(exports, row->second) << "the exports that read " << key;
    }
}

// The editor's hover and completion tell each key's meaning from the export table.
TEST(DeviceTableDocument, GivesEachKeyTheMeaningTheToolTells) {
    KeyMeanings documented;
    DocumentedKeys("docs/device-table.md", &documented);
    for (const kelo::query::KnownKey& known : kelo::query::KnownKeys()) {
        const auto row = documented.find(std::string(known.key));
        if (row == documented.end()) continue;  // reported above
        EXPECT_EQ(row->second, known.meaning) << "the meaning of " << known.key;
    }
}

}  // namespace

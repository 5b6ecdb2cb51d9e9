// SPDX-License-Identifier: MIT
// The library's exports as the tool asks them: for each, its family, the shape its
// answer takes, the lookup it makes and the keys it reads. The checker judges a table
// by the keys this table names, the answer printer asks every row, and a test holds
// each row's keys to what the library asks its store.
#ifndef KELO_QUERY_EXPORT_TABLE_H
#define KELO_QUERY_EXPORT_TABLE_H

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "KeloCaptureCardID.h"

namespace kelo::query {

enum class Family { Store, Text, Numbers, Flags, Classification, Latency };

enum class Shape {
    Text,          // any text, copied as it is
    Decimal,       // a decimal number
    Milliseconds,  // a decimal number of milliseconds, answered times 10000
    Hexadecimal,   // a hexadecimal number, "0x" allowed
    Flag,          // a decimal number; not 0 means yes
    Words,         // tested for the key's words
    LatencyTable,  // entries of a format field and WIDTHxHEIGHT>LATENCY fields
};

enum class WordTest {
    Equals,              // the whole value, case-sensitive
    Contains,            // anywhere in the value, case-sensitive
    ContainsUpperCased,  // anywhere in the value once its letters are upper-cased
};

struct Word {
    WordTest test;
    std::string_view word;
    bool operator==(const Word&) const = default;
};

// A key that is read only when another key's value contains a word.
struct ReadCondition {
    std::string_view key;
    std::string_view word;
};

// One key an export reads, and what it looks for in the value.
struct KeyRead {
    std::string_view key;
    Shape shape;
    std::vector<Word> words = {};  // for Shape::Words; none: only whether the key is there
    std::optional<ReadCondition> readOnlyWhen = {};
};

// Which of the store's two lookups an export makes.
enum class Lookup { ByPnpid, ByName };

// The export's type says how it answers.
using TextExport = bool (*)(char*, char*, int);
using FlagExport = bool (*)(char*);
using NumberExport = bool (*)(char*, KELO_ULONG*);
using BitsExport = KELO_ULONG (*)(char*);
using MediaTimeExport = int (*)(char*);
using ApiTypeExport = bool (*)(char*, int*);
using LatencyExport = int (*)(char*, LATENCY_FORMAT, char*);
using DetectionExport = int (*)(const char*, IBaseFilter*, IBaseFilter*, KELO_DEVICE_CAP*);
using ExportFunction = std::variant<TextExport, FlagExport, NumberExport, BitsExport,
                                    MediaTimeExport, ApiTypeExport, LatencyExport, DetectionExport>;

struct ExportRow {
    std::string_view name;
    Family family;
    Lookup lookup;
    ExportFunction function;
    std::vector<KeyRead> keys;  // in the order the export reads them
};

// Every export of the library, grouped by family in the order the answer printer
// shows them.
const std::vector<ExportRow>& Exports();

// The row for `name`, or null.
const ExportRow* FindExport(std::string_view name);

// A key of the table as the checker sees it: every export that reads it, and the
// words any of them looks for.
struct KnownKey {
    std::string_view key;
    Family family;  // the family of the first export that reads it
    Shape shape;
    std::vector<std::string_view> exports;  // empty: only the store reads it
    std::vector<Word> words = {};
    std::optional<ReadCondition> readOnlyWhen = {};
    std::string_view meaning = {};  // what the key says, with `code` in backticks
};

// Every key the exports read, in the order the rows first read them, after the keys
// only the store reads.
const std::vector<KnownKey>& KnownKeys();

// The entry for `key` (case-sensitive, as the store matches keys), or null.
const KnownKey* FindKnownKey(std::string_view key);

// "text", "numbers", "flags", "classification", "latency" or "store".
std::string_view FamilyName(Family family);

struct LatencyFormat {
    std::string_view word;  // as the "Latency" value writes it
    LATENCY_FORMAT format;
};

// The four formats GetDeviceLatency knows a word for, as the library names them.
const std::vector<LatencyFormat>& LatencyFormats();

// Whether `value` holds `word` by its test, as the library's classification queries
// test it.
bool HoldsWord(std::string_view value, const Word& word);

}  // namespace kelo::query

#endif  // KELO_QUERY_EXPORT_TABLE_H

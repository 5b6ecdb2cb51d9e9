// The keys the library reads from a device table: for each, its family, the shape its
// value must have, and the exports that read it. The checker judges a table by this
// table, and the answer printer takes from it which key decides each export's answer.
#ifndef KELO_QUERY_KNOWN_KEYS_H
#define KELO_QUERY_KNOWN_KEYS_H

#include <optional>
#include <string_view>
#include <vector>

#include "KeloCaptureCardID.h"

namespace kelo_query {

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
};

// A key that is read only when another key's value contains a word.
struct ReadCondition {
    std::string_view key;
    std::string_view word;
};

struct KnownKey {
    std::string_view key;
    Family family;
    Shape shape;
    std::vector<std::string_view> exports;  // empty: only the store reads it
    std::vector<Word> words = {};           // for Shape::Words
    std::optional<ReadCondition> readOnlyWhen = {};
};

// Every key, grouped by family in the order the answer printer shows them.
const std::vector<KnownKey>& KnownKeys();

// The entry for `key` (case-sensitive, as the store matches keys), or null.
const KnownKey* FindKnownKey(std::string_view key);

// The keys `exportName` reads, in the order it reads them.
std::vector<const KnownKey*> KeysReadBy(std::string_view exportName);

// "text", "numbers", "flags", "classification", "latency" or "store".
std::string_view FamilyName(Family family);

struct LatencyFormat {
    std::string_view word;  // as the "Latency" value writes it
    LATENCY_FORMAT format;
};

// The four formats GetDeviceLatency knows a word for.
const std::vector<LatencyFormat>& LatencyFormats();

}  // namespace kelo_query

#endif  // KELO_QUERY_KNOWN_KEYS_H

// SPDX-License-Identifier: MIT
// diff against a model of what a host can ask: random pairs of small tables, and for
// each pair every identifier, name, format and resolution of a range that reaches
// every case, answered by a lookup written here from the table's rules (not the
// library's code). diff must report a change exactly when some answer differs; a diff
// that asks too few questions (a size between two fields' corners, a renamed
// duplicate name, a field cut by the store's 255 bytes) misses one here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "random_picks.h"
#include "shared/table_comparison.h"

namespace {

using Int = std::int32_t;
constexpr Int kMin = std::numeric_limits<Int>::min();
constexpr Int kMax = std::numeric_limits<Int>::max();

struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
};
using Table = std::vector<Section>;

std::string Text(const Table& table) {
    std::string text;
    for (const Section& section : table) {
        text += "[" + section.name + "]\n";
        for (const auto& [key, value] : section.entries) text += key + " = " + value + "\n";
    }
    return text;
}

// --- The model, from the rules ---------------------------------------------------

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Blanks, one sign, digits; clamped to 32 bits.
Int ReadNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long double magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        magnitude = std::min<long double>(magnitude * 10 + (text[at] - '0'), 1e12L);
    return static_cast<Int>(std::clamp<long double>(negative ? -magnitude : magnitude, kMin, kMax));
}

std::vector<std::string_view> Cut(std::string_view text, char delimiter) {
    std::vector<std::string_view> items;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || text[at] == delimiter) {
            items.push_back(text.substr(start, at - start));
            start = at + 1;
        }
    }
    return items;
}

// A WIDTHxHEIGHT with exactly one "x", read.
std::optional<std::pair<Int, Int>> Size(std::string_view text) {
    const std::vector<std::string_view> parts = Cut(text, 'x');
    if (parts.size() != 2) return std::nullopt;
    return std::pair{ReadNumber(parts[0]), ReadNumber(parts[1])};
}

// A field that can answer a latency question: exactly one "x", and a ">".
struct Field {
    Int width;
    Int height;
    Int latency;  // milliseconds times 10000, clamped
};

// The fields that can answer for `word`, in the order they are tried.
std::vector<Field> FieldsFor(std::string_view value, std::string_view word) {
    value = value.substr(0, 255);  // what the store hands over
    std::vector<Field> found;
    for (const std::string_view entry : Cut(value, ';')) {
        const std::vector<std::string_view> fields = Cut(entry, '_');
        if (fields[0].find(word) == std::string_view::npos) continue;
        for (std::size_t at = 1; at < fields.size(); ++at) {
            const auto size = Size(fields[at]);
            const std::vector<std::string_view> arrows = Cut(fields[at], '>');
            if (!size || arrows.size() < 2) continue;
            found.push_back({size->first, size->second,
                             static_cast<Int>(std::clamp<std::int64_t>(
                                 std::int64_t{ReadNumber(arrows[1])} * 10000, kMin, kMax))});
        }
    }
    return found;
}

// The first field that covers the request wins; none, 0.
Int Latency(const std::vector<Field>& fields, Int width, Int height) {
    for (const Field& field : fields) {
        if (width <= field.width && height <= field.height) return field.latency;
    }
    return 0;
}

// The sections the store keeps: the first of each name, ignoring case.
std::vector<const Section*> Kept(const Table& table) {
    std::vector<const Section*> kept;
    for (const Section& section : table) {
        const bool seen = std::any_of(kept.begin(), kept.end(), [&](const Section* other) {
            return Lower(other->name) == Lower(section.name);
        });
        if (!seen) kept.push_back(&section);
    }
    return kept;
}

std::optional<std::string> ValueOf(const Section* section, std::string_view key) {
    if (section == nullptr) return std::nullopt;
    for (const auto& [name, value] : section->entries) {
        if (name == key) return value.substr(0, 255);
    }
    return std::nullopt;
}

const Section* ByPnpid(const Table& table, std::string_view device) {
    const Section* found = nullptr;
    for (const Section* section : Kept(table)) {
        if (Lower(device).starts_with(Lower(section->name)) &&
            (found == nullptr || section->name.size() > found->name.size()))
            found = section;
    }
    return found;
}

const Section* ByName(const Table& table, std::string_view name) {
    for (const Section* section : Kept(table)) {
        const std::optional<std::string> own = ValueOf(section, "FriendlyName");
        if (own && Lower(*own) == Lower(name)) return section;
    }
    return nullptr;
}

// Every answer the keys of these tables decide, for one section (or none): the two
// by-identifier text exports and every latency question of the range.
struct DeviceAnswers {
    std::optional<std::string> streamEngine;
    std::optional<std::string> audioStreamEngine;
    std::vector<Int> latency;

    explicit DeviceAnswers(const Section* section)
        : streamEngine(ValueOf(section, "StreamEngineName")),
          audioStreamEngine(ValueOf(section, "AudioStreamEngineName")) {
        static const std::vector<Int> kRange = [] {
            std::vector<Int> range = {kMin, kMin + 1, kMax - 1, kMax};
            for (Int n = -3; n <= 9; ++n) range.push_back(n);
            return range;
        }();
        const std::string value = ValueOf(section, "Latency").value_or("");
        for (const char* word : {"H264", "MJPG", "YUY2", "UYUV"}) {
            const std::vector<Field> fields = FieldsFor(value, word);
            for (const Int width : kRange) {
                for (const Int height : kRange) latency.push_back(Latency(fields, width, height));
            }
        }
    }

    bool operator==(const DeviceAnswers&) const = default;
};

// Whether a host can get another answer from `after` than from `before`.
bool AnswersDiffer(const Table& before, const Table& after) {
    std::vector<std::string> devices = {""};  // every identifier over a, b up to 4 letters
    for (std::size_t at = 0; at < devices.size() && devices[at].size() < 4; ++at) {
        for (const char letter : {'a', 'b'}) devices.push_back(devices[at] + letter);
    }
    // Each pair of sections that answer an identifier, compared once.
    std::vector<std::pair<const Section*, const Section*>> compared;
    for (const std::string& device : devices) {
        const std::pair pair{ByPnpid(before, device), ByPnpid(after, device)};
        if (std::find(compared.begin(), compared.end(), pair) != compared.end()) continue;
        compared.push_back(pair);
        if (DeviceAnswers(pair.first) != DeviceAnswers(pair.second)) return true;
    }
    for (const char* name : {"Cam X", "Cam Y", "Cam Z", "Nobody"}) {
        if (ValueOf(ByName(before, name), "AudioStreamEngineName") !=
            ValueOf(ByName(after, name), "AudioStreamEngineName"))
            return true;
    }
    return false;
}

// --- Random tables -----------------------------------------------------------------

class Tables : RandomPicks {
  public:
    using RandomPicks::RandomPicks;

    Table Make() {
        Table table(static_cast<std::size_t>(Pick(1, 4)));
        for (Section& section : table) {
            section.name = Name();
            if (Chance(2)) section.entries.emplace_back("FriendlyName", FriendlyName());
            if (Chance(3)) section.entries.emplace_back("StreamEngineName", One({"A", "B"}));
            if (Chance(2)) section.entries.emplace_back("AudioStreamEngineName", One({"E1", "E2"}));
            if (!Chance(4)) section.entries.emplace_back("Latency", LatencyValue());
            if (Chance(6)) section.entries.emplace_back("Latency", LatencyValue());  // not read
        }
        return table;
    }

    // `table` with one change that may or may not change an answer.
    Table Change(Table table) {
        Section& section =
            table[static_cast<std::size_t>(Pick(0, static_cast<int>(table.size()) - 1))];
        switch (Pick(0, 7)) {
            case 0:  // a section more, often a prefix or an extension of one
                table.push_back(Make().front());
                break;
            case 1:
                if (table.size() > 1) table.erase(table.begin());
                break;
            case 2:  // the name in another case: no answer changes
                section.name = Lower(section.name);
                break;
            case 3:
                section.entries.emplace_back("FriendlyName", FriendlyName());
                std::rotate(section.entries.rbegin(), section.entries.rbegin() + 1,
                            section.entries.rend());
                break;
            default:  // a latency value with fields or entries swapped, or one changed
                for (auto& [key, value] : section.entries) {
                    if (key == "Latency") {
                        value = Chance(2) ? Swapped(value) : LatencyValue();
                        break;
                    }
                }
                if (Chance(3)) section.entries.emplace(section.entries.begin(), "Latency", "");
        }
        return table;
    }

  private:
    int Pick(int low, int high) {
        return low + static_cast<int>(Below(static_cast<std::size_t>(high - low) + 1));
    }
    bool Chance(int oneIn) { return Pick(1, oneIn) == 1; }
    std::string One(std::initializer_list<const char*> choices) {
        return *(choices.begin() + Pick(0, static_cast<int>(choices.size()) - 1));
    }

    std::string Name() {
        std::string name;
        for (int length = Pick(1, 3); length > 0; --length) name += One({"a", "b", "A", "B"});
        return name;
    }
    std::string FriendlyName() { return One({"Cam X", "cam x", "Cam Y", "Cam Z"}); }

    std::string Number() {
        if (Chance(8))
            return One({"99999999999", "-99999999999", "2147483647", " 3", "+4", "", "7ab"});
        return std::to_string(Pick(-2, 8));
    }

    std::string Field() {
        const std::string size = Number() + "x" + Number();
        const std::string latency = std::to_string(Pick(-2, 30));
        switch (Pick(0, 10)) {
            case 0:
                return size;  // no ">"
            case 1:
                return size + "x" + Number() + ">" + latency;  // two "x"
            case 2:
                return Number() + ">" + latency;  // no "x"
            case 3:
                return size + ">";  // no latency: 0
            case 4:
                return size + ">" + latency + ">" + latency;
            case 5:
                return "";
            case 6:
                return size + ">" + latency + "x" + Number();  // two "x", unless cut
            default:
                return size + ">" + latency;
        }
    }

    std::string LatencyValue() {
        std::string value;
        // Padding, sometimes, so that the store's 255 bytes cut the fields after it: at
        // random, or right after the latency of a field that has a second "x" past it.
        if (Chance(6)) value = std::string(static_cast<std::size_t>(Pick(225, 250)), 'M') + ";";
        if (Chance(6)) {
            const std::string cut =
                "H264_" + Number() + "x" + Number() + ">" + std::to_string(Pick(1, 30));
            value = std::string(254 - cut.size(), 'M') + ";" + cut + "x" + Number() + ";";
        }
        for (int entries = Pick(1, 3); entries > 0; --entries) {
            value += One({"H264", "MJPG", "YUY2", "UYUV", "H264/MJPG", "h264", ""});
            for (int fields = Pick(0, 4); fields > 0; --fields) value += "_" + Field();
            if (entries > 1) value += ";";
        }
        return value;
    }

    // Two fields (or entries) of the value in each other's places.
    std::string Swapped(const std::string& value) {
        const char delimiter = Chance(2) ? '_' : ';';
        std::vector<std::string> items;
        for (const std::string_view item : Cut(value, delimiter)) items.emplace_back(item);
        if (items.size() < 3) return value;
        std::swap(items[static_cast<std::size_t>(Pick(1, static_cast<int>(items.size()) - 1))],
                  items[static_cast<std::size_t>(Pick(1, static_cast<int>(items.size()) - 1))]);
        std::string swapped = items.front();
        for (std::size_t at = 1; at < items.size(); ++at) swapped += delimiter + items[at];
        return swapped;
    }
};

TEST(TableModel, DiffReportsAChangeExactlyWhenSomeAnswerDiffers) {
    const auto store = kelo::query::StandInStore::Find();
    ASSERT_TRUE(store.has_value());
    Tables tables(20260104);
    int changed = 0;
    constexpr int kPairs = 2000;
    for (int pair = 0; pair < kPairs; ++pair) {
        const Table before = tables.Make();
        const Table after = pair % 4 == 0 ? tables.Make() : tables.Change(before);
        const std::string oldText = Text(before);
        const std::string newText = Text(after);
        kelo::query::TableComparison comparison;
        std::string error;
        ASSERT_TRUE(kelo::query::CompareTables(*store, kelo::query::TableBytes{"old.ini", oldText},
                                               kelo::query::TableBytes{"new.ini", newText},
                                               comparison, error))
            << error;
        const bool differ = AnswersDiffer(before, after);
        ASSERT_EQ(comparison.AnswersChanged(), differ) << "pair " << pair << "\nOLD:\n"
                                                       << oldText << "NEW:\n"
                                                       << newText;
        changed += differ ? 1 : 0;
    }
    // Both kinds of pair are met, many times.
    EXPECT_GT(changed, kPairs / 5);
    EXPECT_LT(changed, kPairs * 4 / 5);
}

}  // namespace

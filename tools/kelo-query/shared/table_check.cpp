// SPDX-License-Identifier: MIT
#include "shared/table_check.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "device_table/device_index.h"
#include "device_table/device_table.h"
#include "shared/edit_distance.h"
#include "shared/export_table.h"
#include "shared/first_seen.h"
#include "shared/shown_text.h"
#include "shared/value_check.h"
#include "text/ascii.h"

namespace kelo::query {
namespace {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

template <typename Key, typename Value>
using StringMap = std::unordered_map<Key, Value, StringHash, std::equal_to<>>;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The store hands on at most this many bytes of a value.
constexpr std::size_t kLongestValue = 255;

// The bytes of `text`, ignoring ASCII case, as a set of 64 (bytes 64 apart share one).
std::uint64_t ByteSet(std::string_view text) {
    std::uint64_t set = 0;
    for (const char c : text) set |= std::uint64_t{1} << (kelo::LowerAscii(c) & 63);
    return set;
}

// Each byte of one name that the other lacks takes an edit of its own: the larger count
// of those, one way or the other, is a distance the names are at least apart.
std::size_t LeastDistance(std::uint64_t a, std::uint64_t b) {
    return static_cast<std::size_t>(std::max(std::popcount(a & ~b), std::popcount(b & ~a)));
}

// The known key `key` is most likely a misspelling of, if any is near enough. Most
// keys are told apart by their bytes alone, before any distance is worked out.
const KnownKey* NearestKnownKey(std::string_view key) {
    static const std::vector<std::uint64_t> knownBytes = [] {
        std::vector<std::uint64_t> sets;
        for (const KnownKey& known : KnownKeys()) sets.push_back(ByteSet(known.key));
        return sets;
    }();
    const std::vector<KnownKey>& keys = KnownKeys();
    const std::uint64_t bytes = ByteSet(key);
    const KnownKey* nearest = nullptr;
    std::size_t nearestDistance = 0;
    for (std::size_t number = 0; number < keys.size(); ++number) {
        const KnownKey& known = keys[number];
        const std::size_t allowed = std::min<std::size_t>(3, 1 + known.key.size() / 8);
        if (LeastDistance(bytes, knownBytes[number]) > allowed) continue;
        const std::size_t distance = EditDistance(key, known.key, allowed);
        if (distance <= allowed && (nearest == nullptr || distance < nearestDistance)) {
            nearest = &known;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// The first byte of `text` that a line of a table should not hold: a C0 control other
// than TAB, or DEL. The reader keeps them, and the store hands them on.
std::optional<char> ControlByte(std::string_view text) {
    const auto found = std::find_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == '\x7f';
    });
    if (found == text.end()) return std::nullopt;
    return *found;
}

std::string ControlMessage(const std::string& subject, char control) {
    std::string message =
        subject + " holds a control character (" + Printable(std::string_view(&control, 1)) + ")";
    if (control == '\r') {
        message +=
            "; a CR alone ends no line, so the store reads what follows it as part of "
            "the same line";
    }
    return message;
}

// Where a section, or a device's name, was first written.
struct FirstOne {
    std::string_view section;
    int line;
};

std::string SectionName(std::string_view section) { return Bracketed(section); }

// The first value, in each section, of each key that decides whether another key is read
// (DeviceType, for NoCrossbar): it may stand after the key it decides on.
class ConditionValues : public kelo::device_table::TableLines {
  public:
    ConditionValues() {
        for (const KnownKey& known : KnownKeys()) {
            if (known.readOnlyWhen &&
                std::find(keys_.begin(), keys_.end(), known.readOnlyWhen->key) == keys_.end())
                keys_.push_back(known.readOnlyWhen->key);
        }
    }

    void Section(std::string_view, int) override { ++section_; }
    void Entry(std::string_view key, std::string_view value, int) override {
        const auto condition = std::find(keys_.begin(), keys_.end(), key);
        if (condition == keys_.end()) return;
        const std::size_t number = static_cast<std::size_t>(condition - keys_.begin());
        const auto seen = std::find_if(values_.rbegin(), values_.rend(), [&](const Value& v) {
            return v.section != section_ || v.key == number;
        });
        if (seen != values_.rend() && seen->section == section_) return;
        values_.push_back({section_, number, value});
    }
    void Problem(int, const char*) override {}

    // The first value of `key` in section `section` (counted from 1), asked for sections
    // in ascending order.
    std::optional<std::string_view> Find(std::size_t section, std::string_view key) {
        while (next_ < values_.size() && values_[next_].section < section) ++next_;
        for (std::size_t at = next_; at < values_.size() && values_[at].section == section; ++at) {
            if (keys_[values_[at].key] == key) return values_[at].value;
        }
        return std::nullopt;
    }

  private:
    struct Value {
        std::size_t section;
        std::size_t key;
        std::string_view value;
    };
    std::vector<std::string_view> keys_;
    std::vector<Value> values_;  // by section
    std::size_t section_ = 0;
    std::size_t next_ = 0;
};

// Checks each line as the reader tells it: what a line says is judged there, and what
// depends on the lines before it by what they left (the devices and names seen, the
// section's keys so far).
class TableChecker : public kelo::device_table::TableLines {
  public:
    TableChecker(ConditionValues& conditions,
                 const std::function<void(kelo::query::Problem&&)>& report)
        : conditions_(conditions), report_(report) {}

    void Section(std::string_view name, int line) override {
        ++section_;
        keys_.clear();
        kelo::device_table::NormalisePnpid(name, folded_);
        const auto [first, added] = firstOfDevice_.Note(folded_, FirstOne{name, line});
        reachable_ = added;
        if (added) {
            name_ = name;
            sectionLine_ = line;
            if (const std::optional<char> control = ControlByte(name))
                Say(line, ControlMessage("section " + SectionName(name), *control));
        } else if (first.section == name) {
            Say(line, "duplicate section " + SectionName(name) + "; the one on line " +
                          std::to_string(first.line) + " counts");
        } else {
            Say(line, "section " + SectionName(name) +
                          " is never reached: " + SectionName(first.section) + " on line " +
                          std::to_string(first.line) + " names the same device");
        }
    }

    // Only the sections the store can answer from, the first of each device, are checked.
    void Entry(std::string_view key, std::string_view value, int line) override {
        if (!reachable_) return;
        const auto [first, added] = keys_.try_emplace(key, line);
        if (!added) {
            return SayAbout(key, line, Severity::Error,
                            "duplicate key " + Quoted(key) + " in " + SectionName(name_) +
                                "; the one on line " + std::to_string(first->second) + " counts");
        }
        // No key the library reads holds a control character: that is all there is to say.
        if (const std::optional<char> control = ControlByte(key)) {
            return SayAbout(key, line, Severity::Error,
                            ControlMessage("key " + Quoted(key), *control));
        }
        if (const std::optional<char> control = ControlByte(value)) {
            SayAbout(key, line, Severity::Error,
                     ControlMessage(Quoted(key) + " value " + Quoted(value), *control));
        }
        CheckEntry(key, value, line);
        if (key == "FriendlyName") CheckFriendlyName(key, value, line);
    }

    void Problem(int line, const char* message) override { Say(line, message); }

  private:
    void CheckEntry(std::string_view key, std::string_view value, int line) {
        const KnownKey* known = FindKnownKey(key);
        if (known == nullptr) return UnknownKey(key, line);
        if (value.size() > kLongestValue) {
            SayAbout(key, line, Severity::Error,
                     "value of " + Quoted(key) + " is " + std::to_string(value.size()) +
                         " bytes long; the store cuts it to " + std::to_string(kLongestValue));
        }
        for (Finding& finding : CheckValue(*known, value.substr(0, kLongestValue))) {
            // A value the store cuts has no fix made from what it keeps.
            if (value.size() > kLongestValue) finding.suggestion.reset();
            SayAbout(key, line, finding.severity, std::move(finding.message),
                     std::move(finding.suggestion));
        }
        if (known->readOnlyWhen && !ConditionHolds(*known->readOnlyWhen)) {
            std::string readers;
            for (const std::string_view reader : known->exports)
                readers += (readers.empty() ? "" : ", ") + std::string(reader);
            SayAbout(key, line, Severity::Warning,
                     Quoted(key) + " is never read here: " + readers + " reads it only when " +
                         Quoted(known->readOnlyWhen->key) + " contains " +
                         Quoted(known->readOnlyWhen->word));
        }
    }

    bool ConditionHolds(const ReadCondition& condition) {
        const std::optional<std::string_view> value = conditions_.Find(section_, condition.key);
        return value && value->find(condition.word) != std::string_view::npos;
    }

    void UnknownKey(std::string_view key, int line) {
        if (key.starts_with(kByteOrderMark)) {
            return SayAbout(
                key, line, Severity::Error,
                "key " + Quoted(key) +
                    " starts with a UTF-8 byte order mark (\\xef\\xbb\\xbf), as "
                    "where two files were joined; the store reads it as another key",
                Suggestion{Suggestion::Part::Key, std::string(key.substr(kByteOrderMark.size()))});
        }
        if (const KnownKey* nearest = NearestKnownKey(key)) {
            SayAbout(key, line, Severity::Error,
                     "unknown key " + Quoted(key) + "; did you mean " + Quoted(nearest->key) + "?",
                     Suggestion{Suggestion::Part::Key, std::string(nearest->key)});
        } else {
            SayAbout(key, line, Severity::Warning,
                     "unknown key " + Quoted(key) + "; the library never reads it");
        }
    }

    // The by-name queries find a device by its FriendlyName, ignoring case: of two
    // devices with one name, only the first is found.
    void CheckFriendlyName(std::string_view key, std::string_view name, int line) {
        const auto [first, added] =
            byName_.Note(kelo::LowerAscii(name), FirstOne{name_, sectionLine_});
        if (added) return;
        SayAbout(key, line, Severity::Warning,
                 "FriendlyName " + Quoted(name) + " is also the name of " +
                     SectionName(first.section) + " on line " + std::to_string(first.line) +
                     "; the by-name queries find only that one");
    }

    void Say(int line, std::string message) {
        report_(kelo::query::Problem{line, Severity::Error, std::move(message), std::nullopt});
    }

    void SayAbout(std::string_view key, int line, Severity severity, std::string message,
                  std::optional<Suggestion> suggestion = std::nullopt) {
        report_(kelo::query::Problem{line, severity, std::move(message), std::string(key),
                                     std::move(suggestion)});
    }

    ConditionValues& conditions_;
    const std::function<void(kelo::query::Problem&&)>& report_;
    FirstSeen<FirstOne> firstOfDevice_;  // by the name as the store compares it
    FirstSeen<FirstOne> byName_;         // by FriendlyName, lower-cased
    std::string folded_;
    StringMap<std::string_view, int> keys_;  // the section's keys so far, and lines
    std::size_t section_ = 0;                // counted from 1
    std::string_view name_;                  // the section's
    int sectionLine_ = 0;
    bool reachable_ = false;
};

}  // namespace

void CheckDeviceTable(std::string_view text, const std::function<void(Problem&&)>& report) {
    ConditionValues conditions;
    kelo::device_table::ReadDeviceTable(text, conditions);
    TableChecker checker(conditions, report);
    kelo::device_table::ReadDeviceTable(text, checker);
}

std::vector<Problem> CheckDeviceTable(std::string_view text) {
    std::vector<Problem> problems;
    CheckDeviceTable(text, [&](Problem&& problem) { problems.push_back(std::move(problem)); });
    return problems;
}

}  // namespace kelo::query

// SPDX-License-Identifier: MIT
#include "check/table_check.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "check/value_check.h"
#include "device_table/device_index.h"
#include "shared/edit_distance.h"
#include "shared/export_table.h"
#include "text/ascii.h"

namespace kelo_query {
namespace {

// Finds the problems of one parsed device table and returns them in line order. A TableChecker
// made for a single run takes over the parser's syntax problems as errors, sets aside the sections
// that no lookup reaches, checks the entries of the others, and last compares friendly names
// across sections. Each step adds to one list through Say or SayAbout. Of equal sections or equal
// keys the first counts, so a later one is reported against it and its values are not checked.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

template <typename Value>
using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

// The store hands on at most this many bytes of a value.
constexpr std::size_t kLongestValue = 255;

// The known key `key` is most likely a misspelling of, if any is near enough.
const KnownKey* NearestKnownKey(std::string_view key) {
    const KnownKey* nearest = nullptr;
    std::size_t nearestDistance = 0;
    for (const KnownKey& known : KnownKeys()) {
        // Longer keys allow more slips, up to three: a known key of 7 letters allows 1, one of 12
        // allows 2, and one of 16 or more allows 3.
        const std::size_t allowed = std::min<std::size_t>(3, 1 + known.key.size() / 8);
        // The distance is at least the difference in length: a key much longer or
        // shorter than this one is no misspelling of it, whatever it holds.
        const std::size_t shorter = std::min(key.size(), known.key.size());
        if (std::max(key.size(), known.key.size()) - shorter > allowed) continue;
        const std::size_t distance = EditDistance(key, known.key);
        // Strictly smaller, so of two equally near keys the one listed first is kept.
        if (distance <= allowed && (nearest == nullptr || distance < nearestDistance)) {
            nearest = &known;
            nearestDistance = distance;
        }
    }
    return nearest;
}

std::string SectionName(const device_table::Section& section) { return Bracketed(section.name); }

// Compares keys exactly, case included, and gives nullptr when the key is absent. The result
// points into the section itself, which lets CheckSection compare addresses.
const device_table::Entry* FirstEntry(const device_table::Section& section, std::string_view key) {
    const auto found =
        std::find_if(section.entries.begin(), section.entries.end(),
                     [&](const device_table::Entry& entry) { return entry.key == key; });
    return found == section.entries.end() ? nullptr : &*found;
}

// Refers to the caller's table, which must outlive the checker and stay unchanged while pointers
// to its sections and entries are in use. Good for one Run, because Run moves the list of problems
// out.
class TableChecker {
  public:
    explicit TableChecker(const device_table::DeviceTable& table) : table_(table) {}

    std::vector<Problem> Run() {
        for (const device_table::SyntaxProblem& problem : table_.problems)
            Say(problem.line, Severity::Error, problem.message);
        const std::vector<const device_table::Section*> reachable = ReachableSections();
        for (const device_table::Section* section : reachable) CheckSection(*section);
        CheckFriendlyNames(reachable);
        // The checks add problems grouped by kind, not by line. The stable sort keeps those of one
        // line in the order in which they were found.
        std::stable_sort(problems_.begin(), problems_.end(),
                         [](const Problem& a, const Problem& b) { return a.line < b.line; });
        return std::move(problems_);
    }

  private:
    // The sections the store can answer from: the first of each device.
    std::vector<const device_table::Section*> ReachableSections() {
        std::vector<const device_table::Section*> reachable;
        StringMap<const device_table::Section*> firstOfDevice;
        for (const device_table::Section& section : table_.sections) {
            // Keyed by the normalised name, so different spellings of one device meet in one slot.
            // try_emplace leaves a section that is already there in place, so each later one is
            // reported against the first.
            const auto [first, added] =
                firstOfDevice.try_emplace(device_table::NormalisePnpid(section.name), &section);
            if (added) {
                reachable.push_back(&section);
            } else if (first->second->name == section.name) {
                Say(section.line, Severity::Error,
                    "duplicate section " + SectionName(section) + "; the one on line " +
                        std::to_string(first->second->line) + " counts");
            } else {
                // Same device but spelled differently, so the message shows both names; with
                // identical names one would be enough.
                Say(section.line, Severity::Error,
                    "section " + SectionName(section) +
                        " is never reached: " + SectionName(*first->second) + " on line " +
                        std::to_string(first->second->line) + " names the same device");
            }
        }
        return reachable;
    }

    void CheckSection(const device_table::Section& section) {
        for (const device_table::Entry& entry : section.entries) {
            const device_table::Entry* first = FirstEntry(section, entry.key);
            if (first != &entry) {
                SayAbout(entry, Severity::Error,
                         "duplicate key " + Quoted(entry.key) + " in " + SectionName(section) +
                             "; the one on line " + std::to_string(first->line) + " counts");
                continue;
            }
            CheckEntry(section, entry);
        }
    }

    void CheckEntry(const device_table::Section& section, const device_table::Entry& entry) {
        const KnownKey* known = FindKnownKey(entry.key);
        // Without a known key there is no rule to hold the value to, so neither its length nor its
        // content is checked.
        if (known == nullptr) return UnknownKey(entry);
        if (entry.value.size() > kLongestValue) {
            SayAbout(entry, Severity::Error,
                     "value of " + Quoted(entry.key) + " is " + std::to_string(entry.value.size()) +
                         " bytes long; the store cuts it to " + std::to_string(kLongestValue));
        }
        // The value is checked as the store hands it on. One of 300 bytes gets the length error
        // above and then the findings for its first 255 bytes; one of exactly 255 passes whole.
        const std::string_view stored = std::string_view(entry.value).substr(0, kLongestValue);
        for (Finding& finding : CheckValue(*known, stored))
            SayAbout(entry, finding.severity, std::move(finding.message));
        // Such an entry has no effect but does no harm, so it is only a warning. Its value has
        // been checked above all the same.
        if (known->readOnlyWhen && !ConditionHolds(section, *known->readOnlyWhen)) {
            std::string readers;
            for (const std::string_view reader : known->exports)
                readers += (readers.empty() ? "" : ", ") + std::string(reader);
            SayAbout(entry, Severity::Warning,
                     Quoted(entry.key) + " is never read here: " + readers +
                         " reads it only when " + Quoted(known->readOnlyWhen->key) + " contains " +
                         Quoted(known->readOnlyWhen->word));
        }
    }

    static bool ConditionHolds(const device_table::Section& section,
                               const ReadCondition& condition) {
        // Of repeated keys the first decides here too. An absent key fails the condition;
        // otherwise the word may stand anywhere in the value, in exactly this case.
        const device_table::Entry* entry = FirstEntry(section, condition.key);
        return entry != nullptr && entry->value.find(condition.word) != std::string::npos;
    }

    void UnknownKey(const device_table::Entry& entry) {
        // A likely misspelling is an error, because the key that was meant is then probably not
        // set. A key that resembles no known one is merely ignored, so it gets a warning.
        if (const KnownKey* nearest = NearestKnownKey(entry.key)) {
            SayAbout(entry, Severity::Error,
                     "unknown key " + Quoted(entry.key) + "; did you mean " + Quoted(nearest->key) +
                         "?");
        } else {
            SayAbout(entry, Severity::Warning,
                     "unknown key " + Quoted(entry.key) + "; the library never reads it");
        }
    }

    // The by-name queries find a device by its FriendlyName, ignoring case: of two
    // devices with one name, only the first is found.
    void CheckFriendlyNames(const std::vector<const device_table::Section*>& reachable) {
        // Takes reachable sections only: one that is already reported as shadowed would otherwise
        // also be reported for sharing its name with the section that shadows it.
        StringMap<const device_table::Section*> byName;
        for (const device_table::Section* section : reachable) {
            const device_table::Entry* name = FirstEntry(*section, "FriendlyName");
            if (name == nullptr) continue;
            // Lowered for the comparison only, so "Cam A" and "CAM a" meet under "cam a" while the
            // message quotes the name as written. A third device of that name is reported against
            // the first as well.
            const auto [first, added] = byName.try_emplace(kelo::LowerAscii(name->value), section);
            if (added) continue;
            SayAbout(*name, Severity::Warning,
                     "FriendlyName " + Quoted(name->value) + " is also the name of " +
                         SectionName(*first->second) + " on line " +
                         std::to_string(first->second->line) +
                         "; the by-name queries find only that one");
        }
    }

    void Say(int line, Severity severity, std::string message) {
        // Carries no key, because these problems concern the syntax or a whole section and not one
        // entry.
        problems_.push_back(Problem{line, severity, std::move(message), std::nullopt});
    }

    void SayAbout(const device_table::Entry& entry, Severity severity, std::string message) {
        problems_.push_back(Problem{entry.line, severity, std::move(message), entry.key});
    }

    const device_table::DeviceTable& table_;
    std::vector<Problem> problems_;
};

}  // namespace

std::vector<Problem> CheckDeviceTable(const device_table::DeviceTable& table) {
    return TableChecker(table).Run();
}

}  // namespace kelo_query

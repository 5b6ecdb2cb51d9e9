// SPDX-License-Identifier: MIT
// Where each of a table's names was first seen, for a check that reads the table once
// and meets every name again: its section names, its FriendlyNames.
//
// A hash map of strings holds a block per name, reached through a bucket, and its
// blocks scatter as it grows and rehashes: at a hundred thousand names each lookup was
// a few misses of every cache, and letting the map go meant walking its blocks again.
// Here the names stand one after another in one string and the values in one vector,
// found through an open-addressing table of their hashes: a lookup reads a slot, then
// the name it points to, and the whole is given back as three blocks.
#ifndef KELO_QUERY_SHARED_FIRST_SEEN_H
#define KELO_QUERY_SHARED_FIRST_SEEN_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device_table/name_table.h"

namespace kelo::query {

template <typename Value>
class FirstSeen {
  public:
    // What was noted with the first `name`: `value` when that is this one (true). The
    // reference holds until the next Note.
    std::pair<const Value&, bool> Note(std::string_view name, const Value& value) {
        const std::uint64_t hash = std::hash<std::string_view>{}(name);
        const auto seen =
            slots_.Find(hash, [&](std::uint32_t number) { return Name(number) == name; });
        if (seen) return {entries_[*seen].value, false};
        const auto number = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back(Entry{names_.size(), name.size(), value});
        names_.append(name);
        slots_.Insert(hash, number);
        return {entries_.back().value, true};
    }

  private:
    struct Entry {
        std::size_t at;  // in names_
        std::size_t length;
        Value value;
    };

    std::string_view Name(std::uint32_t number) const {
        return std::string_view(names_).substr(entries_[number].at, entries_[number].length);
    }

    kelo::device_table::NameTable slots_;  // a name's hash -> its entry
    std::string names_;
    std::vector<Entry> entries_;
};

}  // namespace kelo::query

#endif  // KELO_QUERY_SHARED_FIRST_SEEN_H

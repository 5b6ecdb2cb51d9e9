// SPDX-License-Identifier: MIT
// Where each of a table's names was first seen, for a check that reads the table once
// and meets every name again: its section names, its FriendlyNames.
//
// A hash map of strings holds a block per name, reached through a bucket, and its
// blocks scatter as it grows and rehashes: at a hundred thousand names each lookup was
// a few misses of every cache, and letting the map go meant walking its blocks again.
// Here the names stand one after another in pieces of a megabyte (a longer name in one
// of its own), so that they never move into a block twice their size, and the values in
// one vector, found through an open-addressing table of their hashes: a lookup reads a
// slot, then the name it points to, and the whole is given back as a few blocks.
#ifndef KELO_QUERY_SHARED_FIRST_SEEN_H
#define KELO_QUERY_SHARED_FIRST_SEEN_H

#include <algorithm>
#include <cstddef>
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
        if (pieces_.empty() || pieces_.back().capacity() - pieces_.back().size() < name.size()) {
            pieces_.emplace_back().reserve(std::max(kPiece, name.size()));
        }
        std::string& piece = pieces_.back();
        entries_.push_back(Entry{pieces_.size() - 1, piece.size(), name.size(), value});
        piece.append(name);
        slots_.Insert(hash, number);
        return {entries_.back().value, true};
    }

  private:
    static constexpr std::size_t kPiece = std::size_t{1} << 20;

    struct Entry {
        std::size_t piece;
        std::size_t at;  // in the piece
        std::size_t length;
        Value value;
    };

    std::string_view Name(std::uint32_t number) const {
        const Entry& entry = entries_[number];
        return std::string_view(pieces_[entry.piece]).substr(entry.at, entry.length);
    }

    kelo::device_table::NameTable slots_;  // a name's hash -> its entry
    std::vector<std::string> pieces_;      // the names, each whole in one
    std::vector<Entry> entries_;
};

}  // namespace kelo::query

#endif  // KELO_QUERY_SHARED_FIRST_SEEN_H

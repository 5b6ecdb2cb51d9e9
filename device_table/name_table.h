// SPDX-License-Identifier: MIT
// An open-addressing table from a name's hash to a 32-bit number. It keeps no names:
// whoever asks says whether a candidate's name is the one sought. Kept at most a
// quarter full, so that a name it lacks costs about one slot.
#ifndef KELO_DEVICE_TABLE_NAME_TABLE_H
#define KELO_DEVICE_TABLE_NAME_TABLE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelo::device_table {

class NameTable {
  public:
    // The number stored under `hash` whose name `isName(number)` accepts.
    template <typename IsName>
    std::optional<std::uint32_t> Find(std::uint64_t hash, IsName&& isName) const {
        if (slots_.empty()) return std::nullopt;
        const std::size_t mask = slots_.size() - 1;
        const std::uint32_t tag = Tag(hash);
        for (std::size_t at = tag & mask;; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.value == kEmpty) return std::nullopt;
            if (slot.tag == tag && isName(slot.value)) return slot.value;
        }
    }

    // The first number stored under `hash`'s tag: most often that of the name of that
    // hash, rarely that of another name whose hash has the same high half.
    std::optional<std::uint32_t> FindTag(std::uint64_t hash) const {
        return Find(hash, [](std::uint32_t) { return true; });
    }

    // Adds a name that the table does not hold yet.
    void Insert(std::uint64_t hash, std::uint32_t value) {
        if (4 * (count_ + 1) > slots_.size()) Grow();
        Place(Slot{Tag(hash), value});
        ++count_;
    }

    std::size_t size() const { return count_; }

  private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

    // The tag is the hash's high half; a name's first slot is given by the tag's low bits.
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t value = kEmpty;
    };

    static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

    void Place(const Slot& slot) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = slot.tag & mask;
        while (slots_[at].value != kEmpty) at = (at + 1) & mask;
        slots_[at] = slot;
    }

    void Grow() {
        std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.value != kEmpty) Place(slot);
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace kelo::device_table

#endif  // KELO_DEVICE_TABLE_NAME_TABLE_H

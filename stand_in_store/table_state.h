// SPDX-License-Identifier: MIT
// The stand-in store's table state: the table in use, the bytes a tool handed over for
// the first lookup, and whether that lookup has taken a table, all behind one lock.
//
// Lookups never take the lock while the table stands. Each one counts itself in one of
// a few reader counters (picked by its stack address, so threads seldom share one)
// while it reads; a replacement, under the lock, closes the door to new lookups, waits
// for the counted ones to end, puts the new table in, and frees the old one. So a
// lookup sees one table whole, and the store holds one table at a time (and, while a
// replacement is being read, the one that comes next). A lookup never holds a count
// while it waits for the lock, and nothing waits for a lookup while it holds a count:
// there is no second lock to take in the wrong order.
#ifndef KELO_STAND_IN_STORE_TABLE_STATE_H
#define KELO_STAND_IN_STORE_TABLE_STATE_H

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "device_table/device_index.h"

namespace kelo::stand_in_store {

// Reads the table that the store takes when no tool handed it one: the bytes of its
// file, or empty when it cannot be read.
using TableFile = std::string (*)();

class TableState {
  public:
    explicit TableState(TableFile file) : file_(file) {}
    TableState(const TableState&) = delete;
    TableState& operator=(const TableState&) = delete;
    ~TableState() = default;

    // Runs `read` on the table in use and returns what it returns. The first lookup
    // takes the table: the bytes handed over, else the file's; a table that cannot be
    // read knows no device.
    template <typename Read>
    auto Look(Read&& read) {
        const Reading reading(*this);
        return read(reading.Devices());
    }

    // Makes `bytes` the table that the first lookup takes, in place of the file. Once a
    // table is taken: true only when it is these very bytes. False, with nothing
    // handed over, when the bytes are not a table (IsTable) or cannot be held.
    bool Use(std::string_view bytes);

    // Makes `bytes` the table in use from the next lookup on, taken or not, and frees
    // the one before once the lookups on it have ended. False, with the table in use
    // unchanged, when the bytes are not a table (IsTable) or cannot be held.
    bool Replace(std::string_view bytes);

    // As Replace, but the table reads `bytes` where they stand: the caller keeps them,
    // alive and unchanged, until a later Replace or Lend has returned.
    bool Lend(std::string_view bytes);

  private:
    // A lookup under way: counted while it lives, so the table it reads stays.
    class Reading {
      public:
        explicit Reading(TableState& state);
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
        ~Reading();
        const kelo::device_table::DeviceIndex& Devices() const { return *devices_; }

      private:
        std::atomic<std::uint32_t>& count_;
        const kelo::device_table::DeviceIndex* devices_ = nullptr;
    };

    struct alignas(64) ReaderCount {
        std::atomic<std::uint32_t> value{0};
    };
    static constexpr std::size_t kReaderCounts = 64;

    using Table = std::unique_ptr<const kelo::device_table::DeviceIndex>;

    std::atomic<std::uint32_t>& CountFor(const void* reading);

    // With lock_ held: the first lookup's table, the bytes handed over or the file's.
    void TakeTable();
    // Makes the index of `bytes` the table in use (Replace, Lend).
    bool Put(std::string_view bytes, bool borrowed);
    // With lock_ held: makes `table` the one in use once no lookup reads the one before,
    // which it returns, to be freed after the lock.
    Table Install(Table table);

    const TableFile file_;
    std::mutex lock_;
    std::optional<std::string> handed_;  // until the first lookup
    Table table_;                        // null until a table is taken
    std::atomic<const kelo::device_table::DeviceIndex*> inUse_{nullptr};  // table_, for lookups
    std::atomic<bool> installing_{false};  // lookups wait for the lock
    std::array<ReaderCount, kReaderCounts> readers_;
};

// Whether `bytes` can be the store's table: within the size limit and a table's text
// (kelo::device_table::TableEncodingProblem).
bool IsTable(std::string_view bytes);

}  // namespace kelo::stand_in_store

#endif  // KELO_STAND_IN_STORE_TABLE_STATE_H

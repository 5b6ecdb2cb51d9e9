// SPDX-License-Identifier: MIT
#include "stand_in_store/table_state.h"

#include <new>
#include <thread>
#include <utility>

#include "device_table/table_bytes.h"

namespace kelo::stand_in_store {

bool IsTable(std::string_view bytes) {
    return bytes.size() <= kelo::device_table::kTableSizeLimit &&
           kelo::device_table::TableEncodingProblem(bytes).empty();
}

// The count and the check of installing_ are sequentially consistent, as are the store
// of installing_ and the reading of the counts in Install: either the lookup sees the
// door closed, or the replacement sees the lookup's count and waits for it.
TableState::Reading::Reading(TableState& state) : count_(state.CountFor(this)) {
    for (;;) {
        count_.fetch_add(1, std::memory_order_seq_cst);
        if (!state.installing_.load(std::memory_order_seq_cst)) {
            devices_ = state.inUse_.load(std::memory_order_acquire);
            if (devices_ != nullptr) return;
        }
        count_.fetch_sub(1, std::memory_order_release);
        // A replacement holds the lock until its table is in; the first lookup takes one.
        const std::lock_guard<std::mutex> hold(state.lock_);
        if (!state.table_) state.TakeTable();
    }
}

TableState::Reading::~Reading() { count_.fetch_sub(1, std::memory_order_release); }

std::atomic<std::uint32_t>& TableState::CountFor(const void* reading) {
    // Threads' stacks lie far apart, and one thread's lookups at about the same depth:
    // the stack page of the lookup picks its counter.
    const auto page = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(reading) >> 12);
    return readers_[((page * 0x9E3779B97F4A7C15) >> 32) % kReaderCounts].value;
}

void TableState::TakeTable() {
    std::string bytes = handed_ ? std::move(*handed_) : file_();
    handed_.reset();
    if (!IsTable(bytes)) bytes.clear();
    Install(std::make_unique<const kelo::device_table::DeviceIndex>(std::move(bytes)));
}

TableState::Table TableState::Install(Table table) {
    installing_.store(true, std::memory_order_seq_cst);
    for (ReaderCount& readers : readers_) {
        while (readers.value.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
    }
    std::swap(table_, table);
    inUse_.store(table_.get(), std::memory_order_release);
    installing_.store(false, std::memory_order_seq_cst);
    return table;
}

bool TableState::Use(std::string_view bytes) {
    if (!IsTable(bytes)) return false;
    std::string handed;
    try {
        handed.assign(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const std::lock_guard<std::mutex> hold(lock_);
    if (table_) return table_->Text() == bytes;
    handed_ = std::move(handed);
    return true;
}

bool TableState::Replace(std::string_view bytes) { return Put(bytes, false); }

bool TableState::Lend(std::string_view bytes) { return Put(bytes, true); }

bool TableState::Put(std::string_view bytes, bool borrowed) {
    using kelo::device_table::DeviceIndex;
    if (!IsTable(bytes)) return false;
    Table table;
    try {
        table = std::make_unique<const DeviceIndex>(borrowed ? DeviceIndex::OfBorrowedText(bytes)
                                                             : DeviceIndex(std::string(bytes)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    Table before;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        handed_.reset();
        before = Install(std::move(table));
    }
    return true;  // `before` is freed here, outside the lock
}

}  // namespace kelo::stand_in_store

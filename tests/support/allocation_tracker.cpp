// SPDX-License-Identifier: MIT
#include "allocation_tracker.h"

#include <cstdlib>
#include <new>

namespace allocation_tracker {
namespace {

// A fixed log, so recording never allocates itself.
constexpr std::size_t kCapacity = 4096;

// State of the current scope: entries below `count` are valid, in order of allocation. Scope
// resets the counters but leaves old blocks in place to be overwritten.
struct Log {
    bool active = false;
    std::size_t count = 0;
    std::size_t failAt = 0;  // 1-based; 0 fails none
    Block blocks[kCapacity];
};

// One log per thread, so allocations made by other threads neither appear in a scope nor use up
// its failAt count.
thread_local Log log;

void* Allocate(std::size_t size) {
    // With failAt 3, two allocations are logged and the third throws. Clearing failAt first lets
    // later allocations succeed, including any made while the exception is handled.
    if (log.active && log.failAt != 0 && log.count + 1 == log.failAt) {
        log.failAt = 0;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like exhaustion, so one byte is requested; the
    // log keeps the size asked for.
    void* address = std::malloc(size == 0 ? 1 : size);
    if (address == nullptr) throw std::bad_alloc();
    if (log.active && log.count < kCapacity) log.blocks[log.count++] = Block{address, size, false};
    return address;
}

void Free(void* address) {
    if (address == nullptr) return;
    if (log.active) {
        for (std::size_t i = 0; i < log.count; ++i) {
            // malloc can hand out a freed address again, so one address may have several entries;
            // skipping freed ones marks the block that is live now.
            if (log.blocks[i].address == address && !log.blocks[i].freed) {
                log.blocks[i].freed = true;
                break;
            }
        }
    }
    std::free(address);
}

}  // namespace

Scope::Scope(std::size_t failAt) {
    log.count = 0;
    log.failAt = failAt;
    log.active = true;
}

Scope::~Scope() {
    log.active = false;
    log.failAt = 0;
}

std::vector<Block> Scope::Blocks() const {
    // Recording pauses because the vector's own allocation would otherwise be logged as the tested
    // call's.
    log.active = false;
    std::vector<Block> blocks(log.blocks, log.blocks + log.count);
    log.active = true;
    return blocks;
}

std::size_t Scope::LiveCount() const {
    std::size_t live = 0;
    for (std::size_t i = 0; i < log.count; ++i) live += log.blocks[i].freed ? 0 : 1;
    return live;
}

// The range is half-open: the address just past the end is outside, and a block of size 0 contains
// nothing.
bool Contains(const Block& block, const void* address) {
    const auto* begin = static_cast<const char*>(block.address);
    const auto* at = static_cast<const char*>(address);
    return at >= begin && at < begin + block.size;
}

}  // namespace allocation_tracker

void* operator new(std::size_t size) { return allocation_tracker::Allocate(size); }
void* operator new[](std::size_t size) { return allocation_tracker::Allocate(size); }
void operator delete(void* address) noexcept { allocation_tracker::Free(address); }
void operator delete[](void* address) noexcept { allocation_tracker::Free(address); }
void operator delete(void* address, std::size_t) noexcept { allocation_tracker::Free(address); }
void operator delete[](void* address, std::size_t) noexcept { allocation_tracker::Free(address); }

// SPDX-License-Identifier: MIT
// Replaces the global operator new and delete of the test binary that links it (the
// library's allocations included), so a test can see what one call allocated and
// whether it was all freed.
#ifndef KELO_TESTS_ALLOCATION_TRACKER_H
#define KELO_TESTS_ALLOCATION_TRACKER_H

#include <cstddef>
#include <vector>

namespace allocation_tracker {

struct Block {
    const void* address;
    std::size_t size;
    bool freed;
};

// Records every allocation on this thread while it lives; not nestable. With `failAt`
// N > 0, the N-th allocation of the scope throws std::bad_alloc instead (and is not
// recorded); the others succeed.
class Scope {
  public:
    explicit Scope(std::size_t failAt = 0);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    std::vector<Block> Blocks() const;
    std::size_t LiveCount() const;
};

// True when `address` lies inside `block`.
bool Contains(const Block& block, const void* address);

}  // namespace allocation_tracker

#endif  // KELO_TESTS_ALLOCATION_TRACKER_H

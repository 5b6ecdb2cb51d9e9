// SPDX-License-Identifier: MIT
// The most memory the test process has held at once, as the system counts it (peak
// resident set on Linux, peak working set on Windows), for bounded-memory tests.
#ifndef KELO_TESTS_PEAK_MEMORY_H
#define KELO_TESTS_PEAK_MEMORY_H

#include <cstddef>

namespace peak_memory {

// In bytes; 0 when it cannot be told.
std::size_t PeakBytes();

}  // namespace peak_memory

#endif  // KELO_TESTS_PEAK_MEMORY_H

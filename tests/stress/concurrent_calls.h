// SPDX-License-Identifier: MIT
// Many host threads calling every export at once: each answer must be the one that a
// single thread gets for the same device.
#ifndef KELO_TESTS_STRESS_CONCURRENT_CALLS_H
#define KELO_TESTS_STRESS_CONCURRENT_CALLS_H

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "export_calls.h"

namespace stress {

struct ConcurrencyReport {
    std::size_t calls = 0;
    std::size_t mismatches = 0;
    std::string firstMismatch;        // "<export> for <device>", when there is one
    std::size_t distinctAnswers = 0;  // across the single-threaded run
};

// Makes every call for every device once on this thread, then from `threads` threads
// started together, `callsPerThread` calls each, every thread walking the (device,
// call) pairs from its own offset.
ConcurrencyReport CallConcurrently(const std::vector<std::string>& devices,
                                   std::span<const ExportCall> calls, int threads,
                                   int callsPerThread);

}  // namespace stress

#endif  // KELO_TESTS_STRESS_CONCURRENT_CALLS_H

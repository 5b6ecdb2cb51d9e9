// SPDX-License-Identifier: MIT
// Measuring two or more contenders in one run: each round times a batch of calls of
// every contender in turn, so that drifts of clock speed or load hit all of them
// alike, and each contender's figure is its median over the rounds.
#ifndef KELO_BENCH_BATCH_TIMING_H
#define KELO_BENCH_BATCH_TIMING_H

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace kelo::bench {

inline constexpr int kBatch = 256;

// Nanoseconds per call of `work`, over one batch.
template <typename Work>
double NanosecondsPerCall(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) work();
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kBatch;
}

// Seconds that one run of `work` takes.
template <typename Work>
double Seconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace kelo::bench

#endif  // KELO_BENCH_BATCH_TIMING_H

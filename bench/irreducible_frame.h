// SPDX-License-Identifier: MIT
// The frame's irreducible cost, the yardstick of several benchmarks: one
// std::make_shared of an object that holds only a virtual-table pointer, and its
// release.
#ifndef KELO_BENCH_IRREDUCIBLE_FRAME_H
#define KELO_BENCH_IRREDUCIBLE_FRAME_H

#include <benchmark/benchmark.h>

#include <memory>

namespace kelo::bench {

struct OneVtablePointer {
    virtual ~OneVtablePointer() = default;
};

inline void MakeAndRelease() {
    auto instance = std::make_shared<OneVtablePointer>();
    benchmark::DoNotOptimize(instance.get());
    instance.reset();
    benchmark::ClobberMemory();
}

}  // namespace kelo::bench

#endif  // KELO_BENCH_IRREDUCIBLE_FRAME_H

// SPDX-License-Identifier: MIT
// A stream buffer that takes everything written to it and counts it: for benchmarks of
// commands whose output is measured, not kept.
#ifndef KELO_BENCH_COUNTING_BUFFER_H
#define KELO_BENCH_COUNTING_BUFFER_H

#include <cstddef>
#include <streambuf>

namespace kelo::bench {

class CountingBuffer : public std::streambuf {
  public:
    std::size_t count = 0;

  protected:
    int overflow(int c) override {
        ++count;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize size) override {
        count += static_cast<std::size_t>(size);
        return size;
    }
};

}  // namespace kelo::bench

#endif  // KELO_BENCH_COUNTING_BUFFER_H

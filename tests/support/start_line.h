// SPDX-License-Identifier: MIT
// Threads that start their work together: each arrives, and waits until all have.
//
// std::latch would do, but mingw's libstdc++ waits on it through a pool of condition
// variables that can miss a wake-up: now and then, under load, a thread waits for good
// at a latch that every thread has reached (seen under wine, where it hung a test). So
// the waiting here is a plain loop on an atomic count, yielding as it goes, which the
// threads leave within a few scheduling rounds of the last one's arrival.
#ifndef KELO_TESTS_START_LINE_H
#define KELO_TESTS_START_LINE_H

#include <atomic>
#include <cstddef>
#include <thread>

class StartLine {
  public:
    explicit StartLine(std::ptrdiff_t threads) : missing_(threads) {}
    StartLine(const StartLine&) = delete;
    StartLine& operator=(const StartLine&) = delete;

    void ArriveAndWait() {
        missing_.fetch_sub(1, std::memory_order_acq_rel);
        while (missing_.load(std::memory_order_acquire) > 0) std::this_thread::yield();
    }

  private:
    std::atomic<std::ptrdiff_t> missing_;
};

#endif  // KELO_TESTS_START_LINE_H

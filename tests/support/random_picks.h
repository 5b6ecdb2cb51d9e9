// SPDX-License-Identifier: MIT
// Random choices that a seed makes repeatable, for the tests that compare the code with
// a naive model on generated input: a failure comes back with the same seed.
#ifndef KELO_TESTS_RANDOM_PICKS_H
#define KELO_TESTS_RANDOM_PICKS_H

#include <cstddef>
#include <cstdint>
#include <random>

class RandomPicks {
  public:
    explicit RandomPicks(std::uint32_t seed) : random_(seed) {}

    // A number from 0 to bound - 1.
    std::size_t Below(std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
    }

  private:
    std::mt19937 random_;
};

#endif  // KELO_TESTS_RANDOM_PICKS_H

// SPDX-License-Identifier: MIT
// How a fuzz target reports a broken property: a message and an abort, which the
// fuzzing engine records as a finding together with the input.
#ifndef KELO_FUZZ_FUZZ_CHECK_H
#define KELO_FUZZ_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

namespace kelo::fuzz {

inline void Check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

}  // namespace kelo::fuzz

#endif  // KELO_FUZZ_FUZZ_CHECK_H

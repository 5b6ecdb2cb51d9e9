// SPDX-License-Identifier: MIT
// Run by stack_protector_test: prints its stack guard in hex, then overruns a local
// buffer, which the stack protector must catch when the function returns. Built with
// the same flags and guard as the shipped binaries, with the tests' crash handler, which
// a fast fail must not reach. Exits with 0 if the overrun went unnoticed.
#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "windows/stack_protector/stack_guard.h"

namespace {

// Not known to the compiler, which would otherwise refuse the overrun, or drop it.
volatile std::size_t overrunLength = 64;

__attribute__((noinline)) void Overrun() {
    char buffer[16];
    std::memset(buffer, 'x', overrunLength);
    // The buffer is read, so the store into it stays.
    asm volatile("" : : "r"(buffer) : "memory");
}

}  // namespace

int main() {
    std::printf("%" PRIxPTR "\n", __stack_chk_guard);
    std::fflush(stdout);
    Overrun();
    std::printf("returned from the overrun\n");
    return 0;
}

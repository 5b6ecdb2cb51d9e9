// SPDX-License-Identifier: MIT
// The stack protector's guard of a Windows binary of ours (stack_guard_windows.cpp):
// the value that GCC's -fstack-protector code stores in a protected frame and compares
// on return.
#pragma once

#include <cstdint>

extern "C" std::uintptr_t __stack_chk_guard;

namespace kelo {

// The guard before the binary's start-up gives it a value of its own, and what it would
// keep if none of the entropy could be read.
inline constexpr std::uintptr_t kDefaultStackGuard = 0x4b454c4f5e3c2a17;

}  // namespace kelo

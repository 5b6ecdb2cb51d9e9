// SPDX-License-Identifier: MIT
// GCC's stack protector for a Windows binary of ours, without libssp: the guard that
// -fstack-protector code compares on return, and what a mismatch does.
//
// libssp would give the guard its value with CryptGenRandom and so import advapi32.dll.
// As Microsoft's runtime does with its /GS cookie, the guard here starts from a fixed
// value and is mixed, once and before any protected function of ours runs, from what
// kernel32 tells of this process at this moment. A failed check ends the process at
// once with the status of a stack buffer overrun, running no handler and unwinding
// nothing: the stack is not to be trusted any more.
//
// Built with -fno-stack-protector (CMakeLists.txt): the functions here run before the
// guard has its value, or after it has been found broken.
#include "windows/stack_protector/stack_guard.h"

#include <windows.h>

#include <cstdint>

extern "C" {
std::uintptr_t __stack_chk_guard = kelo::kDefaultStackGuard;

[[noreturn]] __attribute__((no_stack_protector)) void __stack_chk_fail() {
    // __fastfail(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE): Windows ends the process with
    // STATUS_STACK_BUFFER_OVERRUN, past every exception handler.
    asm volatile("int $0x29" : : "c"(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE) : "memory");
    TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
    __builtin_unreachable();
}
}

namespace {

// splitmix64's finaliser: every bit of the input reaches every bit of the result.
__attribute__((no_stack_protector)) constexpr std::uint64_t Mix(std::uint64_t value) {
    value ^= value >> 30;
    value *= 0xbf58476d1ce4e5b9;
    value ^= value >> 27;
    value *= 0x94d049bb133111eb;
    return value ^ (value >> 31);
}

// Runs first among the binary's constructors, before any of ours that is protected;
// the start-up code of the runtime that calls it is not.
__attribute__((constructor(101), no_stack_protector)) void InitialiseStackGuard() {
    std::uint64_t value = kelo::kDefaultStackGuard;
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    value = Mix(value ^ static_cast<std::uint64_t>(counter.QuadPart));
    value = Mix(value ^ GetCurrentProcessId());
    value = Mix(value ^ (static_cast<std::uint64_t>(GetCurrentThreadId()) << 32));
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    value = Mix(value ^ (static_cast<std::uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime));
    value = Mix(value ^ GetTickCount64());
    // Where the stack lies, which address-space layout randomisation moves.
    value = Mix(value ^ reinterpret_cast<std::uintptr_t>(&counter));
    // Never 0, which a string overrun writes easily, nor the default that a check of
    // the start-up would look for.
    if (value == 0 || value == kelo::kDefaultStackGuard) {
        value = ~kelo::kDefaultStackGuard;
    }
    __stack_chk_guard = value;
}

}  // namespace

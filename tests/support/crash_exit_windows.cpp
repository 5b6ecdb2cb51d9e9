// SPDX-License-Identifier: MIT
// Linked into every Windows test binary: a crash ends the process with status 99
// instead of starting a debugger (under wine, winedbg), so ctest sees a failure.
#include <windows.h>

namespace {

constexpr UINT kCrashStatus = 99;

LONG WINAPI ExitOnCrash(EXCEPTION_POINTERS*) { ExitProcess(kCrashStatus); }

[[maybe_unused]] const bool installed = [] {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(&ExitOnCrash);
    return true;
}();

}  // namespace

// SPDX-License-Identifier: MIT
// K32GetProcessMemoryInfo, which kernel32 exports, rather than psapi.dll's name for it.
#define PSAPI_VERSION 2
#include <windows.h>

#include <psapi.h>

#include "peak_memory.h"

namespace peak_memory {

std::size_t PeakBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.PeakWorkingSetSize;
}

}  // namespace peak_memory

// SPDX-License-Identifier: MIT
#include <sys/resource.h>

#include "peak_memory.h"

namespace peak_memory {

std::size_t PeakBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;  // kilobytes on Linux
}

}  // namespace peak_memory

// SPDX-License-Identifier: MIT
#include "shared/heap_settings.h"

#include <cstdlib>  // which C library this is (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kelo::query {

// glibc's threshold; another C library keeps its own ways.
void MapLargeBlocksOnTheirOwn() {
#if defined(__GLIBC__)
    // A threshold set by the program is one glibc no longer moves.
    constexpr int kLargeBlock = 4 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

}  // namespace kelo::query

// SPDX-License-Identifier: MIT
#include "shared/heap_settings.h"

namespace kelo::query {

// The Windows heap maps a large block on its own and gives it back when it is freed.
void MapLargeBlocksOnTheirOwn() {}

}  // namespace kelo::query

// SPDX-License-Identifier: MIT
// The library's exceptions are C++ exceptions of this compiler already.
#include "shared/library_exceptions.h"

namespace kelo::query {

int WithLibraryExceptions(const std::function<int()>& run) { return run(); }

}  // namespace kelo::query

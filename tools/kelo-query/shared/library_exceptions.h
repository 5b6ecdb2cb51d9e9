// SPDX-License-Identifier: MIT
// The library's exceptions as the tool's own. On Windows the library raises Microsoft
// C++ exceptions, which GCC's catch clauses do not take; there they become C++
// exceptions of the tool with the same what().
#ifndef KELO_QUERY_LIBRARY_EXCEPTIONS_H
#define KELO_QUERY_LIBRARY_EXCEPTIONS_H

#include <functional>

namespace kelo::query {

// run(), whose exceptions from the library or the store leave as std::exception.
int WithLibraryExceptions(const std::function<int()>& run);

}  // namespace kelo::query

#endif  // KELO_QUERY_LIBRARY_EXCEPTIONS_H

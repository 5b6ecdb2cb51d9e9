// SPDX-License-Identifier: MIT
// The store library is among the libraries the program loaded at start, as the
// library's dependency: its symbols are in the global scope.
#include <dlfcn.h>

#include "shared/store_table.h"

namespace kelo::query {

StoreFunction FindStoreFunction(const char* name) {
    return reinterpret_cast<StoreFunction>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace kelo::query

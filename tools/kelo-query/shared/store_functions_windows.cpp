// SPDX-License-Identifier: MIT
// The store library is the Tabulor.dll that the library imports its virtual table from.
#include <windows.h>

#include "shared/store_table.h"

namespace kelo::query {

StoreFunction FindStoreFunction(const char* name) {
    const HMODULE store = GetModuleHandleA("Tabulor.dll");
    if (store == nullptr) return nullptr;
    return reinterpret_cast<StoreFunction>(GetProcAddress(store, name));
}

}  // namespace kelo::query

// SPDX-License-Identifier: MIT
#include <windows.h>

#include <string>

#include "stand_in_store/table_location.h"

namespace stand_in_store {

std::string StoreLibraryDirectory() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCSTR>(&StoreLibraryDirectory), &module)) {
        return {};
    }
    std::string path(MAX_PATH, '\0');
    const DWORD length = GetModuleFileNameA(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) return {};
    path.resize(length);
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string(".\\") : path.substr(0, separator + 1);
}

}  // namespace stand_in_store

// SPDX-License-Identifier: MIT
// Read wide, with room for a path of any length, so that a store in C:\Users\田中\ or
// in a folder deeper than MAX_PATH finds its Tabulor.ini.
#include <windows.h>

#include <string>

#include "platform/wide_text.h"
#include "stand_in_store/table_location.h"

namespace kelo::stand_in_store {
namespace {

// No Windows path is longer than this many UTF-16 units.
constexpr std::size_t kLongestPath = 32768;

// The full path of `module`, or empty.
std::wstring ModuleFileName(HMODULE module) {
    std::wstring path;
    // A result that fills the buffer was cut (ERROR_INSUFFICIENT_BUFFER): twice the room,
    // until there is more than any path needs.
    for (std::size_t size = MAX_PATH; size / 2 <= kLongestPath; size *= 2) {
        path.resize(size);
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(size));
        if (length == 0) return {};
        if (length < size) {
            path.resize(length);
            return path;
        }
    }
    return {};
}

}  // namespace

std::string StoreLibraryDirectory() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&StoreLibraryDirectory), &module)) {
        return {};
    }
    const std::wstring wide = ModuleFileName(module);
    if (wide.empty()) return {};
    const std::string path = kelo::platform::Utf8FromWide(wide);
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string(".\\") : path.substr(0, separator + 1);
}

}  // namespace kelo::stand_in_store

// SPDX-License-Identifier: MIT
#include <windows.h>

#include "platform/file_system_path.h"
#include "platform/wide_text.h"

namespace kelo::platform {
namespace {

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// GetFullPathNameW's answer: the path made absolute, separators as "\", "." and ".."
// resolved. Empty when it fails.
std::wstring FullPath(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    // The current directory may change between two calls: ask again.
    for (int tries = 0; tries < 4; ++tries) {
        const DWORD length =
            GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return {};
        // Too small: the length asked for counts the NUL.
        if (length >= full.size()) {
            full.resize(length);
            continue;
        }
        full.resize(length);
        return full;
    }
    return {};
}

}  // namespace

std::wstring FileSystemPath(std::string_view path) {
    std::wstring wide = WideFromUtf8(path);
    if (StartsWith(wide, L"\\\\?\\") || StartsWith(wide, L"\\\\.\\")) return wide;
    const std::wstring full = FullPath(wide);
    if (full.size() < MAX_PATH) return wide;
    if (StartsWith(full, L"\\\\?\\") || StartsWith(full, L"\\\\.\\")) return full;
    // \\server\share\... -> \\?\UNC\server\share\...
    if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    // C:\... -> \\?\C:\...
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
    return wide;
}

}  // namespace kelo::platform

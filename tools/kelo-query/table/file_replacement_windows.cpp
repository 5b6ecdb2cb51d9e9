// SPDX-License-Identifier: MIT
// ReplaceFileW keeps the original's attributes and security; where it cannot be used
// (a file system without it), MoveFileExW replaces the file all the same.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shared/finding.h"
#include "table/file_replacement.h"

namespace kelo_query {
namespace {

// The path in UTF-16, read in the ANSI code page as the tool's arguments are.
std::wstring Wide(const std::string& text) {
    const int size =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string Failed(const std::string& path, const char* step, DWORD code) {
    char reason[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reason, sizeof reason, nullptr);
    std::string shown(reason, length);
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r' || shown.back() == '.'))
        shown.pop_back();
    if (shown.empty()) shown = "error " + std::to_string(code);
    return "cannot write " + Quoted(path) + ": " + step + ": " + shown;
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string& error) {
    const std::wstring target = Wide(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = Failed(path, "cannot find it", GetLastError());
        return false;
    }
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"." : target.substr(0, slash);
    std::vector<wchar_t> temporary(MAX_PATH + 1, L'\0');
    if (GetTempFileNameW(folder.c_str(), L"kel", 0, temporary.data()) == 0) {
        error = Failed(path, "cannot make a temporary file beside it", GetLastError());
        return false;
    }
    const char* step = nullptr;
    DWORD code = 0;
    const auto fail = [&](const char* what) {
        if (step != nullptr) return;
        step = what;
        code = GetLastError();
    };
    const HANDLE file = CreateFileW(temporary.data(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        fail("cannot open the temporary file");
    } else {
        while (step == nullptr && !bytes.empty()) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
            if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
                fail("cannot write the temporary file");
            } else {
                bytes.remove_prefix(written);
            }
        }
        if (step == nullptr && !FlushFileBuffers(file)) fail("cannot flush the temporary file");
        if (!CloseHandle(file)) fail("cannot close the temporary file");
    }
    if (step == nullptr &&
        !ReplaceFileW(target.c_str(), temporary.data(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                      nullptr, nullptr) &&
        !MoveFileExW(temporary.data(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        fail("cannot move the temporary file over it");
    }
    if (step != nullptr) {
        DeleteFileW(temporary.data());
        error = Failed(path, step, code);
        return false;
    }
    return true;
}

}  // namespace kelo_query

// SPDX-License-Identifier: MIT
// ReplaceFileW keeps the original's attributes and security; where it cannot be used
// (a file system without it), MoveFileExW replaces the file all the same. Paths are
// UTF-8, made wide (and long ones \\?\-prefixed) by the platform layer.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/file_system_path.h"
#include "shared/finding.h"
#include "table/file_replacement.h"

namespace kelo_query {
namespace {

// Replaces a file by filling a temporary one beside it and then moving that over the target.
// ReplaceFileContents drives the steps: CreateTemporaryBeside opens the new file, the bytes are
// written and flushed, the handle is closed, and only then is the target touched. The first
// failing step and its error code are kept while cleanup runs, and Failed turns them into one
// line.
std::string Failed(const std::string& path, const char* step, DWORD code) {
    char reason[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reason, sizeof reason, nullptr);
    std::string shown(reason, length);
    // System messages usually end in a full stop and a line break, which would split the one-line
    // error.
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r' || shown.back() == '.'))
        shown.pop_back();
    // FormatMessageA returns 0 when it has no text for the code, so the number is shown instead.
    if (shown.empty()) shown = "error " + std::to_string(code);
    return "cannot write " + Quoted(path) + ": " + step + ": " + shown;
}

// A new file beside `target` (its name and a unique ending), open for writing.
HANDLE CreateTemporaryBeside(const std::wstring& target, std::wstring& temporary) {
    // Tries up to 100 names (attempts 0 to 99). CREATE_NEW refuses a name already taken, and
    // adding `attempt` to the tick count moves on to another even within one tick.
    for (unsigned attempt = 0;; ++attempt) {
        temporary = target + L".kelo-fmt-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                    std::to_wstring(GetTickCount64() + attempt);
        const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        // Another error than a taken name would not be cured by a new name, so it ends the loop at
        // once, with the last error left for the caller.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS || attempt == 99)
            return file;
    }
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string& error) {
    const std::wstring target = platform::FileSystemPath(path);
    if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
        error = Failed(path, "cannot find it", GetLastError());
        return false;
    }
    std::wstring temporary;
    const HANDLE file = CreateTemporaryBeside(target, temporary);
    if (file == INVALID_HANDLE_VALUE) {
        error = Failed(path, "cannot make a temporary file beside it", GetLastError());
        return false;
    }
    const char* step = nullptr;
    DWORD code = 0;
    // Takes the code at once, since later calls such as CloseHandle may change the last error.
    const auto fail = [&](const char* what) {
        if (step != nullptr) return;
        step = what;
        code = GetLastError();
    };
    while (step == nullptr && !bytes.empty()) {
        DWORD written = 0;
        // WriteFile counts in a DWORD, so a size_t length is cut to 1 MiB at a time: 2.5 MiB goes
        // as 1,048,576, 1,048,576 and 524,288 bytes.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            fail("cannot write the temporary file");
        } else {
            bytes.remove_prefix(written);
        }
    }
    if (step == nullptr && !FlushFileBuffers(file)) fail("cannot flush the temporary file");
    // Closed whether or not a step failed, and before the move: the handle was opened with no
    // sharing, which would block it.
    if (!CloseHandle(file)) fail("cannot close the temporary file");
    // MoveFileExW runs only if ReplaceFileW fails, so the code reported is that of the second
    // attempt.
    if (step == nullptr &&
        !ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                      nullptr, nullptr) &&
        !MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        fail("cannot move the temporary file over it");
    }
    if (step != nullptr) {
        // `code` was saved earlier, so deleting the file cannot change the reason shown.
        DeleteFileW(temporary.c_str());
        error = Failed(path, step, code);
        return false;
    }
    return true;
}

}  // namespace kelo_query

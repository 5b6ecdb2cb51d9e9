// SPDX-License-Identifier: MIT
// The file is held open, shared so that others may still read, write and rename it,
// from before it is read until just before it is replaced. The temporary file is
// marked, as soon as it is made, to be removed when its handle closes, so that the
// system removes it whatever ends the process (Ctrl-C, a closed console,
// TerminateProcess, a crash); the mark is cleared just before the rename. ReplaceFileW
// keeps the original's attributes and security; where it cannot be used (a file system
// without it), MoveFileExW replaces the file all the same. Paths are UTF-8, made wide
// (and long ones \\?\-prefixed) by the platform layer.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "fmt/file_replacement.h"
#include "platform/file_system_path.h"

namespace kelo::query {
namespace {

// Closes the handle it holds.
class Handle {
  public:
    Handle() = default;
    explicit Handle(HANDLE value) : value_(value) {}
    Handle(Handle&& other) noexcept : value_(std::exchange(other.value_, INVALID_HANDLE_VALUE)) {}
    Handle& operator=(Handle&& other) noexcept {
        std::swap(value_, other.value_);
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    HANDLE get() const { return value_; }
    explicit operator bool() const { return value_ != INVALID_HANDLE_VALUE; }
    // Closes it now, with CloseHandle's answer.
    bool Close() {
        const HANDLE value = std::exchange(value_, INVALID_HANDLE_VALUE);
        return value == INVALID_HANDLE_VALUE || CloseHandle(value) != 0;
    }

  private:
    HANDLE value_ = INVALID_HANDLE_VALUE;
};

std::string SystemText(DWORD code) {
    char reason[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reason, sizeof reason, nullptr);
    std::string shown(reason, length);
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r' || shown.back() == '.'))
        shown.pop_back();
    if (shown.empty()) shown = "error " + std::to_string(code);
    return shown;
}

std::string Reason(const char* step, DWORD code) {
    return std::string(step) + ": " + SystemText(code);
}

// "NAME.kelo-fmt-PID-N" beside the file at `path`, with NAME cut (between characters)
// so that the whole is a name the file system takes, however long the file's own.
std::wstring TemporaryPath(const std::string& path, unsigned attempt) {
    constexpr std::size_t kNameRoom = 200;
    const std::size_t slash = path.find_last_of("\\/");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::size_t kept = std::min(path.size() - start, kNameRoom);
    while (kept > 0 && start + kept < path.size() && (path[start + kept] & 0xC0) == 0x80) --kept;
    return kelo::platform::FileSystemPath(path.substr(0, start + kept) + ".kelo-fmt-" +
                                          std::to_string(GetCurrentProcessId()) + "-" +
                                          std::to_string(GetTickCount64() + attempt));
}

// A new file beside the file at `path`, open for writing and for its removal.
HANDLE CreateTemporaryBeside(const std::string& path, std::wstring& temporary) {
    for (unsigned attempt = 0;; ++attempt) {
        temporary = TemporaryPath(path, attempt);
        const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS || attempt == 99)
            return file;
    }
}

// Marks the file open as `file` to be removed by the system when its last handle
// closes, however that comes, or (`removed` false) clears the mark. Unlike
// FILE_FLAG_DELETE_ON_CLOSE, the mark can be cleared.
bool RemovedOnClose(HANDLE file, bool removed) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = removed;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

std::uint64_t Size(const BY_HANDLE_FILE_INFORMATION& information) {
    return (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
}

// Whether the file `file` is still as it was opened (`before`) and read: `target` leads
// to it, its size and time of last writing are as they were, and it holds the bytes
// `read`, no more.
std::string Changed(HANDLE file, const std::wstring& target,
                    const BY_HANDLE_FILE_INFORMATION& before, std::string_view read) {
    using replacement_reasons::kChanged;
    BY_HANDLE_FILE_INFORMATION now{};
    if (!GetFileInformationByHandle(file, &now))
        return Reason("cannot look at it again", GetLastError());
    const Handle named(CreateFileW(target.c_str(), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION found{};
    if (!named || !GetFileInformationByHandle(named.get(), &found) || !SameFile(found, now))
        return replacement_reasons::kMoved;
    if (Size(now) != Size(before) || Size(now) != read.size() ||
        CompareFileTime(&now.ftLastWriteTime, &before.ftLastWriteTime) != 0) {
        return kChanged;
    }
    // The table was read by its path: the bytes read must be this file's.
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return Reason("cannot read it again", GetLastError());
    std::array<char, std::size_t{1} << 16> chunk;
    for (std::size_t at = 0;;) {
        DWORD got = 0;
        if (!ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr))
            return Reason("cannot read it again", GetLastError());
        if (got == 0) return at == read.size() ? std::string() : kChanged;
        if (at + got > read.size() || std::memcmp(chunk.data(), read.data() + at, got) != 0)
            return kChanged;
        at += got;
    }
}

}  // namespace

struct FileReplacement::Held {
    std::wstring target;
    Handle file;  // open for reading, shared
    BY_HANDLE_FILE_INFORMATION information{};
};

void FileReplacement::HeldDeleter::operator()(Held* held) const {
    std::default_delete<Held>()(held);
}

std::string FileReplacement::Hold(const std::string& path,
                                  std::unique_ptr<Held, HeldDeleter>& held) {
    held.reset(new Held);
    held->target = kelo::platform::FileSystemPath(path);
    const DWORD attributes = GetFileAttributesW(held->target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Reason("cannot find it", GetLastError());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "it is a directory";
    held->file = Handle(CreateFileW(held->target.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!held->file) return Reason("cannot open it", GetLastError());
    // CON, NUL, a pipe: nothing a new file can take the place of.
    if (GetFileType(held->file.get()) != FILE_TYPE_DISK) return "it is not a regular file";
    BY_HANDLE_FILE_INFORMATION& information = held->information;
    if (!GetFileInformationByHandle(held->file.get(), &information))
        return Reason("cannot look at it", GetLastError());
    if (information.nNumberOfLinks > 1)
        return replacement_reasons::HardLinks(information.nNumberOfLinks);
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) return "it is read-only";
    return {};
}

std::string FileReplacement::ReplaceHeld(std::string_view read, std::string_view bytes) {
    Held& held = *held_;
    std::wstring temporary;
    Handle file(CreateTemporaryBeside(path_, temporary));
    if (!file) return Reason("cannot make a temporary file beside it", GetLastError());
    std::string reason;
    const auto fail = [&](const char* step) {
        if (reason.empty()) reason = Reason(step, GetLastError());
    };
    // From here until the mark is cleared, the temporary file goes with its handle.
    bool marked = RemovedOnClose(file.get(), true);
    if (!marked) fail("cannot mark the temporary file to be removed");
    while (reason.empty() && !bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        if (!WriteFile(file.get(), bytes.data(), chunk, &written, nullptr) || written == 0) {
            fail("cannot write the temporary file");
        } else {
            bytes.remove_prefix(written);
        }
    }
    if (reason.empty() && !FlushFileBuffers(file.get())) fail("cannot flush the temporary file");
    // Checked last, right before the replacing, so that a change made meanwhile is seen;
    // then the file is let go, for ReplaceFileW to take.
    if (reason.empty()) reason = Changed(held.file.get(), held.target, held.information, read);
    held.file.Close();
    // ReplaceFileW opens the temporary file by its name and alone: the mark is cleared
    // and the handle closed right before it. A process ended after the clearing and
    // before the rename (a few calls) leaves the file.
    if (reason.empty()) {
        marked = !RemovedOnClose(file.get(), false);
        if (marked) fail("cannot keep the temporary file");
    }
    if (!file.Close()) fail("cannot close the temporary file");
    if (reason.empty() &&
        !ReplaceFileW(held.target.c_str(), temporary.c_str(), nullptr,
                      REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) &&
        !MoveFileExW(temporary.c_str(), held.target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        fail("cannot move the temporary file over it");
    }
    // A marked file went when its handle closed.
    if (!reason.empty() && !marked) DeleteFileW(temporary.c_str());
    return reason;
}

}  // namespace kelo::query

// SPDX-License-Identifier: MIT
// Opened with CreateFileW, so that a path outside the ANSI code page, or longer than
// MAX_PATH, opens (platform/file_system_path.h); then read through a C runtime
// descriptor. A named pipe or a device such as NUL opens at once and is told apart by
// its type.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

#include "device_table/file_access.h"
#include "platform/file_system_path.h"

namespace kelo::device_table::file_access {
namespace {

// The errno that tells a failed open's reason as strerror words it.
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_PARAMETER:
            return EINVAL;
        default:
            return EIO;
    }
}

}  // namespace

int Open(const std::string& path) {
    // Shared for writing and deleting too: an editor that holds the table open does not
    // keep it from being read. Not inherited by child processes.
    const HANDLE handle =
        CreateFileW(kelo::platform::FileSystemPath(path).c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
        return -1;
    }
    // Binary: without _O_TEXT, no CR LF folding and no end at a Ctrl-Z.
    const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_RDONLY);
    if (descriptor < 0) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return descriptor;
}

bool IsDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(kelo::platform::FileSystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Describe(int descriptor, Status& status) {
    struct _stat64 described {};
    if (_fstat64(descriptor, &described) != 0) return false;
    const auto type = described.st_mode & _S_IFMT;
    status.kind = type == _S_IFREG   ? Kind::Regular
                  : type == _S_IFDIR ? Kind::Directory
                                     : Kind::Other;
    status.size = static_cast<std::uint64_t>(described.st_size);
    // The last write in 100 ns units, where the C runtime gives whole seconds.
    BY_HANDLE_FILE_INFORMATION information{};
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (status.kind == Kind::Regular && GetFileInformationByHandle(handle, &information)) {
        status.modified = (std::uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32) |
                          information.ftLastWriteTime.dwLowDateTime;
    } else {
        status.modified = static_cast<std::uint64_t>(described.st_mtime);
    }
    return true;
}

long long ReadSome(int descriptor, char* data, std::size_t size) {
    return _read(descriptor, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

void Close(int descriptor) { _close(descriptor); }

void Pause(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

int StandardInput() {
    _setmode(0, _O_BINARY);
    return 0;
}

}  // namespace kelo::device_table::file_access

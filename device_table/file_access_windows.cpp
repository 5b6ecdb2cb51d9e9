// SPDX-License-Identifier: MIT
// Through the C runtime's descriptors: a named pipe or a device such as NUL opens at
// once and is told apart by its type.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>

#include "device_table/file_access.h"

namespace device_table::file_access {

int Open(const std::string& path) {
    return _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

bool IsDirectory(const std::string& path) {
    struct _stat64 status {};
    return _stat64(path.c_str(), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR;
}

bool Describe(int descriptor, Kind& kind, std::uint64_t& size) {
    struct _stat64 status {};
    if (_fstat64(descriptor, &status) != 0) return false;
    const auto type = status.st_mode & _S_IFMT;
    kind = type == _S_IFREG ? Kind::Regular : type == _S_IFDIR ? Kind::Directory : Kind::Other;
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

long long ReadSome(int descriptor, char* data, std::size_t size) {
    return _read(descriptor, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

void Close(int descriptor) { _close(descriptor); }

int StandardInput() {
    _setmode(0, _O_BINARY);
    return 0;
}

}  // namespace device_table::file_access

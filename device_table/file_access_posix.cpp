// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "device_table/file_access.h"

namespace device_table::file_access {

int Open(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool IsDirectory(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool Describe(int descriptor, Kind& kind, std::uint64_t& size) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return false;
    kind = S_ISREG(status.st_mode)   ? Kind::Regular
           : S_ISDIR(status.st_mode) ? Kind::Directory
                                     : Kind::Other;
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

long long ReadSome(int descriptor, char* data, std::size_t size) {
    for (;;) {
        const ssize_t count = read(descriptor, data, size);
        if (count >= 0 || errno != EINTR) return count;
    }
}

void Close(int descriptor) { close(descriptor); }

int StandardInput() { return STDIN_FILENO; }

}  // namespace device_table::file_access

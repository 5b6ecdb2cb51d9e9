// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "device_table/file_access.h"

namespace kelo::device_table::file_access {

int Open(const std::string& path) {
    // O_NONBLOCK stays set on the descriptor after the open, which is why ReadSome has to deal
    // with EAGAIN.
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool IsDirectory(const std::string& path) {
    struct stat status {};
    // Follows symbolic links, so a link to a directory counts as one. A failing stat gives false
    // and overwrites errno, so a caller that needs the earlier reason saves it first.
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool Describe(int descriptor, Status& status) {
    struct stat described {};
    if (fstat(descriptor, &described) != 0) return false;
    status.kind = S_ISREG(described.st_mode)   ? Kind::Regular
                  : S_ISDIR(described.st_mode) ? Kind::Directory
                                               : Kind::Other;
    status.size = static_cast<std::uint64_t>(described.st_size);
    // Nanoseconds in one number: 2 s and 5 ns give 2000000005.
    status.modified = static_cast<std::uint64_t>(described.st_mtim.tv_sec) * 1'000'000'000u +
                      static_cast<std::uint64_t>(described.st_mtim.tv_nsec);
    return true;
}

long long ReadSome(int descriptor, char* data, std::size_t size) {
    for (;;) {
        const ssize_t count = read(descriptor, data, size);
        if (count >= 0) return count;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // The caller's descriptor stays as it is: the data is waited for here.
            pollfd ready{descriptor, POLLIN, 0};
            // Waits without a time limit. Once poll returns, or a signal interrupts it, the loop
            // tries the read again.
            if (poll(&ready, 1, -1) < 0 && errno != EINTR) return -1;
        } else if (errno != EINTR) {
            return -1;
        }
    }
}

void Close(int descriptor) { close(descriptor); }

void Pause(int milliseconds) {
    timespec wait{milliseconds / 1000, (milliseconds % 1000) * 1'000'000L};
    // An interrupted nanosleep writes the time left into `wait`, so the next call sleeps only the
    // remainder and not the whole pause again.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

int StandardInput() { return STDIN_FILENO; }

}  // namespace kelo::device_table::file_access

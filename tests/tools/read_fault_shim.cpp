// SPDX-License-Identifier: MIT
// Loaded with LD_PRELOAD: read() of the file named by KELO_READ_FAULT_FILE fails with
// EIO once KELO_READ_FAULT_AFTER bytes of it have been read, as on a failing disk.
// Every other read goes through untouched.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

using Read = ssize_t (*)(int, void*, size_t);

bool IsFaultyFile(int descriptor) {
    const char* path = std::getenv("KELO_READ_FAULT_FILE");
    struct stat faulty {};
    struct stat opened {};
    return path != nullptr && stat(path, &faulty) == 0 && fstat(descriptor, &opened) == 0 &&
           faulty.st_dev == opened.st_dev && faulty.st_ino == opened.st_ino;
}

}  // namespace

extern "C" ssize_t read(int descriptor, void* buffer, size_t count) {
    static const Read next = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    if (!IsFaultyFile(descriptor)) return next(descriptor, buffer, count);
    const char* after = std::getenv("KELO_READ_FAULT_AFTER");
    const off_t good = after == nullptr ? 0 : std::atol(after);
    const off_t at = lseek(descriptor, 0, SEEK_CUR);
    if (at < 0 || at >= good) {
        errno = EIO;
        return -1;
    }
    return next(descriptor, buffer, std::min(count, static_cast<size_t>(good - at)));
}

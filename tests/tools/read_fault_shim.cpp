// SPDX-License-Identifier: MIT
// Loaded with LD_PRELOAD, two faults of the disk and of other programs:
// - read() of the file named by KELO_READ_FAULT_FILE fails with EIO once
//   KELO_READ_FAULT_AFTER bytes of it have been read, as on a failing disk;
// - the file named by KELO_REWRITE_FILE is rewritten in place (truncated, then written
//   with the bytes of KELO_REWRITE_WITH) while it is read: the first read from its start
//   gets half of it, and the file is rewritten before the next, at most
//   KELO_REWRITE_TIMES times in the process.
// Every other read goes through untouched.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

using Read = ssize_t (*)(int, void*, size_t);

Read NextRead() {
    static const Read next = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    return next;
}

bool IsFile(int descriptor, const char* variable) {
    const char* path = std::getenv(variable);
    struct stat named {};
    struct stat opened {};
    return path != nullptr && stat(path, &named) == 0 && fstat(descriptor, &opened) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

ssize_t FailingRead(int descriptor, void* buffer, size_t count) {
    const char* after = std::getenv("KELO_READ_FAULT_AFTER");
    const off_t good = after == nullptr ? 0 : std::atol(after);
    const off_t at = lseek(descriptor, 0, SEEK_CUR);
    if (at < 0 || at >= good) {
        errno = EIO;
        return -1;
    }
    return NextRead()(descriptor, buffer, std::min(count, static_cast<size_t>(good - at)));
}

std::string Contents(const char* path) {
    std::string bytes;
    const int file = open(path, O_RDONLY);
    if (file < 0) return bytes;
    char piece[4096];
    for (ssize_t count; (count = NextRead()(file, piece, sizeof piece)) > 0;)
        bytes.append(piece, static_cast<size_t>(count));
    close(file);
    return bytes;
}

// Truncates the file and writes the new bytes, and moves its time of last writing on by
// a second, so that a coarse clock cannot hide the change.
void Rewrite(int descriptor) {
    const char* path = std::getenv("KELO_REWRITE_FILE");
    const char* with = std::getenv("KELO_REWRITE_WITH");
    if (path == nullptr || with == nullptr) return;
    const std::string bytes = Contents(with);
    struct stat before {};
    fstat(descriptor, &before);
    const int file = open(path, O_WRONLY | O_TRUNC);
    if (file < 0) return;
    if (write(file, bytes.data(), bytes.size()) < 0) {
        close(file);
        return;
    }
    timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    times[1].tv_sec += 1;
    futimens(file, times);
    close(file);
}

ssize_t RewrittenRead(int descriptor, void* buffer, size_t count) {
    static int rewrites = 0;
    const char* times = std::getenv("KELO_REWRITE_TIMES");
    if (lseek(descriptor, 0, SEEK_CUR) != 0 || rewrites >= (times ? std::atoi(times) : 1))
        return NextRead()(descriptor, buffer, count);
    ++rewrites;
    struct stat status {};
    fstat(descriptor, &status);
    const ssize_t half = NextRead()(descriptor, buffer,
                                    std::min(count, static_cast<size_t>(status.st_size / 2 + 1)));
    Rewrite(descriptor);
    return half;
}

}  // namespace

extern "C" ssize_t read(int descriptor, void* buffer, size_t count) {
    if (IsFile(descriptor, "KELO_READ_FAULT_FILE")) return FailingRead(descriptor, buffer, count);
    if (IsFile(descriptor, "KELO_REWRITE_FILE")) return RewrittenRead(descriptor, buffer, count);
    return NextRead()(descriptor, buffer, count);
}

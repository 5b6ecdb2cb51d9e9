// SPDX-License-Identifier: MIT
// Loaded with LD_PRELOAD (into kelo-query, or into the wine process that runs
// kelo-query.exe, which writes files with write() too): the files of the folder
// KELO_WRITE_FAULT_DIR fail or wait as KELO_WRITE_FAULT says, a list of these, split by
// commas:
//   EROFS       a read-only folder (root writes through missing write bits): no file can
//               be made there (openat with O_CREAT or O_TMPFILE), none renamed into it;
//   ENOSPC      a full disk: a write to a file there fails once its first 8 bytes are written;
//   NO_TMPFILE  a file system without unnamed files: openat with O_TMPFILE fails there;
//   RUN         the first write to a file there first runs the shell command
//               KELO_WRITE_FAULT_RUN, as another process changing things meanwhile;
//   STALL       the first write to a file there makes the file KELO_WRITE_STALL_MARK
//               and waits for a signal, for good;
//   STALL_RENAME the same, at the rename of a file into the folder.
// Everything else goes through untouched.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool Faults(const char* fault) {
    const char* chosen = std::getenv("KELO_WRITE_FAULT");
    if (chosen == nullptr) return false;
    const std::string list = std::string(",") + chosen + ",";
    return list.find(std::string(",") + fault + ",") != std::string::npos;
}

bool InFaultyFolder(const std::string& path) {
    const char* folder = std::getenv("KELO_WRITE_FAULT_DIR");
    return folder != nullptr && path.compare(0, std::strlen(folder), folder) == 0;
}

std::string DescriptorPath(int descriptor) {
    char path[PATH_MAX] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = readlink(link.c_str(), path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

// `path` as it is reached from the folder `descriptor`.
std::string PathAt(int descriptor, const char* path) {
    if (path == nullptr) return {};
    if (path[0] == '/' || descriptor == AT_FDCWD) return path;
    return DescriptorPath(descriptor) + "/" + path;
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

[[noreturn]] void Stall() {
    if (const char* mark = std::getenv("KELO_WRITE_STALL_MARK")) {
        const int made = open(mark, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (made >= 0) close(made);
    }
    for (;;) pause();
}

// The file-making half of openat: a fault, or -1 with errno 0 for none.
int OpenFault(int folder, const char* path, int flags) {
    const bool makes = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    if (!makes || !InFaultyFolder(PathAt(folder, path))) return 0;
    if (Faults("EROFS")) return EROFS;
    if (Faults("NO_TMPFILE") && (flags & O_TMPFILE) == O_TMPFILE) return EOPNOTSUPP;
    return 0;
}

mode_t ModeArgument(int flags, va_list arguments) {
    const bool takesMode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    return takesMode ? static_cast<mode_t>(va_arg(arguments, unsigned)) : 0;
}

}  // namespace

extern "C" int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
    if (const int fault = OpenFault(folder, path, flags)) {
        errno = fault;
        return -1;
    }
    return next(folder, path, flags, mode);
}

// The same function, under the name that large-file builds call.
extern "C" int openat64(int folder, const char* path, int flags, ...)
    __attribute__((alias("openat")));

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
    if (InFaultyFolder(PathAt(toFolder, to))) {
        if (Faults("STALL_RENAME")) Stall();
        if (Faults("EROFS")) {
            errno = EROFS;
            return -1;
        }
    }
    return next(fromFolder, from, toFolder, to);
}

extern "C" ssize_t write(int descriptor, const void* buffer, size_t count) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    static bool ran = false;
    const bool faulty = (Faults("ENOSPC") || Faults("RUN") || Faults("STALL")) &&
                        InFaultyFolder(DescriptorPath(descriptor));
    if (!faulty) return next(descriptor, buffer, count);
    if (Faults("STALL")) Stall();
    if (Faults("RUN") && !ran) {
        ran = true;
        unsetenv("LD_PRELOAD");
        if (const char* command = std::getenv("KELO_WRITE_FAULT_RUN")) {
            if (std::system(command) != 0) std::abort();
        }
    }
    if (!Faults("ENOSPC")) return next(descriptor, buffer, count);
    constexpr off_t kRoom = 8;
    const off_t at = lseek(descriptor, 0, SEEK_CUR);
    if (at < 0 || at >= kRoom) {
        errno = ENOSPC;
        return -1;
    }
    return next(descriptor, buffer, std::min(count, static_cast<size_t>(kRoom - at)));
}

// SPDX-License-Identifier: MIT
// Loaded with LD_PRELOAD: the files of the folder KELO_WRITE_FAULT_DIR fail as
// KELO_WRITE_FAULT says, as root's writes never fail on a folder without write bits:
//   EROFS   a read-only folder: no file can be made there (mkstemp), none renamed into it;
//   ENOSPC  a full disk: a write to a file there fails once its first 8 bytes are written.
// Everything else goes through untouched.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool Faults(const char* fault) {
    const char* chosen = std::getenv("KELO_WRITE_FAULT");
    return chosen != nullptr && std::strcmp(chosen, fault) == 0;
}

bool InFaultyFolder(const char* path) {
    const char* folder = std::getenv("KELO_WRITE_FAULT_DIR");
    return folder != nullptr && path != nullptr &&
           std::strncmp(path, folder, std::strlen(folder)) == 0;
}

bool DescriptorInFaultyFolder(int descriptor) {
    char path[PATH_MAX] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = readlink(link.c_str(), path, sizeof path - 1);
    return length > 0 && InFaultyFolder(path);
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int mkstemp(char* pattern) {
    static const auto next = Next<int (*)(char*)>("mkstemp");
    if (Faults("EROFS") && InFaultyFolder(pattern)) {
        errno = EROFS;
        return -1;
    }
    return next(pattern);
}

extern "C" int rename(const char* from, const char* to) {
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    if (Faults("EROFS") && InFaultyFolder(to)) {
        errno = EROFS;
        return -1;
    }
    return next(from, to);
}

extern "C" ssize_t write(int descriptor, const void* buffer, size_t count) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (!Faults("ENOSPC") || !DescriptorInFaultyFolder(descriptor))
        return next(descriptor, buffer, count);
    constexpr off_t kRoom = 8;
    const off_t at = lseek(descriptor, 0, SEEK_CUR);
    if (at < 0 || at >= kRoom) {
        errno = ENOSPC;
        return -1;
    }
    return next(descriptor, buffer, std::min(count, static_cast<size_t>(kRoom - at)));
}

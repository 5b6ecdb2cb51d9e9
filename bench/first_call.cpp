// SPDX-License-Identifier: MIT
// One fresh process's first call, for the FirstCall benchmark, which runs it:
//   kelo_first_call export TABLE   the first export call with the stand-in store on
//                                  TABLE: timed from just before the call to its answer
//   kelo_first_call floor TABLE    the floor: TABLE read once into a new buffer with
//                                  read(), and its line ends found with memchr
// Prints the nanoseconds taken and the process's peak resident size in KiB.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "KeloCaptureCardID.h"
#include "device_tables.h"

namespace {

using Clock = std::chrono::steady_clock;

bool ReadAndFindLines(const char* path, std::size_t& lines) {
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    struct stat status {};
    if (::fstat(file, &status) != 0) return false;
    const auto size = static_cast<std::size_t>(status.st_size);
    const auto buffer = std::make_unique_for_overwrite<char[]>(size);
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::read(file, buffer.get() + filled, size - filled);
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(file);
    lines = 0;
    for (const char* at = buffer.get(); at < buffer.get() + filled; ++lines) {
        const void* end =
            std::memchr(at, '\n', static_cast<std::size_t>(buffer.get() + filled - at));
        if (end == nullptr) break;
        at = static_cast<const char*>(end) + 1;
    }
    return filled == size;
}

// The process's own high-water mark (VmHWM). getrusage's figure would not do: it keeps
// the peak of the process that started this one, from before the exec.
long PeakResidentKibibytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelo_first_call export|floor TABLE\n");
        return 2;
    }
    const std::string mode = argv[1];
    std::string device = kelo::bench::DeviceIdentifier(4321);
    char destination[256];
    long answer = 0;
    Clock::time_point start, end;
    if (mode == "export") {
        ::setenv("TABULOR_DEVICE_TABLE", argv[2], 1);
        start = Clock::now();
        answer = GetStreamEngineName(device.data(), destination, 255) ? 1 : 0;
        end = Clock::now();
    } else if (mode == "floor") {
        std::size_t lines = 0;
        start = Clock::now();
        answer = ReadAndFindLines(argv[2], lines) ? static_cast<long>(lines) : 0;
        end = Clock::now();
    } else {
        std::fprintf(stderr, "kelo_first_call: no mode %s\n", argv[1]);
        return 2;
    }
    if (answer == 0) {
        std::fprintf(stderr, "kelo_first_call: %s gave no answer on %s\n", argv[1], argv[2]);
        return 1;
    }
    std::printf("%lld %ld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()),
                PeakResidentKibibytes());
    return 0;
}

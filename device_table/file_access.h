// SPDX-License-Identifier: MIT
// The few file calls that differ between POSIX and Windows, for reading a table's
// bytes (table_bytes.cpp). Failures leave the reason in errno.
#ifndef KELO_DEVICE_TABLE_FILE_ACCESS_H
#define KELO_DEVICE_TABLE_FILE_ACCESS_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelo::device_table::file_access {

enum class Kind { Regular, Directory, Other };

// Opens `path` for reading without waiting for anything (a FIFO with no writer opens
// at once). A descriptor, or -1.
int Open(const std::string& path);

// Whether `path` names a directory; the reason some systems give for failing to open one
// does not say so.
bool IsDirectory(const std::string& path);

// What an open file is, how long, and when it was last written (in the system's own
// units, finer than a second): what tells that it changed while it was read.
struct Status {
    Kind kind = Kind::Other;
    std::uint64_t size = 0;
    std::uint64_t modified = 0;

    bool operator==(const Status&) const = default;
};

// The open file's status. False on failure.
bool Describe(int descriptor, Status& status);

// Up to `size` bytes into `data`: the count read, 0 at the end, -1 on failure. A
// descriptor without data yet that would not wait (a non-blocking pipe) is waited for.
long long ReadSome(int descriptor, char* data, std::size_t size);

void Close(int descriptor);

// Waits `milliseconds`.
void Pause(int milliseconds);

// The descriptor of standard input, set to give its bytes as they are (on Windows: no
// CR LF folding, and no end at a Ctrl-Z).
int StandardInput();

}  // namespace kelo::device_table::file_access

#endif  // KELO_DEVICE_TABLE_FILE_ACCESS_H

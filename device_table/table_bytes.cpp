// SPDX-License-Identifier: MIT
#include "device_table/table_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "device_table/file_access.h"

namespace kelo::device_table {
namespace {

// How often a table that changes while it is read is read before it is refused.
constexpr int kReadings = 3;

// How much of the start of a table is looked at to tell its encoding.
constexpr std::size_t kSample = 4096;

// UTF-16 without a byte order mark: each ASCII character (the brackets, the keys, '=',
// the line ends) leaves a zero byte on one side of its pair. Mostly Chinese or Japanese
// text leaves fewer, but still many on that side and next to none on the other; a NUL
// in a UTF-8 table is a stray, or a few.
const char* Utf16Order(std::string_view bytes) {
    const std::string_view sample = bytes.substr(0, kSample & ~std::size_t{1});
    if (sample.size() < 2) return nullptr;
    std::size_t zeros[2] = {0, 0};
    for (std::size_t i = 0; i < sample.size(); ++i) {
        if (sample[i] == '\0') ++zeros[i % 2];
    }
    const std::size_t pairs = sample.size() / 2;
    const auto many = [&](std::size_t count) { return count >= 4 && count * 16 >= pairs; };
    const auto fewBeside = [](std::size_t count, std::size_t other) { return count * 8 <= other; };
    if (many(zeros[1]) && fewBeside(zeros[0], zeros[1])) return "little-endian";
    if (many(zeros[0]) && fewBeside(zeros[1], zeros[0])) return "big-endian";
    return nullptr;
}

// How often `byte` occurs: memchr from one to the next reads a vector at a time, where
// std::count reads a byte at a time (16 ms against 2 for a 10 MB table).
std::size_t CountByte(std::string_view bytes, char byte) {
    if (bytes.empty()) return 0;
    std::size_t count = 0;
    for (const char *at = bytes.data(), *end = bytes.data() + bytes.size();; ++at, ++count) {
        at = static_cast<const char*>(std::memchr(at, byte, static_cast<std::size_t>(end - at)));
        if (at == nullptr) return count;
    }
}

bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

// Closes the descriptor it holds.
class OpenFile {
  public:
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (descriptor_ >= 0) file_access::Close(descriptor_);
    }
    int get() const { return descriptor_; }

  private:
    int descriptor_;
};

std::string TooLarge() {
    return "it is larger than " + std::to_string(kTableSizeLimit >> 20) + " MiB";
}

// Reads to the end into `bytes`, whose size is the expected length plus one; the
// file may have grown or shrunk since its size was taken.
std::string ReadToEnd(int descriptor, std::string& bytes) {
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > kTableSizeLimit) return TooLarge();
            bytes.resize(std::min(bytes.size() * 2, kTableSizeLimit + 1));
        }
        const long long count =
            file_access::ReadSome(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (count < 0) return std::strerror(errno);
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return {};
}

// Reads the file once; `changed` tells whether it was written to meanwhile: its size or
// its time of last writing differs after the reading from before it, or the bytes read
// are not as many as it held.
std::string ReadOnce(const std::string& path, std::string& bytes, bool& changed) {
    const OpenFile file(file_access::Open(path));
    if (file.get() < 0) {
        const int reason = errno;
        return file_access::IsDirectory(path) ? "it is a directory" : std::strerror(reason);
    }
    file_access::Status before;
    if (!file_access::Describe(file.get(), before)) return std::strerror(errno);
    if (before.kind == file_access::Kind::Directory) return "it is a directory";
    if (before.kind != file_access::Kind::Regular) return "it is not a regular file";
    if (before.size > kTableSizeLimit) return TooLarge();
    bytes.resize(static_cast<std::size_t>(before.size) + 1);
    if (std::string error = ReadToEnd(file.get(), bytes); !error.empty()) return error;
    file_access::Status after;
    if (!file_access::Describe(file.get(), after)) return std::strerror(errno);
    changed = after != before || bytes.size() != before.size;
    return {};
}

// A table rewritten in place while it is read gives a mix of two tables: it is read
// again, after a pause, until one reading finds it unchanged.
std::string ReadRegularFile(const std::string& path, std::string& bytes) {
    for (int reading = 1;; ++reading) {
        bool changed = false;
        std::string error = ReadOnce(path, bytes, changed);
        if (!error.empty() || !changed) return error;
        if (reading == kReadings) {
            return "it changed while it was read, " + std::to_string(kReadings) +
                   " times; read it again once it is written";
        }
        file_access::Pause(20 * reading);
    }
}

}  // namespace

bool ReadTableBytes(const std::string& path, std::string& bytes, std::string& error) {
    error = ReadRegularFile(path, bytes);
    if (error.empty()) return true;
    bytes.clear();
    return false;
}

bool ReadStandardInputBytes(std::string& bytes, std::string& error) {
    bytes.resize(std::size_t{1} << 16);
    error = ReadToEnd(file_access::StandardInput(), bytes);
    if (error.empty()) return true;
    bytes.clear();
    return false;
}

std::string TableEncodingProblem(std::string_view bytes) {
    using namespace std::string_view_literals;
    const std::string advice = "; save it as UTF-8 or ASCII";
    if (StartsWith(bytes, "\xFF\xFE\0\0"sv) || StartsWith(bytes, "\0\0\xFE\xFF"sv))
        return "the table is UTF-32 text" + advice;
    if (StartsWith(bytes, "\xFF\xFE"sv)) return "the table is UTF-16 (little-endian) text" + advice;
    if (StartsWith(bytes, "\xFE\xFF"sv)) return "the table is UTF-16 (big-endian) text" + advice;
    if (const char* order = Utf16Order(bytes)) {
        return std::string("the table is UTF-16 (") + order + ") text without a byte order mark" +
               advice;
    }
    // Lines that end in CR alone (classic Mac OS) would make the whole table one line.
    const std::size_t feeds = CountByte(bytes, '\n');
    const std::size_t returns = CountByte(bytes, '\r');
    if (returns > 2 * feeds)
        return "the table's lines end in CR alone; save it with LF or CRLF line ends";
    return {};
}

}  // namespace kelo::device_table

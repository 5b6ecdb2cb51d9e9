// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "shared/binary_streams.h"
#include "shared/output.h"

namespace kelo::query {
namespace {

// std::cout's buffer: each LF written as CR LF until the output is made raw, and what
// is written handed to the C runtime's standard output, binary, a piece at a time.
class LineEndBuffer final : public std::streambuf {
  public:
    // The file is borrowed: nothing here closes it.
    explicit LineEndBuffer(std::FILE* file) : file_(file) {}

    // Affects later writes only; what is already in pending_ keeps its CR LFs.
    void MakeRaw() { translating_ = false; }

  protected:
    // No put area is ever set, so single characters arrive here and take the same path as longer
    // writes.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }

    // Copies up to each LF and puts CR LF in its place: "a\nb" is held as "a\r\nb". A CR already
    // before the LF is kept, giving CR CR LF.
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        const char* at = bytes;
        const char* const end = bytes + count;
        while (at < end) {
            const void* newline =
                translating_ ? std::memchr(at, '\n', static_cast<std::size_t>(end - at)) : nullptr;
            const char* stop = newline == nullptr ? end : static_cast<const char*>(newline);
            pending_.append(at, stop);
            if (stop == end) break;
            pending_ += "\r\n";
            at = stop + 1;
        }
        // Tested after the whole write is added, so pending_ may grow past kOutputPiece by a large
        // write. Returning 0 tells the stream that the write failed.
        if (pending_.size() >= kOutputPiece && !WritePending()) return 0;
        return count;
    }

    int sync() override { return WritePending() && std::fflush(file_) == 0 ? 0 : -1; }

  private:
    bool WritePending() {
        const std::size_t written = std::fwrite(pending_.data(), 1, pending_.size(), file_);
        const bool whole = written == pending_.size();
        // Cleared even after a short write, so a later flush does not repeat bytes that already
        // went out.
        pending_.clear();
        return whole;
    }

    std::FILE* file_;
    std::string pending_;
    bool translating_ = true;
};

}  // namespace

StandardOutput::StandardOutput() {
    // Flushed first, so that earlier output leaves under the old mode and buffer.
    std::cout.flush();
    _setmode(_fileno(stdout), _O_BINARY);
    text_ = std::make_unique<LineEndBuffer>(stdout);
    before_ = std::cout.rdbuf(text_.get());
}

StandardOutput::~StandardOutput() {
    // LineEndBuffer writes nothing when destroyed, so the last piece must go out here. The old
    // buffer is then put back before text_ is freed, or std::cout would point to a dead one.
    std::cout.flush();
    std::cout.rdbuf(before_);
}

void UseBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    // Sends the text held so far, its line ends already translated, before translation stops. The
    // cast gives null when no StandardOutput is in place, and then the modes are all there is to
    // set.
    std::cout.flush();
    if (auto* text = dynamic_cast<LineEndBuffer*>(std::cout.rdbuf())) text->MakeRaw();
}

}  // namespace kelo::query

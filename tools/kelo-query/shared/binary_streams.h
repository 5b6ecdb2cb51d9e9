// SPDX-License-Identifier: MIT
// Standard output as the commands write it: text, in the system's line ends, or bytes,
// for the commands whose output is a table or a protocol's bytes.
#ifndef KELO_QUERY_SHARED_BINARY_STREAMS_H
#define KELO_QUERY_SHARED_BINARY_STREAMS_H

#include <memory>
#include <streambuf>

namespace kelo::query {

// For the whole of main, before anything is written: std::cout writes text. On Windows
// each LF goes out as CR LF, as the C runtime's text mode writes it, but translated in
// the tool and handed to the runtime in binary mode a piece (kOutputPiece) at a time:
// the runtime's text mode writes about a kilobyte at a time, each a system call or two
// (under wine a round trip to its server), which made a large report's time that of its
// writes. Nothing changes on POSIX. std::cout is flushed and given its own buffer back
// when this goes.
class StandardOutput {
  public:
    StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;
    ~StandardOutput();

  private:
    // std::cout's buffer while this lives, and the one it had (Windows).
    std::unique_ptr<std::streambuf> text_;
    [[maybe_unused]] std::streambuf* before_ = nullptr;
};

// Makes standard input and output binary where the system would translate line ends
// (Windows: CR LF), so that what is written is written byte for byte. Called before
// anything is written to them; the human-readable reports leave them as they are
// (binary_streams_*.cpp).
void UseBinaryStandardStreams();

}  // namespace kelo::query

#endif  // KELO_QUERY_SHARED_BINARY_STREAMS_H

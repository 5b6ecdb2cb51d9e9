// SPDX-License-Identifier: MIT
// Rewriting a file in place as an editor saves one: a temporary file in the same
// folder, flushed to the disk, given the original's owner, mode and extended
// attributes, then renamed over it (file_replacement_posix.cpp,
// file_replacement_windows.cpp, what is common in file_replacement.cpp).
#ifndef KELO_QUERY_FILE_REPLACEMENT_H
#define KELO_QUERY_FILE_REPLACEMENT_H

#include <memory>
#include <string>
#include <string_view>

namespace kelo::query {

// The reasons that both platforms give for a file not replaced, in one set of words.
namespace replacement_reasons {

inline constexpr const char* kChanged = "it changed while it was laid out; lay it out again";
inline constexpr const char* kMoved =
    "it was moved or replaced while it was laid out; lay it out again";

inline std::string HardLinks(unsigned long links) {
    return "it is one of " + std::to_string(links) +
           " hard links to one file, which a new file in its place would part; write fmt's "
           "output over it instead";
}

}  // namespace replacement_reasons

// A file held open from before it is read until it is replaced, so that only the file
// that was read is written, and only as it was read.
class FileReplacement {
  public:
    FileReplacement();
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Opens the file at `path`, following links, to replace it later. Refuses, with
    // `error` one line that names the file and the reason, a file that a new file in
    // its place would harm or that the user may not write: not a regular file, reached
    // through a process's open file (/dev/stdin), read-only, not writable by the user,
    // or one of several hard links (the others would keep the old text).
    bool Open(const std::string& path, std::string& error);

    // Replaces the opened file's contents with `bytes`, at once: a reader sees the old
    // file or the new one, never part of either. Refused if the file does not hold
    // `read` any more, or its name leads elsewhere now. On any failure (a full disk, a
    // read-only folder, a signal that ends the process) the file is untouched, no
    // temporary file is left, and `error` is one line that names the file and the reason.
    bool Replace(std::string_view read, std::string_view bytes, std::string& error);

  private:
    // The platform's half (file_replacement_posix.cpp, file_replacement_windows.cpp):
    // what holds the file, how it is held and how replaced, each an empty string when
    // done, else the reason (in the words of replacement_reasons where both platforms
    // have the reason).
    struct Held;
    struct HeldDeleter {
        void operator()(Held* held) const;
    };
    static std::string Hold(const std::string& path, std::unique_ptr<Held, HeldDeleter>& held);
    std::string ReplaceHeld(std::string_view read, std::string_view bytes);

    std::string path_;
    std::unique_ptr<Held, HeldDeleter> held_;
};

}  // namespace kelo::query

#endif  // KELO_QUERY_FILE_REPLACEMENT_H

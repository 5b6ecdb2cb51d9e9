// SPDX-License-Identifier: MIT
// Writing a file in place as an editor saves one: a temporary file in the same
// folder, flushed to the disk, given the original's mode, then renamed over it
// (file_replacement_posix.cpp, file_replacement_windows.cpp).
#ifndef KELO_QUERY_FILE_REPLACEMENT_H
#define KELO_QUERY_FILE_REPLACEMENT_H

#include <string>
#include <string_view>

namespace kelo_query {

// Replaces the contents of the file at `path` with `bytes`, at once: a reader sees the
// old file or the new one, never part of either. On any failure (a full disk, a
// read-only folder) the file is untouched, no temporary file is left, and `error` is
// one line that names the file and the reason.
bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace kelo_query

#endif  // KELO_QUERY_FILE_REPLACEMENT_H

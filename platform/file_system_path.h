// SPDX-License-Identifier: MIT
// A UTF-8 path as Windows' wide file calls (CreateFileW, GetFileAttributesW) take it.
// Windows only: POSIX takes the bytes as they are.
#ifndef KELO_PLATFORM_FILE_SYSTEM_PATH_H
#define KELO_PLATFORM_FILE_SYSTEM_PATH_H

#include <string>
#include <string_view>

namespace kelo::platform {

// `path` in UTF-16 (WideFromUtf8). A path whose full form is MAX_PATH (260) characters
// or longer is given as that full form behind the \\?\ prefix (\\?\UNC\ for a share),
// which lifts the limit without the long-path manifest and registry setting: its "/"
// become "\", "." and ".." are resolved, and a relative path is made absolute first, as
// Windows does to a short path. A path that already starts with \\?\ or \\.\, or whose
// full form cannot be told, is passed as it is.
std::wstring FileSystemPath(std::string_view path);

}  // namespace kelo::platform

#endif  // KELO_PLATFORM_FILE_SYSTEM_PATH_H

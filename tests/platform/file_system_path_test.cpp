// SPDX-License-Identifier: MIT
#include "platform/file_system_path.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/wide_text.h"

namespace {

using kelo::platform::FileSystemPath;

// A long run of folders: "C:\" + this is well over MAX_PATH.
std::string Deep(char separator) {
    std::string path;
    for (int i = 0; i < 6; ++i)
        path += "folder " + std::to_string(i) + " of a deep tree, as a package cache makes it" +
                separator;
    return path;
}

// Catches a short path rewritten (a relative one must stay relative for the messages
// that name it, and device names such as NUL must stay devices).
TEST(FileSystemPath, LeavesAShortPathAsItIs) {
    EXPECT_EQ(FileSystemPath("C:/tables/lab.ini"), L"C:/tables/lab.ini");
    EXPECT_EQ(FileSystemPath("tables\\\xe6\x97\xa5\xe6\x9c\xac.ini"), L"tables\\\u65e5\u672c.ini");
    EXPECT_EQ(FileSystemPath("NUL"), L"NUL");
}

// Catches a long path passed without the prefix (it fails to open where the long-path
// setting is off), or prefixed with its "/" and ".." left in (the prefix turns off
// Windows' own clean-up, so such a path would name no file).
TEST(FileSystemPath, GivesALongAbsolutePathThePrefixWithBackslashes) {
    const std::string deep = Deep('/');
    std::wstring expected = L"\\\\?\\C:\\" + kelo::platform::WideFromUtf8(Deep('\\')) + L"lab.ini";
    EXPECT_EQ(FileSystemPath("C:/" + deep + "lab.ini"), expected);
    EXPECT_EQ(FileSystemPath("C:\\" + deep + "skipped\\..\\.\\lab.ini"), expected);
}

// Catches a share given the drive form of the prefix, which names no file.
TEST(FileSystemPath, GivesALongShareTheUncPrefix) {
    EXPECT_EQ(
        FileSystemPath("\\\\server\\share\\" + Deep('\\') + "lab.ini"),
        L"\\\\?\\UNC\\server\\share\\" + kelo::platform::WideFromUtf8(Deep('\\')) + L"lab.ini");
}

// Catches a relative path whose full form is long left relative: Windows would add the
// current folder and fail at MAX_PATH.
TEST(FileSystemPath, MakesALongRelativePathAbsolute) {
    wchar_t current[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, current), 0u);
    std::wstring folder = current;
    if (folder.back() != L'\\') folder += L'\\';
    const std::wstring path = FileSystemPath(Deep('\\') + "lab.ini");
    ASSERT_EQ(path.substr(0, 4), L"\\\\?\\");
    EXPECT_EQ(path.substr(4), folder + kelo::platform::WideFromUtf8(Deep('\\')) + L"lab.ini");
}

// Catches a path given with the prefix already being changed or prefixed twice.
TEST(FileSystemPath, LeavesAPrefixedPathAsItIs) {
    const std::string prefixed = "\\\\?\\C:\\" + Deep('\\') + "lab.ini";
    EXPECT_EQ(FileSystemPath(prefixed), kelo::platform::WideFromUtf8(prefixed));
    EXPECT_EQ(FileSystemPath("\\\\.\\pipe\\kelo"), L"\\\\.\\pipe\\kelo");
}

}  // namespace

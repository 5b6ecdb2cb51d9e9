// SPDX-License-Identifier: MIT
// Reading a table on Windows by a UTF-8 path: names outside the ANSI code page, paths
// longer than MAX_PATH, and the reasons for a refusal.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device_table/table_bytes.h"
#include "platform/wide_text.h"

namespace {

constexpr const char* kTable = "[USB\\VID_F1A0&PID_0101]\nFriendlyName = Example\n";

// A folder of this test's own under the temporary folder, reached by its \\?\ form so
// that the fixtures can be made at any depth; removed afterwards.
class WideTablePaths : public ::testing::Test {
  protected:
    void SetUp() override {
        wchar_t temporary[MAX_PATH + 1];
        ASSERT_GT(GetTempPathW(MAX_PATH + 1, temporary), 0u);
        root_ = kelo::platform::Utf8FromWide(temporary) + "file_access_windows_test_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        MakeFolder(root_);
    }
    void TearDown() override {
        for (auto file = made_.rbegin(); file != made_.rend(); ++file) {
            const std::wstring path = Prefixed(*file);
            if (!DeleteFileW(path.c_str())) RemoveDirectoryW(path.c_str());
        }
    }

    static std::wstring Prefixed(const std::string& path) {
        return L"\\\\?\\" + kelo::platform::WideFromUtf8(path);
    }
    void MakeFolder(const std::string& path) {
        ASSERT_TRUE(CreateDirectoryW(Prefixed(path).c_str(), nullptr) ||
                    GetLastError() == ERROR_ALREADY_EXISTS)
            << path;
        made_.push_back(path);
    }
    void Write(const std::string& path, const std::string& bytes) {
        const HANDLE file = CreateFileW(Prefixed(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        made_.push_back(path);
    }
    // Folders under the root, one more for each name, made; the last one's path.
    std::string Folders(const std::vector<std::string>& names) {
        std::string path = root_;
        for (const std::string& name : names) MakeFolder(path += "\\" + name);
        return path;
    }

    std::string root_;
    std::vector<std::string> made_;
};

// Five folders' names, whose path is longer than MAX_PATH.
std::vector<std::string> Deep() {
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i)
        names.push_back("folder " + std::to_string(i) +
                        " of a deep tree, as a package cache makes it");
    return names;
}

// Catches a narrow open (the ANSI code page turns 日本 into "??"), and a long path
// passed without its \\?\ prefix. (Wine makes no file whose name holds a lone
// surrogate; wide_text_test shows that such a name comes back unchanged.)
TEST_F(WideTablePaths, ReadsATableByItsUtf8Path) {
    const std::string japanese = Folders({"\xe6\x97\xa5\xe6\x9c\xac bin"}) + "\\tab le.ini";
    const std::string surrogate =
        root_ + "\\lone " + kelo::platform::Utf8FromWide(std::wstring{0xD800}) + ".ini";
    const std::string deep = Folders(Deep()) + "\\\xe7\x94\xb0\xe4\xb8\xad.ini";
    ASSERT_GT(deep.size(), std::size_t{MAX_PATH});
    for (const std::string& path : {japanese, deep}) {
        Write(path, kTable);
        std::string bytes;
        std::string error;
        EXPECT_TRUE(kelo::device_table::ReadTableBytes(path, bytes, error))
            << path << ": " << error;
        EXPECT_EQ(bytes, kTable) << path;
    }
    // "/" as the separator, in a path too long for Windows to mend it: the prefix is added
    // after "/" became "\".
    std::string slashes = deep;
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    std::string bytes;
    std::string error;
    EXPECT_TRUE(kelo::device_table::ReadTableBytes(slashes, bytes, error))
        << slashes << ": " << error;
}

// Catches CreateFileW's errors worded as "Input/output error", and a long directory
// that IsDirectory cannot reach taken for a file that is not there.
TEST_F(WideTablePaths, SaysWhyALongPathIsNoTable) {
    std::vector<std::string> names = Deep();
    names.push_back("\xe6\x97\xa5\xe6\x9c\xac");
    const std::string deep = Folders(names);
    std::string bytes;
    std::string error;
    EXPECT_FALSE(kelo::device_table::ReadTableBytes(deep + "\\missing.ini", bytes, error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(kelo::device_table::ReadTableBytes(deep, bytes, error));
    EXPECT_EQ(error, "it is a directory");
}

}  // namespace

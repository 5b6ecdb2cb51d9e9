// SPDX-License-Identifier: MIT
// fmt -i's save, on this platform's own calls (rename, or ReplaceFileW and
// MoveFileExW): the new bytes replace the old whole, the folder holds no temporary
// file after, and a file that cannot be written is named in the error. (The faults of
// a full disk and a read-only folder are fmt_test.sh's, through a shim.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "table/file_replacement.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileReplacement : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("kelo-replacement-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        file_ = folder_ / "table.ini";
        std::ofstream(file_, std::ios::binary) << "[A]\r\nKey=1\r\n";
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    fs::path file_;
};

TEST_F(FileReplacement, ReplacesTheBytesWholeAndLeavesNoTemporaryFile) {
    std::string error;
    ASSERT_TRUE(kelo_query::ReplaceFileContents(file_.string(), "[A]\nKey = 1\n", error)) << error;
    EXPECT_EQ(Contents(file_), "[A]\nKey = 1\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(FileReplacement, KeepsTheFilesPermissions) {
    const fs::perms readOnlyForOthers =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(file_, readOnlyForOthers);
    const fs::perms before = fs::status(file_).permissions();
    std::string error;
    ASSERT_TRUE(kelo_query::ReplaceFileContents(file_.string(), "[B]\n", error)) << error;
    EXPECT_EQ(fs::status(file_).permissions(), before);
}

// The tool's paths are UTF-8; on Windows, the wide calls are given the name itself,
// not its bytes in the ANSI code page.
TEST_F(FileReplacement, ReplacesAFileNamedOutsideTheAnsiCodePage) {
    const fs::path named = folder_ / fs::path(u8"表 café.ini");
    std::ofstream(named, std::ios::binary) << "[A]\r\n";
    const std::u8string utf8 = named.u8string();
    std::string error;
    ASSERT_TRUE(
        kelo_query::ReplaceFileContents(std::string(utf8.begin(), utf8.end()), "[A]\n", error))
        << error;
    EXPECT_EQ(Contents(named), "[A]\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(FileReplacement, AFileThatIsNotThereIsNamedInTheError) {
    const std::string missing = (folder_ / "no-such-folder" / "table.ini").string();
    std::string error;
    EXPECT_FALSE(kelo_query::ReplaceFileContents(missing, "[A]\n", error));
    EXPECT_EQ(error.rfind("cannot write \"", 0), 0u) << error;
    EXPECT_NE(error.find("table.ini"), std::string::npos) << error;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

}  // namespace

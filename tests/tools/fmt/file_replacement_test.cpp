// SPDX-License-Identifier: MIT
// fmt -i's save, on this platform's own calls (renameat, or ReplaceFileW and
// MoveFileExW): the new bytes replace the old whole, the folder holds no temporary
// file after, a file that must not be replaced is refused when it is opened, and a
// file that changed after it was read is refused when it would be replaced. (A full
// disk, a read-only folder, signals, links, attributes and other users are
// fmt_test.sh's, through a shim and runuser.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "fmt/file_replacement.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kOriginal = "[A]\r\nKey=1\r\n";
constexpr const char* kLaidOut = "[A]\nKey = 1\n";

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Utf8(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return {utf8.begin(), utf8.end()};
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
        Write(file_, kOriginal);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(file_, fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove_all(folder_);
    }

    std::ptrdiff_t FilesInFolder() const {
        return std::distance(fs::directory_iterator(folder_), fs::directory_iterator());
    }
    std::ptrdiff_t TemporaryFilesInFolder() const {
        return std::count_if(fs::directory_iterator(folder_), fs::directory_iterator(),
                             [](const fs::directory_entry& entry) {
                                 return entry.path().filename().string().find(".kelo-fmt-") !=
                                        std::string::npos;
                             });
    }

    // Opens `path` and replaces its bytes with `bytes`, as fmt -i does.
    static void Replace(const fs::path& path, const std::string& bytes) {
        kelo::query::FileReplacement replacement;
        std::string error;
        ASSERT_TRUE(replacement.Open(Utf8(path), error)) << error;
        ASSERT_TRUE(replacement.Replace(kOriginal, bytes, error)) << error;
        EXPECT_EQ(Contents(path), bytes);
    }

    fs::path folder_;
    fs::path file_;
};

TEST_F(FileReplacement, ReplacesTheBytesWholeAndLeavesNoTemporaryFile) {
    Replace(file_, kLaidOut);
    EXPECT_EQ(FilesInFolder(), 1);
}

TEST_F(FileReplacement, KeepsTheFilesPermissions) {
    const fs::perms readOnlyForOthers =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(file_, readOnlyForOthers);
    const fs::perms before = fs::status(file_).permissions();
    Replace(file_, "[B]\n");
    EXPECT_EQ(fs::status(file_).permissions(), before);
}

// The tool's paths are UTF-8; on Windows, the wide calls are given the name itself,
// not its bytes in the ANSI code page.
TEST_F(FileReplacement, ReplacesAFileNamedOutsideTheAnsiCodePage) {
    const fs::path named = folder_ / fs::path(u8"表 café.ini");
    Write(named, kOriginal);
    Replace(named, kLaidOut);
    EXPECT_EQ(FilesInFolder(), 2);
}

// A temporary name made of the whole name and an ending would be longer than a file
// system takes.
TEST_F(FileReplacement, ReplacesAFileWithTheLongestNameAFolderTakes) {
    const fs::path named = folder_ / (std::string(246, 'n') + ".ini");
    Write(named, kOriginal);
    Replace(named, kLaidOut);
    EXPECT_EQ(FilesInFolder(), 2);
}

struct Refusal {
    const char* name;
    std::function<fs::path(const fs::path& folder, const fs::path& file)> make;
    const char* reason;  // what the error says after the file's name
};

std::string CaseName(const ::testing::TestParamInfo<Refusal>& test) { return test.param.name; }

class RefusedWhenOpened : public FileReplacement, public ::testing::WithParamInterface<Refusal> {};

// A file that a new file in its place would harm, or that the user may not write, is
// refused before anything is read: the error names it, and nothing changes.
TEST_P(RefusedWhenOpened, NamesTheFileAndTheReason) {
    const fs::path path = GetParam().make(folder_, file_);
    kelo::query::FileReplacement replacement;
    std::string error;
    EXPECT_FALSE(replacement.Open(Utf8(path), error));
    EXPECT_EQ(error.rfind("cannot write \"", 0), 0u) << error;
    EXPECT_NE(error.find(Utf8(path.filename())), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_FALSE(replacement.Replace(kOriginal, kLaidOut, error));
    EXPECT_EQ(Contents(file_), kOriginal);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedWhenOpened,
    ::testing::Values(Refusal{"Missing",
                              [](const fs::path& folder, const fs::path&) {
                                  return folder / "no-such-folder" / "table.ini";
                              },
                              ""},
                      Refusal{"Directory",
                              [](const fs::path& folder, const fs::path&) {
                                  fs::create_directory(folder / "tables.ini");
                                  return folder / "tables.ini";
                              },
                              "it is a directory"},
                      // Even for a user who could write it all the same (root, an administrator).
                      Refusal{"ReadOnly",
                              [](const fs::path&, const fs::path& file) {
                                  fs::permissions(file, fs::perms::owner_read |
                                                            fs::perms::group_read |
                                                            fs::perms::others_read);
                                  return file;
                              },
                              "it is read-only"},
                      // The other name would keep the old text.
                      Refusal{"HardLinked",
                              [](const fs::path& folder, const fs::path& file) {
                                  fs::create_hard_link(file, folder / "other.ini");
                                  return file;
                              },
                              "hard links"}),
    CaseName);

class RefusedWhenChanged : public FileReplacement, public ::testing::WithParamInterface<Refusal> {};

// What changes between the reading and the replacing is kept, not overwritten with a
// layout of what was read: the file holds what the change made, and no temporary file
// is left.
TEST_P(RefusedWhenChanged, KeepsTheChange) {
    kelo::query::FileReplacement replacement;
    std::string error;
    ASSERT_TRUE(replacement.Open(Utf8(file_), error)) << error;
    GetParam().make(folder_, file_);
    const std::string changed = Contents(file_);
    EXPECT_FALSE(replacement.Replace(kOriginal, kLaidOut, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(Contents(file_), changed);
    EXPECT_EQ(TemporaryFilesInFolder(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RefusedWhenChanged,
    ::testing::Values(Refusal{"SectionAppended",
                              [](const fs::path&, const fs::path& file) {
                                  std::ofstream(file, std::ios::binary | std::ios::app)
                                      << "[B]\r\n";
                                  return file;
                              },
                              "it changed while it was laid out"},
                      Refusal{"SameSizeRewritten",
                              [](const fs::path&, const fs::path& file) {
                                  Write(file, "[B]\r\nKey=2\r\n");
                                  return file;
                              },
                              "it changed while it was laid out"},
                      // Moved away and made anew (Windows moves no file over one held open).
                      Refusal{"MovedAwayAndMadeAnew",
                              [](const fs::path& folder, const fs::path& file) {
                                  fs::rename(file, folder / "old.ini");
                                  Write(file, "[C]\r\n");
                                  return file;
                              },
                              "it was moved or replaced while it was laid out"}),
    CaseName);

// The table is read by its name after it is opened: bytes that are not the opened
// file's came from another file, and are not written over this one.
TEST_F(FileReplacement, RefusesBytesReadFromAnotherFile) {
    kelo::query::FileReplacement replacement;
    std::string error;
    ASSERT_TRUE(replacement.Open(Utf8(file_), error)) << error;
    EXPECT_FALSE(replacement.Replace("[B]\r\nKey=2\r\n", kLaidOut, error));
    EXPECT_NE(error.find("it changed while it was laid out"), std::string::npos) << error;
    EXPECT_EQ(Contents(file_), kOriginal);
    EXPECT_EQ(FilesInFolder(), 1);
}

}  // namespace

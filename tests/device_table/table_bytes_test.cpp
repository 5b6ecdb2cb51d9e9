// SPDX-License-Identifier: MIT
// Reading a table's bytes: whole and exact from a regular file, refused at once from
// anything else; and the encodings that are no table's text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "case_name.h"

#include "device_table/table_bytes.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#endif

namespace {

using namespace std::string_literals;
using kelo::device_table::ReadTableBytes;
using kelo::device_table::TableEncodingProblem;

namespace fs = std::filesystem;

// A folder of this test's own, removed afterwards.
class TableBytes : public ::testing::Test {
  protected:
    // The folder is named after the running test, so the tests of this fixture do not share files.
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("table_bytes_test_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left under the same name.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = folder_ / name;
        // Binary mode keeps line ends as given on Windows. The temporary stream is destroyed at
        // the end of this statement, so the file is flushed and closed before its path is
        // returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Reads `path` expecting a refusal, and returns its reason.
    static std::string Refusal(const std::string& path) {
        // Starts filled, so the check below shows that a refusal empties the output.
        std::string bytes = "left over";
        std::string error;
        EXPECT_FALSE(ReadTableBytes(path, bytes, error));
        EXPECT_TRUE(bytes.empty());
        return error;
    }

    fs::path folder_;
};

TEST_F(TableBytes, ReadsARegularFileWholeAndByteExact) {
    // A byte order mark, CR LF, a NUL and a byte that is not UTF-8: reading neither strips nor
    // judges them, which is left to other functions. The s suffix keeps the text after the NUL.
    const std::string table = "\xEF\xBB\xBF[A]\r\nKey=U\0VC\r\n\xFF tail"s;
    std::string bytes;
    std::string error;
    ASSERT_TRUE(ReadTableBytes(Write("table.ini", table), bytes, error)) << error;
    EXPECT_EQ(bytes, table);
    // `bytes` still holds the first table, so this also shows that the old content is replaced,
    // not added to.
    ASSERT_TRUE(ReadTableBytes(Write("empty.ini", ""), bytes, error)) << error;
    EXPECT_EQ(bytes, "");
}

TEST_F(TableBytes, ReadsAFileLargerThanOneRead) {
    // 196,625 bytes: no multiple of 65,536, so a loop reading blocks of that size ends on a short
    // one of 17.
    const std::string table(3 * 65536 + 17, 'k');
    std::string bytes;
    std::string error;
    ASSERT_TRUE(ReadTableBytes(Write("large.ini", table), bytes, error)) << error;
    EXPECT_EQ(bytes, table);
}

TEST_F(TableBytes, RefusesWhatCannotBeOpened) {
    EXPECT_EQ(Refusal((folder_ / "no-such.ini").string()), "No such file or directory");
    EXPECT_EQ(Refusal(folder_.string()), "it is a directory");
}

TEST_F(TableBytes, RefusesAFileOverTheLimitBeforeReadingIt) {
    const std::string path = Write("huge.ini", "");
    fs::resize_file(path, kelo::device_table::kTableSizeLimit + 1);
    EXPECT_EQ(Refusal(path), "it is larger than 64 MiB");
}

#if !defined(_WIN32)
// A non-blocking standard input (a pipe whose writer is slow) is waited for, and keeps
// its flags.
TEST(StandardInput, WaitsForANonBlockingPipe) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const int saved = dup(STDIN_FILENO);
    ASSERT_EQ(dup2(ends[0], STDIN_FILENO), STDIN_FILENO);
    close(ends[0]);
    const int flags = fcntl(STDIN_FILENO, F_GETFL);
    ASSERT_EQ(fcntl(STDIN_FILENO, F_SETFL, flags | O_NONBLOCK), 0);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(write(ends[1], "[A]\n", 4), 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(write(ends[1], "Key=1\n", 6), 6);
        close(ends[1]);
    });
    std::string bytes;
    std::string error;
    const bool read = kelo::device_table::ReadStandardInputBytes(bytes, error);
    writer.join();
    const int flagsAfter = fcntl(STDIN_FILENO, F_GETFL);
    dup2(saved, STDIN_FILENO);
    close(saved);
    EXPECT_TRUE(read) << error;
    EXPECT_EQ(bytes, "[A]\nKey=1\n");
    EXPECT_TRUE(flagsAfter & O_NONBLOCK);
}

// Neither blocks: a FIFO with no writer, and a device that never ends.
TEST_F(TableBytes, RefusesAFifoAndADeviceAtOnce) {
    const std::string fifo = (folder_ / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Refusal(fifo), "it is not a regular file");
    EXPECT_EQ(Refusal("/dev/zero"), "it is not a regular file");
}
#endif

struct EncodingCase {
    const char* name;
    // A std::string, so that rows written with the s suffix keep their NUL bytes.
    std::string bytes;
    std::string problem;  // empty: the bytes are a table's text
};

class TableEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(TableEncoding, NamesTheEncodingOrLineEnds) {
    EXPECT_EQ(TableEncodingProblem(GetParam().bytes), GetParam().problem);
}

// Defined before kEncodings, whose rows are built from both strings at start-up in order of
// definition.
const std::string kUtf16Advice = " text; save it as UTF-8 or ASCII";
const std::string kNoMark = " text without a byte order mark; save it as UTF-8 or ASCII";

// Without a mark the side of the zeros tells the order: "[\0A\0" has them at odd offsets and is
// little-endian, "\0[\0A" at even ones and is big-endian. A few NULs in otherwise plain text must
// not count as UTF-16. The UTF-32 mark begins with FF FE, the mark of little-endian UTF-16, so the
// longer one has to be recognised first.
const EncodingCase kEncodings[] = {
    {"Ascii", "[A]\nKey=1\n", ""},
    {"Utf8WithMarkAndCrLf", "\xEF\xBB\xBF[Caf\xC3\xA9]\r\nKey=1\r\n", ""},
    {"Latin1IsStillText", "[Caf\xE9]\nKey=1\n", ""},
    {"OneNulInAValue", "[A]\nDeviceType=U\0VC\n"s, ""},
    {"Empty", "", ""},
    {"Utf16LittleEndianWithMark", "\xFF\xFE[\0A\0]\0\n\0"s,
     "the table is UTF-16 (little-endian)" + kUtf16Advice},
    {"Utf16BigEndianWithMark", "\xFE\xFF\0[\0A\0]\0\n"s,
     "the table is UTF-16 (big-endian)" + kUtf16Advice},
    {"Utf16LittleEndianWithoutMark", "[\0A\0]\0\r\0\n\0K\0=\0"s,
     "the table is UTF-16 (little-endian)" + kNoMark},
    {"Utf16BigEndianWithoutMark", "\0[\0A\0]\0\r\0\n\0K\0="s,
     "the table is UTF-16 (big-endian)" + kNoMark},
    // [设备]\r\nN=摄像头采集卡\r\n as UTF-16 without a mark: few zeros, all on one side.
    {"Utf16LittleEndianChineseWithoutMark",
     "[\0\xBE\x8B\x07\x59]\0\r\0\n\0N\0=\0\x44\x64\xCF\x50\x34\x59\xC7\x91\xC6\x96\x61\x53\r\0\n\0"s,
     "the table is UTF-16 (little-endian)" + kNoMark},
    {"Utf16BigEndianChineseWithoutMark",
     "\0[\x8B\xBE\x59\x07\0]\0\r\0\n\0N\0=\x64\x44\x50\xCF\x59\x34\x91\xC7\x96\xC6\x53\x61\0\r\0\n"s,
     "the table is UTF-16 (big-endian)" + kNoMark},
    {"AFewNulsInUtf8", "[A]\nDeviceType=U\0VC\nName=\0\0\n"s, ""},
    {"Utf32WithMark", "\xFF\xFE\0\0[\0\0\0"s,
     "the table is UTF-32 text; save it as UTF-8 or ASCII"},
    {"CarriageReturnsAlone", "[A]\rKey=1\rOther=2\r",
     "the table's lines end in CR alone; save it with LF or CRLF line ends"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TableEncoding, ::testing::ValuesIn(kEncodings), CaseName());

}  // namespace

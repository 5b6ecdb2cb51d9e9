// SPDX-License-Identifier: MIT
// kelo-query diff and fmt on generated tables of each shape (generated_tables.h), each
// case in a process of its own (GTEST_FILTER), so that the process's peak memory, past
// what it held as it started (under wine, wine's own libraries), is that of the one
// command and its tables: at most three times the tables' bytes and 30 MB, which a
// command holding its answers as strings, a parsed copy of each table or every table
// it was handed (all seen, at gigabytes) breaks, as does fmt holding its own index of
// the table and of its layout beside the store's, or the store a copy of either (five
// times the table, seen).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "diff/diff_command.h"
#include "fmt/fmt_command.h"
#include "generated_tables.h"
#include "peak_memory.h"
#include "shared/heap_settings.h"

namespace {

constexpr std::size_t kAllowance = std::size_t{30} << 20;

// The process's peak as it starts, before any table is made; its heap set up as the
// tool's own.
const std::size_t kStartingPeak = [] {
    kelo::query::MapLargeBlocksOnTheirOwn();
    return peak_memory::PeakBytes();
}();

// The tables, written to files in the temporary directory; their bytes counted.
class TableFiles {
  public:
    // Each of `tables`, `copies` times.
    TableFiles(const std::string& tag, const std::vector<std::string>& tables, int copies = 1) {
        for (int copy = 0; copy < copies; ++copy) {
            for (const std::string& table : tables) {
                const std::filesystem::path path =
                    std::filesystem::temp_directory_path() /
                    ("kelo-size-" + tag + std::to_string(paths_.size()) + ".ini");
                std::ofstream(path, std::ios::binary) << table;
                paths_.push_back(path.string());
                bytes_ += table.size();
            }
        }
    }
    ~TableFiles() {
        for (const std::string& path : paths_) std::remove(path.c_str());
    }
    const std::vector<std::string>& Paths() const { return paths_; }
    std::size_t Bytes() const { return bytes_; }

  private:
    std::vector<std::string> paths_;
    std::size_t bytes_ = 0;
};

// Discards what is written to it.
class Discarding : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize size) override { return size; }
};

// Runs `command` on the files and checks the peak against `bytes` of tables.
void ExpectInProportion(const TableFiles& files, std::size_t bytes, std::size_t times,
                        const std::function<int(const std::vector<std::string>&, std::ostream&,
                                                std::ostream&)>& command) {
    Discarding discarded;
    std::ostream out(&discarded);
    std::ostringstream err;
    const int status = command(files.Paths(), out, err);
    EXPECT_LE(status, 1) << err.str();
    ASSERT_GT(kStartingPeak, 0U);
    const std::size_t peak = peak_memory::PeakBytes() - kStartingPeak;
    EXPECT_LE(peak, times * bytes + kAllowance)
        << "peak " << (peak >> 20) << " MiB past " << (kStartingPeak >> 20)
        << " MiB at the start, for " << (bytes >> 20) << " MiB of tables";
    // The figures docs/performance.md quotes.
    ::testing::Test::RecordProperty("peak_bytes", std::to_string(peak));
    ::testing::Test::RecordProperty("table_bytes", std::to_string(bytes));
}

int Diff(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    return kelo::query::RunDiff(files[0], files[1], kelo::query::Format::Json, out, err);
}

int Fmt(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    kelo::query::FmtOptions options;
    options.files = files;
    return kelo::query::RunFmt(options, out, err);
}

// A sanitizer's runtime holds freed memory back and shadows all of it, and makes the
// real-size tables slow: the sizes are measured in the builds without one.
class TableSize : public ::testing::Test {
  protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "peak memory is measured in a build without a sanitizer";
#endif
    }
};

// 53,591 sections of realistic names, 12 MB.
constexpr std::size_t kRealSize = 53'591;

TEST_F(TableSize, DiffOfAnEmptyTableAgainstARealSizeTable) {
    const TableFiles files("diff", {"", kelo::generated_tables::RealSizeTable(kRealSize)});
    ExpectInProportion(files, files.Bytes(), 3, Diff);
}

TEST_F(TableSize, DiffOfARealSizeTableAgainstItsMessedUpCopy) {
    const std::string table = kelo::generated_tables::RealSizeTable(kRealSize);
    const TableFiles files("copy", {table, kelo::generated_tables::MessedUpLayout(table)});
    ExpectInProportion(files, files.Bytes(), 3, Diff);
}

TEST_F(TableSize, FmtOfAMessedUpRealSizeTable) {
    const TableFiles files(
        "messed",
        {kelo::generated_tables::MessedUpLayout(kelo::generated_tables::RealSizeTable(kRealSize))});
    ExpectInProportion(files, files.Bytes(), 3, Fmt);
}

TEST_F(TableSize, FmtOfAHundredThousandSections) {
    const TableFiles files("sections", {kelo::generated_tables::RealSizeTable(100'000)});
    ExpectInProportion(files, files.Bytes(), 3, Fmt);
}

// 6,000 sections, each named by a prefix of the next: 18 MB.
TEST_F(TableSize, DiffOfAnEmptyTableAgainstSectionsNestedAsPrefixes) {
    const TableFiles files("nested-diff", {"", kelo::generated_tables::NestedPrefixTable(6'000)});
    ExpectInProportion(files, files.Bytes(), 3, Diff);
}

TEST_F(TableSize, FmtOfSectionsNestedAsPrefixes) {
    const TableFiles files("nested", {kelo::generated_tables::NestedPrefixTable(6'000)});
    ExpectInProportion(files, files.Bytes(), 3, Fmt);
}

TEST_F(TableSize, FmtOfALatencyValueOfFiftyThousandFields) {
    const TableFiles files("latency", {kelo::generated_tables::LongLatencyTable(50'000)});
    ExpectInProportion(files, files.Bytes(), 3, Fmt);
}

// One table at a time: the bound is that of one file, not of the thirty.
TEST_F(TableSize, FmtOfThirtyFilesHoldsOneTableAtATime) {
    const TableFiles files("files", {kelo::generated_tables::RealSizeTable(7'000)}, 30);
    ExpectInProportion(files, files.Bytes() / 30, 3, Fmt);
}

}  // namespace

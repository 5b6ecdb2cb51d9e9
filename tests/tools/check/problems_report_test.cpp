// SPDX-License-Identifier: MIT
// check's text output: the same bytes as a line a problem, written a large piece at a
// time (under wine each write to standard output costs milliseconds), and what is
// pending written out before an unreadable table's error.
#include "check/problems_report.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace kelo::query {
namespace {

// A stream buffer that keeps what is written and the size of each write.
class RecordingBuffer : public std::streambuf {
  public:
    std::string text;
    std::vector<std::size_t> writes;

  protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        text.append(bytes, static_cast<std::size_t>(count));
        writes.push_back(static_cast<std::size_t>(count));
        return count;
    }
    int_type overflow(int_type byte) override {
        if (traits_type::eq_int_type(byte, traits_type::eof())) return traits_type::not_eof(byte);
        const char c = traits_type::to_char_type(byte);
        return xsputn(&c, 1) == 1 ? byte : traits_type::eof();
    }
};

Problem ProblemOnLine(int line) {
    return {line, line % 3 == 0 ? Severity::Warning : Severity::Error,
            "key \"Name" + std::to_string(line) + "\" is not known", std::nullopt};
}

TEST(ProblemsReport, ManyProblemsGoOutInFewWritesWithTheSameBytes) {
    constexpr int kProblems = 20000;
    RecordingBuffer buffer;
    std::ostream out(&buffer);
    ProblemsReport report(out, Format::Text);
    report.Table("table.ini");
    std::string expected;
    for (int line = 1; line <= kProblems; ++line) {
        const Problem problem = ProblemOnLine(line);
        report.Print(problem);
        expected += "table.ini:" + std::to_string(line) + ": " + SeverityName(problem.severity) +
                    ": " + problem.message + "\n";
    }
    report.Finish();
    EXPECT_EQ(buffer.text, expected);
    // A write a line would be 20,000 writes; a 64 KiB piece each is a dozen.
    EXPECT_LE(buffer.writes.size(), expected.size() / (1 << 16) + 1);
}

TEST(ProblemsReport, WritesWhatIsPendingBeforeAnUnreadableTable) {
    RecordingBuffer buffer;
    std::ostream out(&buffer);
    ProblemsReport report(out, Format::Text);
    report.Table("a.ini");
    report.Print(ProblemOnLine(1));
    EXPECT_EQ(buffer.text, "");
    report.Unreadable();
    // The error about the table goes to standard error next, after this line.
    EXPECT_EQ(buffer.text, "a.ini:1: error: key \"Name1\" is not known\n");
    report.Finish();
    EXPECT_EQ(buffer.text, "a.ini:1: error: key \"Name1\" is not known\n");
}

}  // namespace
}  // namespace kelo::query

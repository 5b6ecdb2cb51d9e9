// SPDX-License-Identifier: MIT
// The device-table reader: byte-exact values, line numbers, and what it refuses.
#include <gtest/gtest.h>

#include "case_name.h"

#include "device_table/device_table.h"

namespace {

using kelo::device_table::ParseDeviceTable;
using namespace std::string_view_literals;

// Parses short tables written as literals and checks the sections, entries, line numbers and
// problems that come back. The well-formed tables must give no problem before their entries are
// looked at. Each parameterised case puts one bad line among good ones, and a shared check expects
// one problem at that line and the reading to go on after it.
TEST(DeviceTableReader, KeepsValuesByteExactAndRemembersLines) {
    const auto table = ParseDeviceTable(
        "; a comment\n"
        "# another\n"
        "\n"
        "[USB\\VID_1234&PID_5678]\n"
        "  Latency =  H264_1280x720>60;MJPG_1920x1080>33  \n"
        "Empty=\n"
        "Odd Key = a = b\n");
    ASSERT_TRUE(table.problems.empty());
    ASSERT_EQ(table.sections.size(), 1u);
    const auto& section = table.sections[0];
    EXPECT_EQ(section.name, "USB\\VID_1234&PID_5678");
    EXPECT_EQ(section.line, 4);
    ASSERT_EQ(section.entries.size(), 3u);
    EXPECT_EQ(section.entries[0].key, "Latency");
    EXPECT_EQ(section.entries[0].value, "H264_1280x720>60;MJPG_1920x1080>33");
    EXPECT_EQ(section.entries[0].line, 5);
    EXPECT_EQ(section.entries[1].value, "");
    EXPECT_EQ(section.entries[2].key, "Odd Key");
    // The first "=" ends the key; later ones belong to the value.
    EXPECT_EQ(section.entries[2].value, "a = b");
}

TEST(DeviceTableReader, AcceptsCrLfAndAByteOrderMark) {
    const auto table = ParseDeviceTable("\xEF\xBB\xBF[A]\r\nKey=Value\r\n");
    ASSERT_TRUE(table.problems.empty());
    ASSERT_EQ(table.sections.size(), 1u);
    EXPECT_EQ(table.sections[0].name, "A");
    EXPECT_EQ(table.sections[0].entries.at(0).value, "Value");
}

struct ProblemCase {
    const char* name;
    // A view with its own length, so that the row with a NUL inside is not cut short there.
    std::string_view text;
    int line;
};

class DeviceTableProblems : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(DeviceTableProblems, ReportsTheLineAndReadsOn) {
    const auto table = ParseDeviceTable(GetParam().text);
    ASSERT_EQ(table.problems.size(), 1u);
    EXPECT_EQ(table.problems[0].line, GetParam().line);
    ASSERT_FALSE(table.sections.empty());
    // In UnclosedSection "[B" opens nothing, so Key=1 becomes the only entry of A; in EmptyKey the
    // refused line adds no entry beside it.
    EXPECT_EQ(table.sections.back().entries.size(), 1u);  // the good entry after it
}

const ProblemCase kProblems[] = {
    {"NeitherSectionNorEntry", "[A]\njust words\nKey=1\n", 2},
    {"UnclosedSection", "[A]\n[B\nKey=1\n", 2},
    {"EmptySectionName", "[A]\n[ ]\nKey=1\n", 2},
    {"EmptyKey", "[A]\n=1\nKey=1\n", 2},
    {"EntryBeforeAnySection", "Key=0\n[A]\nKey=1\n", 1},
    {"NulInsideAValue", "[A]\nDeviceType=U\0VC\nKey=1\n"sv, 2},
    {"ByteOrderMarkInsideTheFile", "[A]\n\xEF\xBB\xBF[B]\nKey=1\n", 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, DeviceTableProblems, ::testing::ValuesIn(kProblems), CaseName());

}  // namespace

// SPDX-License-Identifier: MIT
// fmt's canonical layout: each case's table laid out as the layout is written down,
// laid out again to the same bytes, and answering every question as the table did
// (the proof fmt runs before it writes), with the lines check calls an error kept.
#include <gtest/gtest.h>

#include "case_name.h"

#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "device_table/table_bytes.h"
#include "shared/canonical_layout.h"
#include "shared/layout_proof.h"
#include "shared/table_check.h"
#include "shared/table_comparison.h"

namespace {

using namespace std::string_view_literals;

struct LayoutCase {
    const char* name;
    std::string_view table;
    std::string_view laidOut;
};

const LayoutCase kLayoutCases[] = {
    // The form of each line: a value's own blanks, its ";" and its "=" are data.
    {"EntriesGetOneBlankEachSideOfTheEquals",
     "[A]\nKey=Value\n  Key2   =  two  words ; x=y \t\nEmpty=\n",
     "[A]\nKey = Value\nKey2 = two  words ; x=y\nEmpty =\n"},
    {"SectionNamesLoseTheirOuterBlanks", "  [ USB\\VID_F1A0 ]  \nKey = 1\n",
     "[USB\\VID_F1A0]\nKey = 1\n"},
    {"CrLfBecomesLf", "[A]\r\nKey = 1\r\n", "[A]\nKey = 1\n"},
    {"TheLastLineGetsItsLineEnd", "[A]\nKey = 1", "[A]\nKey = 1\n"},
    {"AByteOrderMarkStays", "\xEF\xBB\xBF[A]\nKey = 1\n", "\xEF\xBB\xBF[A]\nKey = 1\n"},
    // Blank lines: one before each section, none anywhere else.
    {"OneBlankLineBetweenSections", "\n\n[A]\nKey = 1\n\n\n\n[B]\n\nKey = 2\n\n",
     "[A]\nKey = 1\n\n[B]\nKey = 2\n"},
    {"ABlankLineIsAddedBeforeASection", "[A]\nKey = 1\n[B]\nKey = 2\n",
     "[A]\nKey = 1\n\n[B]\nKey = 2\n"},
    // A comment right above a section goes with it; one set apart stays apart.
    {"CommentsStayWhereTheyAre",
     "; the table\n\n  ; the first device\n[A]\n# a note\nKey = 1\n; the second\n[B]\n",
     "; the table\n\n; the first device\n[A]\n# a note\nKey = 1\n\n; the second\n[B]\n"},
    // Duplicates are the table's: both stay, in their order, and check calls the
    // second an error, so it stays as written.
    {"DuplicatesStay", "[A]\nKey=1\nKey=2\n[A]\nKey=3\n", "[A]\nKey = 1\nKey=2\n\n[A]\nKey = 3\n"},
    // Lines that check calls an error stay byte for byte, blank lines around them aside.
    {"ALineNeitherSectionNorEntryStays", "[A]\n  just words  \nKey=1\n",
     "[A]\n  just words  \nKey = 1\n"},
    {"AnUnclosedSectionStays", "[A]\n [B  \nKey=1\n", "[A]\n [B  \nKey = 1\n"},
    {"AnEmptySectionNameStays", "[A]\n[ ]\nKey=1\n", "[A]\n\n[ ]\nKey = 1\n"},
    {"AnEntryWithoutAKeyStays", "[A]\n  =1\nKey=1\n", "[A]\n  =1\nKey = 1\n"},
    {"AnEntryBeforeAnySectionStays", " Key=0 \n[A]\nKey=1\n", " Key=0 \n\n[A]\nKey = 1\n"},
    {"ALineWithANulStays", "[A]\nDeviceType =U\0VC \nKey=1\n"sv,
     "[A]\nDeviceType =U\0VC \nKey = 1\n"sv},
    {"AnUnknownKeyStays", "[A]\nDeviceTyep=UVC\n", "[A]\nDeviceTyep=UVC\n"},
    {"AValueCheckCallsAnErrorStays", "[A]\nSdiSource =TRUE\n", "[A]\nSdiSource =TRUE\n"},
    {"AnUnreachableSectionStaysASection", "[A]\nKey=1\n [a] \nKey=2\n",
     "[A]\nKey = 1\n\n [a] \nKey = 2\n"},
    {"AnEmptyTableStaysEmpty", "\n \n", ""},
    // A mark after a blank line is no file's own: the line is dead, and stays so. At
    // the start of the layout the reader would skip it, and the section would shadow
    // the real one.
    {"AStrayByteOrderMarkStaysAfterABlankLine",
     "\n\xEF\xBB\xBF[USB\\VID_F1A0&PID_0101]\nLatency = H264_1280x1080>20_1920x720>10\n"
     "[USB\\VID_F1A0&PID_0101]\nLatency = H264_1920x720>10_1280x1080>20\n",
     "\n\xEF\xBB\xBF[USB\\VID_F1A0&PID_0101]\nLatency = H264_1280x1080>20_1920x720>10\n"
     "\n[USB\\VID_F1A0&PID_0101]\nLatency = H264_1920x720>10_1280x1080>20\n"},
    {"AStrayByteOrderMarkAloneStaysDead",
     "\n\xEF\xBB\xBF[USB\\VID_F1A0&PID_0101]\nDeviceType = UVC\n",
     "\n\xEF\xBB\xBF[USB\\VID_F1A0&PID_0101]\nDeviceType = UVC\n"},
    {"AStrayMarkAfterTheFilesOwnNeedsNoBlank", "\xEF\xBB\xBF\n\xEF\xBB\xBF[A]\nKey=1\n",
     "\xEF\xBB\xBF\xEF\xBB\xBF[A]\nKey=1\n"},
    // A kept line whose text ends in a CR (CR CR LF) keeps it, run after run.
    {"AKeptLineKeepsTheCrBeforeItsCrLf", "[A]\r\n words\r\r\nKey=1\r\n",
     "[A]\n words\r\r\nKey = 1\n"},
};

class CanonicalLayout : public ::testing::TestWithParam<LayoutCase> {};

kelo::query::TableBytes Table(const char* name, std::string_view bytes) {
    return {name, std::string(bytes)};
}

std::set<int> ErrorLines(const kelo::query::TableBytes& table) {
    std::set<int> lines;
    for (const kelo::query::Problem& problem : kelo::query::CheckDeviceTable(table.bytes)) {
        if (problem.severity == kelo::query::Severity::Error) lines.insert(problem.line);
    }
    return lines;
}

TEST_P(CanonicalLayout, LaysOutOnceAndAnswersTheSame) {
    const LayoutCase& testCase = GetParam();
    const kelo::query::TableBytes table = Table("table.ini", testCase.table);
    const std::string laidOut = kelo::query::CanonicalLayout(table.bytes, ErrorLines(table));
    EXPECT_EQ(laidOut, testCase.laidOut);

    const kelo::query::TableBytes formatted = Table("formatted.ini", laidOut);
    EXPECT_EQ(kelo::query::CanonicalLayout(laidOut, ErrorLines(formatted)), laidOut)
        << "laid out twice, the table changes again";

    const auto store = kelo::query::StandInStore::Find();
    ASSERT_TRUE(store.has_value());
    kelo::query::TableComparison comparison;
    std::string error;
    ASSERT_TRUE(kelo::query::CompareTables(*store, table, formatted, comparison, error)) << error;
    EXPECT_FALSE(comparison.AnswersChanged());
    EXPECT_TRUE(comparison.added.empty());
    EXPECT_TRUE(comparison.removed.empty());
}

INSTANTIATE_TEST_SUITE_P(Fmt, CanonicalLayout, ::testing::ValuesIn(kLayoutCases), CaseName());

// The guard before fmt writes: a layout that answers otherwise is refused, and the
// error says where, and whose fault it is.
TEST(LayoutProof, RefusesALayoutThatAnswersOtherwise) {
    const auto store = kelo::query::StandInStore::Find();
    ASSERT_TRUE(store.has_value());
    const kelo::query::TableBytes table = Table("lab.ini", "[A]\nStreamEngineName = x\n");
    std::ostringstream err;
    EXPECT_TRUE(kelo::query::ProveLayout(*store, table, "[A]\nStreamEngineName = x\n", err));
    EXPECT_EQ(err.str(), "");
    EXPECT_FALSE(kelo::query::ProveLayout(*store, table, "[A]\nStreamEngineName = y\n", err));
    EXPECT_EQ(err.str(),
              "kelo-query: fmt: \"lab.ini\" is not written: laid out, it would answer otherwise "
              "(\"A\": GetStreamEngineName). That is a bug of kelo-query's; please report it "
              "with the table\n");
}

// Bytes the reader never reads but the store counts to tell a table's encoding:
// check passes the table, and the layout, which drops the CRs of its line ends and
// its blank lines, would read as another encoding. fmt says why it writes nothing.
struct RefusedLayout {
    const char* name;
    std::string table;
    const char* reason;
    int line;  // the first comment that holds such bytes
};

const RefusedLayout kRefusedLayouts[] = {
    {"CrsInAComment",
     [] {
         std::string table = "; a";
         for (int i = 0; i < 10; ++i) table += "\rb";
         for (int i = 0; i < 9; ++i) table += "\r\n";
         return table + "[A]\r\nDeviceType = UVC\r\n";
     }(),
     "the table's lines end in CR alone", 1},
    {"NulsInACommentMovedToTheStart",
     "[A]\nDeviceType = UVC\n" + std::string(4100, '\n') + "; " +
         [] {
             std::string pairs;
             for (int i = 0; i < 40; ++i) pairs += std::string("a\0", 2);
             return pairs;
         }() +
         "\n",
     "the table is UTF-16 (big-endian) text without a byte order mark", 4103},
};

class RefusedLayouts : public ::testing::TestWithParam<RefusedLayout> {};

TEST_P(RefusedLayouts, NameWhyTheStoreWouldRefuseThem) {
    const RefusedLayout& testCase = GetParam();
    const kelo::query::TableBytes table = Table("lab.ini", testCase.table);
    ASSERT_EQ(kelo::device_table::TableEncodingProblem(table.bytes), "")
        << "the table itself passes";
    EXPECT_TRUE(kelo::query::CheckDeviceTable(table.bytes).empty());
    const auto store = kelo::query::StandInStore::Find();
    ASSERT_TRUE(store.has_value());
    std::ostringstream err;
    EXPECT_FALSE(kelo::query::ProveLayout(*store, table,
                                          kelo::query::CanonicalLayout(table.bytes, {}), err));
    EXPECT_EQ(err.str(), std::string("kelo-query: fmt: \"lab.ini\" is not written: laid out, the "
                                     "store would refuse it (") +
                             testCase.reason + "), for the CR or NUL bytes in its comments (line " +
                             std::to_string(testCase.line) +
                             " has some); take them out of the comments, then run fmt again\n");
}

INSTANTIATE_TEST_SUITE_P(Fmt, RefusedLayouts, ::testing::ValuesIn(kRefusedLayouts), CaseName());

}  // namespace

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

#include "shared/table_check.h"
#include "table/canonical_layout.h"
#include "table/fmt_command.h"
#include "table/table_comparison.h"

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
};

class CanonicalLayout : public ::testing::TestWithParam<LayoutCase> {};

kelo_query::TableText Table(const char* name, std::string_view bytes) {
    return kelo_query::TableFromBytes(name, std::string(bytes));
}

std::set<int> ErrorLines(const kelo_query::TableText& table) {
    std::set<int> lines;
    for (const kelo_query::Problem& problem : kelo_query::CheckDeviceTable(table.Bytes())) {
        if (problem.severity == kelo_query::Severity::Error) lines.insert(problem.line);
    }
    return lines;
}

TEST_P(CanonicalLayout, LaysOutOnceAndAnswersTheSame) {
    const LayoutCase& testCase = GetParam();
    const kelo_query::TableText table = Table("table.ini", testCase.table);
    const std::string laidOut = kelo_query::CanonicalLayout(table.Bytes(), ErrorLines(table));
    EXPECT_EQ(laidOut, testCase.laidOut);

    const kelo_query::TableText formatted = Table("formatted.ini", laidOut);
    EXPECT_EQ(kelo_query::CanonicalLayout(laidOut, ErrorLines(formatted)), laidOut)
        << "laid out twice, the table changes again";

    const auto store = kelo_query::StandInStore::Find();
    ASSERT_TRUE(store.has_value());
    kelo_query::TableComparison comparison;
    std::string error;
    ASSERT_TRUE(kelo_query::CompareTables(*store, table, formatted, comparison, error)) << error;
    EXPECT_FALSE(comparison.AnswersChanged());
    EXPECT_TRUE(comparison.added.empty());
    EXPECT_TRUE(comparison.removed.empty());
}

INSTANTIATE_TEST_SUITE_P(Fmt, CanonicalLayout, ::testing::ValuesIn(kLayoutCases), CaseName());

// The guard before fmt writes: a layout that answers otherwise is refused, and the
// error says where, and whose fault it is.
TEST(LayoutProof, RefusesALayoutThatAnswersOtherwise) {
    const auto store = kelo_query::StandInStore::Find();
    ASSERT_TRUE(store.has_value());
    const kelo_query::TableText table = Table("lab.ini", "[A]\nStreamEngineName = x\n");
    std::ostringstream err;
    EXPECT_TRUE(kelo_query::ProveLayout(*store, table, "[A]\nStreamEngineName = x\n", err));
    EXPECT_EQ(err.str(), "");
    EXPECT_FALSE(kelo_query::ProveLayout(*store, table, "[A]\nStreamEngineName = y\n", err));
    EXPECT_EQ(err.str(),
              "kelo-query: fmt: \"lab.ini\" is not written: laid out, it would answer otherwise "
              "(\"A\": GetStreamEngineName). That is a bug of kelo-query's; please report it "
              "with the table\n");
}

}  // namespace

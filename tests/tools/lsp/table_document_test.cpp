// SPDX-License-Identifier: MIT
// Places in a table open in an editor: the protocol's lines and UTF-16 characters
// against the bytes, and the reader's lines, which a CR alone does not end.
#include <gtest/gtest.h>

#include <string>

#include "lsp/table_document.h"

namespace {

using kelo::query::lsp::Position;
using kelo::query::lsp::TableDocument;

// "é" is two bytes and one UTF-16 unit; "😀" four bytes and two units (a surrogate pair).
const std::string kText = "[A]\r\nName = \xC3\xA9\xF0\x9F\x98\x80x\nKey = 1\rMore = 2\n";

TEST(TableDocument, CountsCharactersInUtf16CodeUnits) {
    const TableDocument document(kText);
    const std::size_t x = kText.find('x');
    EXPECT_EQ(document.PositionOf(x), (Position{1, 10}));
    EXPECT_EQ(document.OffsetOf({1, 10}), x);
    EXPECT_EQ(document.OffsetOf({1, 8}), x - 4);  // the emoji's start
}

TEST(TableDocument, PutsAPlaceInsideASurrogatePairAtItsCharactersStart) {
    const TableDocument document(kText);
    EXPECT_EQ(document.OffsetOf({1, 9}), kText.find('x') - 4);
}

TEST(TableDocument, EndsTheProtocolsLinesAtACrAloneAndTheReadersNot) {
    const TableDocument document(kText);
    const std::size_t more = kText.find("More");
    EXPECT_EQ(document.PositionOf(more), (Position{3, 0}));
    EXPECT_EQ(document.ReaderLineAt(more), 3);
    EXPECT_EQ(document.ReaderLines(), 3);
    EXPECT_EQ(document.ReaderLine(1), "[A]");
    EXPECT_EQ(document.ReaderLine(3), "Key = 1\rMore = 2");
    EXPECT_EQ(document.End(), (Position{4, 0}));
}

TEST(TableDocument, ClampsPlacesPastALineOrTheText) {
    const TableDocument document(kText);
    EXPECT_EQ(document.OffsetOf({0, 99}), 3u);  // the end of "[A]", before its CRLF
    EXPECT_EQ(document.OffsetOf({99, 0}), kText.size());
    EXPECT_EQ(document.ReaderLine(99), "");
}

TEST(TableDocument, EditsReplaceBytesAndCountTheLinesAnew) {
    TableDocument document(kText);
    document.Edit(document.OffsetOf({2, 0}), document.OffsetOf({2, 3}), "Other = 3\nKey");
    EXPECT_EQ(document.ReaderLine(3), "Other = 3");
    EXPECT_EQ(document.ReaderLine(4), "Key = 1\rMore = 2");
    EXPECT_EQ(document.Parsed().sections.front().entries.size(), 3u);
}

}  // namespace

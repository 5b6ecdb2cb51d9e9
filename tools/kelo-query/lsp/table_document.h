// SPDX-License-Identifier: MIT
// A device table open in an editor: its text as the editor holds it, and the two ways
// of counting its lines. The protocol ends a line at LF, CRLF or a CR alone and counts
// a position's character in UTF-16 code units; the table's reader ends a line at LF
// alone (dropping a CR before it), so a CR inside a line, which check reports, keeps
// every finding after it on its own line.
#ifndef KELO_QUERY_LSP_TABLE_DOCUMENT_H
#define KELO_QUERY_LSP_TABLE_DOCUMENT_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "device_table/device_table.h"

namespace kelo::query::lsp {

// A place in the text as the protocol gives it: a line and a UTF-16 offset in it,
// both from 0.
struct Position {
    std::size_t line = 0;
    std::size_t character = 0;
    bool operator==(const Position&) const = default;
};

struct Range {
    Position start;
    Position end;
};

class TableDocument {
  public:
    explicit TableDocument(std::string text);

    const std::string& Text() const { return text_; }

    // Replaces the bytes from `from` to `to` (byte offsets, as OffsetOf gives them).
    void Edit(std::size_t from, std::size_t to, std::string_view text);

    // The number of lines as the reader counts them.
    int ReaderLines() const { return static_cast<int>(readerStarts_.size()); }
    // Where the reader's line `line` (counted from 1) starts; past the last, the end.
    std::size_t ReaderLineStart(int line) const;
    // The reader's line `line` without its line end; empty past the last.
    std::string_view ReaderLine(int line) const;
    // The reader's line (from 1) that holds the byte at `offset`.
    int ReaderLineAt(std::size_t offset) const;

    Position PositionOf(std::size_t offset) const;
    // The byte offset of `position`: a line past the last is the end, a character past
    // its line's end that end, and one inside a surrogate pair its character's start.
    std::size_t OffsetOf(Position position) const;
    Position End() const { return PositionOf(text_.size()); }

    // Why the store would refuse the text whole (not a table's text, or over the size
    // limit); empty when it would not.
    std::string Refusal() const;

    // The table as the reader reads it, read on first use after each change.
    const kelo::device_table::DeviceTable& Parsed() const;

  private:
    void CountLines();
    // The protocol's line `line` from its start to the end of its content.
    std::string_view Line(std::size_t line) const;

    std::string text_;
    std::vector<std::size_t> readerStarts_;
    std::vector<std::size_t> starts_;  // the protocol's lines
    mutable std::unique_ptr<kelo::device_table::DeviceTable> parsed_;
};

}  // namespace kelo::query::lsp

#endif  // KELO_QUERY_LSP_TABLE_DOCUMENT_H

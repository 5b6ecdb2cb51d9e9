// SPDX-License-Identifier: MIT
#include "lsp/table_document.h"

#include <algorithm>

#include "device_table/table_bytes.h"

namespace kelo::query::lsp {
namespace {

// How many UTF-16 code units the UTF-8 `text` takes: one for each character, two for
// one outside the Basic Multilingual Plane (a four-byte sequence).
std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes (10xxxxxx) add nothing, so only lead bytes count. "aé" followed by an
        // emoji is 1 + 2 + 4 = 7 bytes but 1 + 1 + 2 = 4 units.
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// The number of bytes of the character that starts with `byte`.
std::size_t SequenceLength(unsigned char byte) {
    if (byte >= 0xF0) return 4;
    if (byte >= 0xE0) return 3;
    if (byte >= 0xC0) return 2;
    // A stray continuation byte also counts as one, so the loop in OffsetOf moves forward on
    // malformed text too.
    return 1;
}

}  // namespace

TableDocument::TableDocument(std::string text) : text_(std::move(text)) { CountLines(); }

void TableDocument::Edit(std::size_t from, std::size_t to, std::string_view text) {
    // Offsets past the end are pulled back to it, and a `to` before `from` becomes `from`, which
    // makes the edit a plain insertion.
    from = std::min(from, text_.size());
    to = std::clamp(to, from, text_.size());
    text_.replace(from, to - from, text);
    CountLines();
}

void TableDocument::CountLines() {
    // The parsed table belongs to the old text; Parsed builds it anew when next asked.
    parsed_.reset();
    // Two line counts are kept: the reader's lines end at LF alone, the editor's at a lone CR as
    // well. "a\rb\nc" gives the reader the starts 0 and 4, the editor 0, 2 and 4.
    readerStarts_.assign(1, 0);
    starts_.assign(1, 0);
    for (std::size_t at = 0; at < text_.size(); ++at) {
        if (text_[at] == '\n') {
            readerStarts_.push_back(at + 1);
            starts_.push_back(at + 1);
        } else if (text_[at] == '\r' && (at + 1 == text_.size() || text_[at + 1] != '\n')) {
            starts_.push_back(at + 1);
        }
    }
    // A last line end starts no line of the reader's.
    if (readerStarts_.size() > 1 && readerStarts_.back() == text_.size()) readerStarts_.pop_back();
}

std::size_t TableDocument::ReaderLineStart(int line) const {
    // Reader lines count from 1. A line past the last starts at the text's end, which lets
    // ReaderLine ask for line + 1 even on the last line.
    if (line < 1 || static_cast<std::size_t>(line) > readerStarts_.size()) return text_.size();
    return readerStarts_[static_cast<std::size_t>(line) - 1];
}

std::string_view TableDocument::ReaderLine(int line) const {
    if (line < 1 || static_cast<std::size_t>(line) > readerStarts_.size()) return {};
    const std::size_t start = ReaderLineStart(line);
    std::size_t end = ReaderLineStart(line + 1);
    if (end > start && text_[end - 1] == '\n') --end;
    if (end > start && text_[end - 1] == '\r') --end;
    return std::string_view(text_).substr(start, end - start);
}

int TableDocument::ReaderLineAt(std::size_t offset) const {
    // The number of starts at or before the offset is the line's number from 1. As the first start
    // is 0, the result is at least 1.
    const auto after = std::upper_bound(readerStarts_.begin(), readerStarts_.end(), offset);
    return static_cast<int>(after - readerStarts_.begin());
}

// Counts from 0 and does not check its range: `line` must be below starts_.size(), as PositionOf
// and OffsetOf make sure.
std::string_view TableDocument::Line(std::size_t line) const {
    const std::size_t start = starts_[line];
    std::size_t end = line + 1 < starts_.size() ? starts_[line + 1] : text_.size();
    if (end > start && text_[end - 1] == '\n') --end;
    if (end > start && text_[end - 1] == '\r') --end;
    return std::string_view(text_).substr(start, end - start);
}

Position TableDocument::PositionOf(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    const auto line = static_cast<std::size_t>(after - starts_.begin()) - 1;
    const std::string_view content = Line(line);
    // An offset inside the line end, such as between CR and LF, is held to the end of the line's
    // content.
    const std::size_t into = std::min(offset - starts_[line], content.size());
    return {line, Utf16Length(content.substr(0, into))};
}

std::size_t TableDocument::OffsetOf(Position position) const {
    // A line past the last maps to the end of the text; a character past the line's content maps
    // to the end of that content, before its line end.
    if (position.line >= starts_.size()) return text_.size();
    const std::string_view content = Line(position.line);
    std::size_t at = 0;
    std::size_t units = 0;
    while (at < content.size()) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(content[at]));
        const std::size_t width = length == 4 ? 2 : 1;
        // Stops before a character that would overshoot, so a position between the two units of an
        // emoji gives the emoji's first byte, not its middle.
        if (units + width > position.character) break;
        units += width;
        // A sequence cut short by the line's end must not carry the offset beyond it.
        at = std::min(at + length, content.size());
    }
    return starts_[position.line] + at;
}

// An empty result means the text can be taken as a table. The size is tested first, so an
// oversized text is not scanned.
std::string TableDocument::Refusal() const {
    if (text_.size() > kelo::device_table::kTableSizeLimit)
        return "it is larger than a table may be";
    return kelo::device_table::TableEncodingProblem(text_);
}

const kelo::device_table::DeviceTable& TableDocument::Parsed() const {
    // Parsed on first use and kept until CountLines drops it, so the reference is good only up to
    // the next edit.
    if (!parsed_)
        parsed_ = std::make_unique<kelo::device_table::DeviceTable>(
            kelo::device_table::ParseDeviceTable(text_));
    return *parsed_;
}

}  // namespace kelo::query::lsp

// SPDX-License-Identifier: MIT
#include "shared/canonical_layout.h"

#include <vector>

#include "text/ascii.h"

namespace kelo::query {
namespace {

using kelo::TrimAsciiBlanks;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class Kind { Comment, Section, Other };

// Lays out one line after another into `laidOut`, with no copy of a line held: only
// the comments that may stand above a section wait, as views of the table's text, for
// the line that tells whether a blank line goes before them.
class Layout {
  public:
    explicit Layout(std::string& laidOut) : laidOut_(laidOut) {}

    // A line that is not blank, in the form `Canonical` gives it, or as written.
    void Line(Kind kind, std::string_view text, bool afterBlank) {
        if (kind == Kind::Comment) {
            if (afterBlank) Flush();
            comments_.push_back(text);
            return;
        }
        if (kind == Kind::Section) {
            // A section's blank line goes before the comments that stand right above it.
            if (afterBlank) Flush();
            if (written_) laidOut_ += '\n';
        }
        Flush();
        Write(text);
    }

    // The line in its canonical form, as the reader takes it: the same section name,
    // key and value, so the same table. A line of no such form stays as it is.
    void Canonical(std::string_view line, bool afterBlank) {
        const std::string_view text = TrimAsciiBlanks(line);
        if (text.front() == ';' || text.front() == '#')
            return Line(Kind::Comment, text, afterBlank);
        if (text.front() == '[' && text.back() == ']' && text.size() > 1) {
            entry_ = "[";
            entry_ += TrimAsciiBlanks(text.substr(1, text.size() - 2));
            entry_ += "]";
            return Line(Kind::Section, entry_, afterBlank);
        }
        const std::size_t equals = text.find('=');
        if (text.front() == '[' || equals == std::string_view::npos)
            return Line(Kind::Other, line, afterBlank);
        const std::string_view value = TrimAsciiBlanks(text.substr(equals + 1));
        entry_ = TrimAsciiBlanks(text.substr(0, equals));
        entry_ += " =";
        if (!value.empty()) {
            entry_ += ' ';
            entry_ += value;
        }
        Line(Kind::Other, entry_, afterBlank);
    }

    // The kind of line `Canonical` would see in `line`.
    static Kind KindOf(std::string_view line) {
        const std::string_view text = TrimAsciiBlanks(line);
        if (!text.empty() && (text.front() == ';' || text.front() == '#')) return Kind::Comment;
        if (!text.empty() && text.front() == '[' && text.back() == ']' && text.size() > 1)
            return Kind::Section;
        return Kind::Other;
    }

    void Flush() {
        for (const std::string_view comment : comments_) Write(comment);
        comments_.clear();
    }

  private:
    void Write(std::string_view text) {
        // A line that starts with a mark (two files joined) is no section, nor anything
        // the reader takes; first in a file without a mark of its own, the reader would
        // skip its mark as the file's. A blank line keeps it where the reader does not.
        if (!written_ && laidOut_.empty() && text.starts_with(kByteOrderMark)) laidOut_ += '\n';
        laidOut_ += text;
        // A kept line that ends in a CR: a CR LF after it, or the reader takes it for one.
        if (text.ends_with('\r')) laidOut_ += '\r';
        laidOut_ += '\n';
        written_ = true;
    }

    std::string& laidOut_;
    std::vector<std::string_view> comments_;  // waiting for the line after them
    std::string entry_;                       // the line made last
    bool written_ = false;
};

}  // namespace

std::string CanonicalLayout(std::string_view bytes, const std::set<int>& keptLines) {
    std::string laidOut;
    laidOut.reserve(bytes.size() + bytes.size() / 8);
    if (bytes.starts_with(kByteOrderMark)) {
        laidOut = kByteOrderMark;
        bytes.remove_prefix(kByteOrderMark.size());
    }
    Layout layout(laidOut);
    // Each line that is not blank, numbered and cut as ParseDeviceTable cuts them.
    bool afterBlank = false;
    for (int number = 1; !bytes.empty(); ++number) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        const bool kept = keptLines.contains(number);
        if (TrimAsciiBlanks(line).empty() && !kept) {
            afterBlank = true;
            continue;
        }
        // Kept as written, but still a section (or a comment) where blank lines go.
        if (kept) {
            layout.Line(Layout::KindOf(line), line, afterBlank);
        } else {
            layout.Canonical(line, afterBlank);
        }
        afterBlank = false;
    }
    layout.Flush();
    return laidOut;
}

}  // namespace kelo::query

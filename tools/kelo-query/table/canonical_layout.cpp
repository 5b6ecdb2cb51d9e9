// SPDX-License-Identifier: MIT
#include "table/canonical_layout.h"

#include <vector>

#include "text/ascii.h"

namespace kelo_query {
namespace {

using kelo::TrimAsciiBlanks;

enum class Kind { Comment, Section, Other };

struct Line {
    Kind kind;
    std::string text;
    bool afterBlank;  // a blank line stood just before it
};

// The line in its canonical form, as the reader takes it: the same section name, key
// and value, so the same table. A line of no such form stays as it is.
Line Canonical(std::string_view line, bool afterBlank) {
    const std::string_view text = TrimAsciiBlanks(line);
    if (text.empty()) return {Kind::Other, std::string(line), afterBlank};
    if (text.front() == ';' || text.front() == '#')
        return {Kind::Comment, std::string(text), afterBlank};
    if (text.front() == '[' && text.back() == ']' && text.size() > 1) {
        const std::string_view name = TrimAsciiBlanks(text.substr(1, text.size() - 2));
        return {Kind::Section, "[" + std::string(name) + "]", afterBlank};
    }
    const std::size_t equals = text.find('=');
    if (text.front() == '[' || equals == std::string_view::npos)
        return {Kind::Other, std::string(line), afterBlank};
    const std::string_view value = TrimAsciiBlanks(text.substr(equals + 1));
    std::string entry = std::string(TrimAsciiBlanks(text.substr(0, equals))) + " =";
    if (!value.empty()) entry += " " + std::string(value);
    return {Kind::Other, std::move(entry), afterBlank};
}

// Each line that is not blank, numbered and cut as ParseDeviceTable cuts them.
std::vector<Line> ReadLines(std::string_view text, const std::set<int>& keptLines) {
    std::vector<Line> lines;
    bool afterBlank = false;
    for (int number = 1; !text.empty(); ++number) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const bool kept = keptLines.contains(number);
        if (TrimAsciiBlanks(line).empty() && !kept) {
            afterBlank = true;
            continue;
        }
        Line laidOut = Canonical(line, afterBlank);
        // Kept as written, but still a section (or a comment) where blank lines go.
        if (kept) laidOut.text = std::string(line);
        lines.push_back(std::move(laidOut));
        afterBlank = false;
    }
    return lines;
}

}  // namespace

std::string CanonicalLayout(std::string_view bytes, const std::set<int>& keptLines) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::string laidOut;
    if (bytes.starts_with(kByteOrderMark)) {
        laidOut = kByteOrderMark;
        bytes.remove_prefix(kByteOrderMark.size());
    }
    const std::vector<Line> lines = ReadLines(bytes, keptLines);
    // A section's blank line goes before the comments that stand right above it.
    std::vector<bool> blankBefore(lines.size(), false);
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (lines[at].kind != Kind::Section) continue;
        std::size_t first = at;
        while (first > 0 && !lines[first].afterBlank && lines[first - 1].kind == Kind::Comment)
            --first;
        if (first > 0) blankBefore[first] = true;
    }
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (blankBefore[at]) laidOut += '\n';
        laidOut += lines[at].text;
        laidOut += '\n';
    }
    return laidOut;
}

}  // namespace kelo_query

// SPDX-License-Identifier: MIT
#include "lsp/table_findings.h"

#include <algorithm>
#include <string_view>

#include "shared/table_check.h"
#include "text/ascii.h"

namespace kelo::query::lsp {
namespace {

// LSP's DiagnosticSeverity.
constexpr int kError = 1;
constexpr int kWarning = 2;

Json PositionJson(const Position& position) {
    return {{"line", position.line}, {"character", position.character}};
}

Json RangeJson(const Range& range) {
    return {{"start", PositionJson(range.start)}, {"end", PositionJson(range.end)}};
}

Range Between(const TableDocument& document, std::size_t from, std::size_t to) {
    return {document.PositionOf(from), document.PositionOf(to)};
}

// The problem's line, and its bytes without the blanks around them.
struct PlacedLine {
    std::size_t start;  // of the line
    std::string_view text;
    std::string_view trimmed;

    // `part` must be a view into `text`, since the offset is the distance between their data
    // pointers: a part 2 bytes into a line that starts at byte 40 gives 42.
    std::size_t Offset(std::string_view part) const {
        return start + static_cast<std::size_t>(part.data() - text.data());
    }
};

PlacedLine LineOf(const TableDocument& document, const Problem& problem) {
    // A line number outside the document moves to the nearest line, so 0 becomes 1. The clamp
    // needs the document to count at least one line, as its upper bound may not fall below 1.
    const int line = std::clamp(problem.line, 1, document.ReaderLines());
    const std::string_view text = document.ReaderLine(line);
    return {document.ReaderLineStart(line), text, kelo::TrimAsciiBlanks(text)};
}

// The part of the entry's line that `part` names: its key, or its value after "=".
std::optional<Range> EntryPart(const TableDocument& document, const Problem& problem,
                               Suggestion::Part part) {
    const PlacedLine line = LineOf(document, problem);
    // The key must open the trimmed line byte for byte. Otherwise there is no entry part:
    // ProblemRange falls back to the whole line and QuickFixes leaves the problem out.
    if (!problem.key || !line.trimmed.starts_with(*problem.key)) return std::nullopt;
    const std::string_view key = line.trimmed.substr(0, problem.key->size());
    if (part == Suggestion::Part::Key)
        return Between(document, line.Offset(key), line.Offset(key) + key.size());
    // The search starts after the key and stops at the first "=", so a later one stays in the
    // value: "Name = a=b" has the value "a=b".
    const std::string_view rest = line.trimmed.substr(key.size());
    const std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view afterEquals = rest.substr(equals + 1);
    const std::string_view value = kelo::TrimAsciiBlanks(afterEquals);
    // An empty value gets an empty range straight after the "=", so that a suggested value is
    // inserted there instead of replacing something.
    const std::size_t from = value.empty() ? line.Offset(afterEquals) : line.Offset(value);
    return Between(document, from, from + value.size());
}

bool Meets(const Range& place, const Range& range) {
    return place.start.line <= range.end.line && place.end.line >= range.start.line;
}

}  // namespace

std::vector<Problem> DocumentProblems(const TableDocument& document) {
    if (const std::string refusal = document.Refusal(); !refusal.empty()) {
        return {Problem{1, Severity::Error, "the store refuses this table whole: " + refusal,
                        std::nullopt}};
    }
    return CheckDeviceTable(document.Text());
}

Range ProblemRange(const TableDocument& document, const Problem& problem) {
    // The key is asked for whatever part a suggestion names, so a problem about a value is marked
    // at its key while its quick fix rewrites the value.
    if (const std::optional<Range> key = EntryPart(document, problem, Suggestion::Part::Key))
        return *key;
    const PlacedLine line = LineOf(document, problem);
    return Between(document, line.Offset(line.trimmed),
                   line.Offset(line.trimmed) + line.trimmed.size());
}

Json Diagnostic(const TableDocument& document, const Problem& problem) {
    return {{"range", RangeJson(ProblemRange(document, problem))},
            {"severity", problem.severity == Severity::Error ? kError : kWarning},
            {"source", "kelo-query"},
            {"message", problem.message}};
}

Json QuickFixes(const TableDocument& document, const std::string& uri,
                const std::vector<Problem>& problems, const Range& range) {
    Json actions = Json::array();
    for (const Problem& problem : problems) {
        if (!problem.suggestion) continue;
        // The place is worked out again from the document, so `problems` must come from this same
        // text; after an edit their line numbers could point at other entries.
        const std::optional<Range> place = EntryPart(document, problem, problem.suggestion->part);
        if (!place || !Meets(*place, range)) continue;
        const bool key = problem.suggestion->part == Suggestion::Part::Key;
        // The range covers the bare key or value, so the edit keeps the "=" and the blanks around
        // it as they were written.
        Json edit = {{"range", RangeJson(*place)}, {"newText", problem.suggestion->text}};
        actions.push_back(
            {{"title", std::string(key ? "Write the key as \"" : "Write the value as \"") +
                           problem.suggestion->text + "\""},
             {"kind", "quickfix"},
             {"isPreferred", true},
             {"diagnostics", Json::array({Diagnostic(document, problem)})},
             {"edit", {{"changes", {{uri, Json::array({edit})}}}}}});
    }
    return actions;
}

}  // namespace kelo::query::lsp

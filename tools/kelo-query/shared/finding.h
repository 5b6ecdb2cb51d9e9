// SPDX-License-Identifier: MIT
// What the checker says about a table: one problem on one line.
#ifndef KELO_QUERY_FINDING_H
#define KELO_QUERY_FINDING_H

#include <optional>
#include <string>
#include <string_view>

namespace kelo::query {

enum class Severity { Warning, Error };

// The one fix a problem of an entry has: its key, or its value, as it should be written.
struct Suggestion {
    enum class Part { Key, Value };
    Part part;
    std::string text;
};

// A problem of one value, before it is placed on its line.
struct Finding {
    Severity severity;
    std::string message;
    std::optional<Suggestion> suggestion = std::nullopt;
};

struct Problem {
    int line = 0;
    Severity severity = Severity::Error;
    std::string message;
    std::optional<std::string> key;  // the entry's key, for a problem of one entry
    std::optional<Suggestion> suggestion = std::nullopt;  // of the entry's key or value
};

// "error" or "warning".
const char* SeverityName(Severity severity);

// `text` in double quotes, with its control bytes escaped (Printable).
std::string Quoted(std::string_view text);

// A section's name in square brackets, as the table writes it, escaped the same way.
std::string Bracketed(std::string_view section);

}  // namespace kelo::query

#endif  // KELO_QUERY_FINDING_H

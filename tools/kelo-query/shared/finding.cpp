// SPDX-License-Identifier: MIT
#include "shared/finding.h"

#include "shared/shown_text.h"

namespace kelo::query {

const char* SeverityName(Severity severity) {
    // Whatever is not Error is named a warning.
    return severity == Severity::Error ? "error" : "warning";
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    // Room for the text and both quotes; escapes can make it longer, and the string then grows.
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += Printable(text);
    quoted += '"';
    return quoted;
}

std::string Bracketed(std::string_view section) { return "[" + Printable(section) + "]"; }

}  // namespace kelo::query

/*
 * Words for messages: any severity but Error reads as a warning, and quoted text is wrapped
 * without escaping.
 */
#include "finding.h"

namespace kelo_query {

const char* SeverityName(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

}  // namespace kelo_query

// SPDX-License-Identifier: MIT
#include "check/problems_report.h"

#include <utility>

#include "shared/shown_text.h"

namespace kelo::query {

// Prints each problem as it comes and keeps the counts behind the summary line. In JSON the
// constructor opens an array that Finish closes, so Finish belongs once after the last Print.
// Table must come before the problems of its file, because Print takes the file name from it.
ProblemsReport::ProblemsReport(std::ostream& out, Format format)
    : out_(out), format_(format), json_(out) {
    if (format_ == Format::Json) json_.BeginArray();
}

void ProblemsReport::Table(std::string file) {
    file_ = std::move(file);
    shownFile_ = Printable(file_);
    ++files_;
}

void ProblemsReport::Unreadable() {
    Write(true);
    ++unreadable_;
    ++files_;
}

void ProblemsReport::Print(const Problem& problem) {
    ++(problem.severity == Severity::Error ? errors_ : warnings_);
    if (format_ == Format::Text) {
        text_ += shownFile_ + ":" + std::to_string(problem.line) + ": " +
                 SeverityName(problem.severity) + ": " + problem.message + "\n";
        return Write(false);
    }
    json_.BeginObject();
    json_.Text("file", file_);
    json_.Key("line");
    json_.Number(problem.line);
    json_.Key("severity");
    json_.String(SeverityName(problem.severity));
    json_.Key("message");
    json_.String(problem.message);
    json_.Text("key", problem.key);
    json_.EndObject();
}

// Written out a piece at a time (kOutputPiece).
void ProblemsReport::Write(bool all) {
    if (!all && text_.size() < kOutputPiece) return;
    out_ << text_;
    text_.clear();
}

void ProblemsReport::Finish() {
    if (format_ == Format::Text) return Write(true);
    json_.EndArray();
    json_.Flush();
    out_ << "\n";
}

std::string ProblemsReport::Summary() const {
    const auto counted = [](std::size_t count, const std::string& what) {
        return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
    };
    std::string summary = counted(errors_, "error") + ", " + counted(warnings_, "warning") +
                          " in " + counted(files_, "file");
    if (unreadable_ > 0) summary += " (" + std::to_string(unreadable_) + " could not be read)";
    return summary;
}

}  // namespace kelo::query

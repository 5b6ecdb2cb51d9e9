// SPDX-License-Identifier: MIT
// What check prints: each problem with its file and line as it is found, and one
// summary line.
#ifndef KELO_QUERY_PROBLEMS_REPORT_H
#define KELO_QUERY_PROBLEMS_REPORT_H

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "shared/finding.h"
#include "shared/json_writer.h"
#include "shared/output.h"

namespace kelo::query {

// Prints problems as they come: one line a problem, FILE:LINE: error|warning: message;
// or one JSON array of every table's problems, each an object with file, line,
// severity, message and key (null for a problem of no one entry), written element by
// element. Counts what it printed, for the summary.
class ProblemsReport {
  public:
    ProblemsReport(std::ostream& out, Format format);
    ProblemsReport(const ProblemsReport&) = delete;
    ProblemsReport& operator=(const ProblemsReport&) = delete;

    // Starts the problems of the next table, reported as `file`.
    void Table(std::string file);
    // Counts a table that could not be read, and so was not checked; the problems
    // printed so far are written out first, so that they come before its error.
    void Unreadable();
    void Print(const Problem& problem);
    // Ends the output (the JSON array's "]").
    void Finish();

    // One line for the whole run, counting every file given: "2 errors, 1 warning in 3
    // files", and "(1 could not be read)" after it when some tables were not checked.
    std::string Summary() const;
    bool AnyError() const { return errors_ > 0; }

  private:
    void Write(bool all);

    std::ostream& out_;
    Format format_;
    JsonWriter json_;
    std::string file_;
    std::string shownFile_;
    std::string text_;  // text not written yet
    std::size_t files_ = 0;
    std::size_t unreadable_ = 0;
    std::size_t errors_ = 0;
    std::size_t warnings_ = 0;
};

}  // namespace kelo::query

#endif  // KELO_QUERY_PROBLEMS_REPORT_H

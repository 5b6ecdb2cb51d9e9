// SPDX-License-Identifier: MIT
#include "table/fmt_command.h"

#include <algorithm>
#include <set>

#include "shared/finding.h"
#include "shared/shown_text.h"
#include "shared/table_check.h"
#include "table/canonical_layout.h"
#include "table/file_replacement.h"
#include "table/table_comparison.h"

namespace kelo_query {
namespace {

// Rewrites device tables in one layout and refuses any result that would change an answer. RunFmt
// checks the options and finds the store, then FormatOne takes each file through the same path:
// load, collect the lines to leave alone, lay out, prove, and only then report, print or replace.
// The proof hands the store both texts, so every file shares that one store and leaves it holding
// the last table given. Messages go to `err`, which keeps `out` fit for the table text.
constexpr const char* kTool = "kelo-query: ";

// The lines check calls an error, each told on `err`: they are left as written.
std::set<int> ErrorLines(const TableText& table, std::ostream& err) {
    // A set, so a line with several errors is left alone once and gets one note, for the first
    // problem reported.
    std::set<int> lines;
    for (const Problem& problem : CheckDeviceTable(table.bytes)) {
        // A problem without a positive line number points at no line that could be kept as
        // written.
        if (problem.severity != Severity::Error || problem.line <= 0) continue;
        if (lines.insert(problem.line).second) {
            err << kTool << "note: " << Printable(table.name) << ":" << problem.line
                << ": left as it is: " << problem.message << "\n";
        }
    }
    return lines;
}

}  // namespace

bool ProveLayout(const StandInStore& store, const TableText& table, const std::string& laidOut,
                 std::ostream& err) {
    // Parsed afresh from the laid-out bytes, under a name that tells it from the original if the
    // store refuses it.
    const TableText formatted = TableFromBytes(table.name + " (formatted)", laidOut);
    TableComparison comparison;
    std::string error;
    if (!CompareTables(store, table, formatted, comparison, error)) {
        err << kTool << error << "\n";
        return false;
    }
    // Equal answers are not enough: a section could appear or vanish without changing an answer,
    // so the lists of sections must be empty too.
    if (!comparison.AnswersChanged() && comparison.added.empty() && comparison.removed.empty())
        return true;
    err << kTool << "fmt: " << Quoted(table.name)
        << " is not written: laid out, it would answer otherwise";
    if (!comparison.devices.empty()) {
        // CompareTables keeps a device only if it has a change, so front() on `changes` is valid
        // here.
        const DeviceChange& first = comparison.devices.front();
        err << " (" << Quoted(first.device) << ": " << first.changes.front().before.exportName
            << ")";
    }
    err << ". That is a bug of kelo-query's; please report it with the table\n";
    return false;
}

namespace {

// What one file adds to the exit status; RunFmt folds these together over all files.
enum class Outcome { Done, NotCanonical, Failed };

Outcome FormatOne(const StandInStore& store, const std::string& path, const FmtOptions& options,
                  std::ostream& out, std::ostream& err) {
    TableText table;
    std::string error;
    if (!LoadTableText(path, table, error)) {
        err << kTool << error << "\n";
        return Outcome::Failed;
    }
    const std::string laidOut = CanonicalLayout(table.bytes, ErrorLines(table, err));
    // Proved before the options are looked at, so --check also fails on a layout that changes
    // answers.
    if (!ProveLayout(store, table, laidOut, err)) return Outcome::Failed;
    if (options.check) {
        if (laidOut == table.bytes) return Outcome::Done;
        out << Printable(table.name) << ": not in the canonical layout\n";
        return Outcome::NotCanonical;
    }
    // Printed even when nothing changed, since the output stands for the whole table.
    if (!options.inPlace) {
        out << laidOut;
        return Outcome::Done;
    }
    // A file already in the layout is not rewritten, so its time stamp stays.
    if (laidOut == table.bytes) return Outcome::Done;
    if (!ReplaceFileContents(path, laidOut, error)) {
        err << kTool << error << "\n";
        return Outcome::Failed;
    }
    return Outcome::Done;
}

}  // namespace

int RunFmt(const FmtOptions& options, std::ostream& out, std::ostream& err) {
    // Standard input is used up by one read and has no file to replace, so "-" may come once at
    // most, and not at all with -i.
    const auto standardInput = std::count(options.files.begin(), options.files.end(), "-");
    if (standardInput > 1 || (standardInput > 0 && options.inPlace)) {
        err << kTool
            << (options.inPlace ? "fmt: standard input (-) cannot be rewritten in place\n"
                                : "fmt: standard input (-) can be read only once\n");
        return kExitUsage;
    }
    if (options.check && options.inPlace) {
        err << kTool << "fmt: --check writes nothing; give it or -i, not both\n";
        return kExitUsage;
    }
    const std::optional<StandInStore> store = StandInStore::Find();
    if (!store) {
        err << kTool
            << "fmt: the loaded store library is not the stand-in, which alone can be given "
               "a table to prove the layout by\n";
        return kExitUsage;
    }
    // Kept apart so that a bad file does not stop the rest.
    bool failed = false;
    bool notCanonical = false;
    for (const std::string& path : options.files) {
        const Outcome outcome = FormatOne(*store, path, options, out, err);
        failed = failed || outcome == Outcome::Failed;
        notCanonical = notCanonical || outcome == Outcome::NotCanonical;
    }
    // Failure outranks layout: with --check, one unreadable file and one not canonical give
    // kExitUsage, not kExitFound.
    if (failed) return kExitUsage;
    return notCanonical ? kExitFound : kExitSuccess;
}

}  // namespace kelo_query

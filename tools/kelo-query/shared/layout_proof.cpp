// SPDX-License-Identifier: MIT
#include "shared/layout_proof.h"

#include <set>
#include <string_view>
#include <utility>

#include "device_table/table_bytes.h"

#include "shared/canonical_layout.h"
#include "shared/finding.h"
#include "shared/shown_text.h"
#include "shared/table_check.h"
#include "shared/table_comparison.h"
#include "shared/tool_name.h"
#include "text/ascii.h"

namespace kelo::query {
namespace {

// The lines check calls an error, each told on `err`: they are left as written.
std::set<int> ErrorLines(const TableBytes& table, std::ostream& err) {
    std::set<int> lines;
    // The notes written together: each write costs a system call, and under wine
    // milliseconds.
    std::string notes;
    const std::string shownName = Printable(table.name);
    for (const Problem& problem : CheckDeviceTable(table.bytes)) {
        if (problem.severity != Severity::Error || problem.line <= 0) continue;
        if (lines.insert(problem.line).second) {
            notes += std::string(kToolPrefix) + "note: " + shownName + ":" +
                     std::to_string(problem.line) + ": left as it is: " + problem.message + "\n";
        }
    }
    err << notes;
    return lines;
}

// The first comment line that holds a CR or a NUL byte, as the reader numbers lines:
// bytes the reader never reads, but which the store's test of a table's encoding
// counts.
int CommentWithControlBytes(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    for (int number = 1; !bytes.empty(); ++number) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = kelo::TrimAsciiBlanks(line);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if ((line.starts_with(';') || line.starts_with('#')) &&
            line.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos)
            return number;
    }
    return 0;
}

// Whether a comparison finds anything, and the first identifier or name and export
// that differ.
struct FirstChange : ComparisonReport {
    bool found = false;
    std::string device;
    std::string exportName;

    void Changed(const DeviceChange& change) override {
        if (std::exchange(found, true)) return;
        device = Quoted(change.device);
        exportName = change.changes.front().before.exportName;
    }
    void Changed(const NameChange& change) override {
        if (std::exchange(found, true)) return;
        device = "name " + Quoted(change.name);
        exportName = change.changes.front().before.exportName;
    }
    void Added(std::string_view) override { found = true; }
    void Removed(std::string_view) override { found = true; }
};

}  // namespace

bool ProveLayout(const StandInStore& store, const TableBytes& table, const TableBytes& formatted,
                 std::ostream& err) {
    // The table's own bytes passed; the layout's may not, where it drops the CRs of
    // line ends and blank lines, but keeps those inside comments, or moves NULs in
    // comments towards the start.
    if (const std::string problem = kelo::device_table::TableEncodingProblem(formatted.bytes);
        !problem.empty()) {
        // The problem without its advice, which is for a file a person saved.
        err << kToolPrefix << "fmt: " << Quoted(table.name)
            << " is not written: laid out, the store would refuse it ("
            << problem.substr(0, problem.find(';')) << ")";
        if (const int line = CommentWithControlBytes(table.bytes); line > 0)
            err << ", for the CR or NUL bytes in its comments (line " << line
                << " has some); take them out of the comments, then run fmt again";
        err << "\n";
        return false;
    }
    FirstChange change;
    std::string error;
    if (!CompareTables(store, table, formatted, change, error)) {
        err << kToolPrefix << error << "\n";
        return false;
    }
    if (!change.found) return true;
    err << kToolPrefix << "fmt: " << Quoted(table.name)
        << " is not written: laid out, it would answer otherwise";
    if (!change.device.empty()) err << " (" << change.device << ": " << change.exportName << ")";
    err << ". That is a bug of kelo-query's; please report it with the table\n";
    return false;
}

bool ProveLayout(const StandInStore& store, const TableBytes& table, const std::string& laidOut,
                 std::ostream& err) {
    return ProveLayout(store, table, TableBytes{table.name + " (formatted)", laidOut}, err);
}

std::optional<TableBytes> ProvenLayout(const StandInStore& store, const TableBytes& table,
                                       std::ostream& notes, std::ostream& err) {
    std::string layout = CanonicalLayout(table.bytes, ErrorLines(table, notes));
    if (layout.size() > kelo::device_table::kTableSizeLimit) {
        err << kToolPrefix << "fmt: " << Quoted(table.name)
            << " is not written: laid out, it would be larger than a table may be ("
            << (kelo::device_table::kTableSizeLimit >> 20) << " MiB)\n";
        return std::nullopt;
    }
    TableBytes formatted{table.name + " (formatted)", std::move(layout)};
    if (!ProveLayout(store, table, formatted, err)) return std::nullopt;
    return formatted;
}

}  // namespace kelo::query

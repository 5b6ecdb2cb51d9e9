// SPDX-License-Identifier: MIT
// What two device tables answer a host, compared: every identifier that a section of
// either table names is asked every by-identifier export (but KELO_AutoDetection), and
// every FriendlyName of either table the by-name exports, through the library, with
// the store answering from one table and then from the other. That is every answer a
// host can get (comparison_plan.h; docs/kelo-query.md says why).
#ifndef KELO_QUERY_TABLE_COMPARISON_H
#define KELO_QUERY_TABLE_COMPARISON_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/device_answers.h"
#include "shared/store_table.h"
#include "shared/table_file.h"

namespace kelo::query {

// One export whose answer differs; for GetDeviceLatency, one latency question.
struct AnswerChange {
    Answer before;
    Answer after;
};

// An identifier whose answers differ between the tables.
struct DeviceChange {
    std::string device;                     // a section name of either table
    std::optional<std::string> oldSection;  // the section that answers it; none
    std::optional<std::string> newSection;
    std::vector<AnswerChange> changes;  // in the export table's order
};

// A name whose by-name answers differ.
struct NameChange {
    std::string name;                       // a FriendlyName of either table
    std::optional<std::string> oldSection;  // the section that answers to it; none
    std::optional<std::string> newSection;
    std::vector<AnswerChange> changes;  // in the export table's order
};

// What a comparison finds, told as it is found, so that none of it need be held.
class ComparisonReport {
  public:
    virtual ~ComparisonReport() = default;
    // Each identifier whose answers differ, in the order the tables name them, OLD's first.
    virtual void Changed(const DeviceChange& device) = 0;
    // Then each name whose by-name answers differ, in the same order.
    virtual void Changed(const NameChange& name) = 0;
    // Then each section NEW names and OLD does not, in NEW's order; then each OLD names
    // and NEW does not.
    virtual void Added(std::string_view section) = 0;
    virtual void Removed(std::string_view section) = 0;
};

// A comparison's findings, all held.
struct TableComparison : ComparisonReport {
    std::vector<DeviceChange> devices;
    std::vector<NameChange> names;
    std::vector<std::string> added;
    std::vector<std::string> removed;

    bool AnswersChanged() const { return !devices.empty() || !names.empty(); }

    void Changed(const DeviceChange& device) override { devices.push_back(device); }
    void Changed(const NameChange& name) override { names.push_back(name); }
    void Added(std::string_view section) override { added.emplace_back(section); }
    void Removed(std::string_view section) override { removed.emplace_back(section); }
};

// Asks the library about every identifier and name of ComparisonPlan with `store`
// answering from `before`, then from `after`, and tells `report` what differs.
// GetDeviceLatency is asked, for an identifier whose "Latency" values differ, the grid
// of LatencyGrid; where they are the same text, it answers the same to every question
// and is not asked. The store reads the tables' own bytes, and of `before`'s answers
// only their values are kept, a few bytes each, until `after`'s are asked: besides the
// two tables, the comparison holds the store's index of one, a few words a question
// and those values. False with `error` set when the store refuses a table.
bool CompareTables(const StandInStore& store, const TableBytes& before, const TableBytes& after,
                   ComparisonReport& report, std::string& error);

}  // namespace kelo::query

#endif  // KELO_QUERY_TABLE_COMPARISON_H

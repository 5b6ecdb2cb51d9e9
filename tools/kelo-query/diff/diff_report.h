// SPDX-License-Identifier: MIT
// What diff prints, as the comparison finds it: a block for each identifier whose
// answers differ (the section that answers it in each table, and a line for each
// changed answer), then one for each name whose by-name answers differ, then a line
// for each section added or removed; or one JSON object.
#ifndef KELO_QUERY_DIFF_REPORT_H
#define KELO_QUERY_DIFF_REPORT_H

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "shared/json_writer.h"
#include "shared/output.h"
#include "shared/table_comparison.h"

namespace kelo::query {

// Nothing at all, in text, when nothing changed. JSON: "old" and "new" (the tables'
// names), "devices" (each with "device", "oldSection", "newSection" and "changes",
// keyed by export, each {"old": ..., "new": ...} as the query's "value"), "names"
// (each with "name" in place of "device"), "added" and "removed".
class DiffReport : public ComparisonReport {
  public:
    DiffReport(std::ostream& out, const std::string& before, const std::string& after,
               Format format);

    void Changed(const DeviceChange& device) override;
    void Changed(const NameChange& name) override;
    void Added(std::string_view section) override;
    void Removed(std::string_view section) override;

    // Ends the output; nothing may be told after. Nothing is written before the first
    // finding or this, so a comparison that fails writes nothing.
    void Finish();

    bool AnswersChanged() const { return changed_; }

  private:
    // Where the output stands: JSON's arrays are opened and closed in this order.
    enum class Part { Devices, Names, Added, Removed, Done };
    void Start();
    void MoveTo(Part part);
    void Section(const char* word, std::string_view section);
    void Print(const std::string& block);
    void Write(bool all);

    std::ostream& out_;
    Format format_;
    JsonWriter json_;
    std::string before_;
    std::string after_;
    bool started_ = false;
    Part part_ = Part::Devices;
    bool changed_ = false;
    std::string text_;      // text not written yet
    bool printed_ = false;  // text: something is printed, so a blank line goes before more
};

}  // namespace kelo::query

#endif  // KELO_QUERY_DIFF_REPORT_H

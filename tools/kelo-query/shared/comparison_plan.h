// SPDX-License-Identifier: MIT
// What a comparison of two device tables asks, and what it reports beside the answers,
// found from an index of each table and then kept as places in the tables' bytes, a few
// words a question: so the indexes are let go before the store reads either table, and
// the tool never holds its own index of a table beside the store's.
//
// The identifiers asked are each distinct section name of OLD, in its order, then of
// NEW those OLD does not name. That is every pair of sections a host can be answered
// from: an identifier is answered in each table by the section whose name is its
// longest prefix there, and the longer of the two is a prefix of the other's identifier
// too, so asked itself, it is answered by the same two. Spellings that name the same
// device (case, the interface-path form) are one, as the store finds one of them: the
// first.
//
// The names asked are every FriendlyName that the store finds a device by in either
// table: the first device of each name in OLD, then of NEW those whose name OLD finds
// none by. Names that differ only in the case of ASCII letters are one, as the store
// finds them; a name that no FriendlyName equals finds no device in either table.
#ifndef KELO_QUERY_COMPARISON_PLAN_H
#define KELO_QUERY_COMPARISON_PLAN_H

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "device_table/device_index.h"

namespace kelo::query {

// A run of bytes of one of the two tables, or none.
class TablePart {
  public:
    TablePart() = default;  // none
    // `part`, a view of `text`, or none.
    TablePart(std::string_view text, std::optional<std::string_view> part);

    // The bytes in `text`, the table the part was found in; none for none.
    std::optional<std::string_view> In(std::string_view text) const;

  private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    std::uint32_t at_ = kNone;  // tables are far smaller than 4 GiB (kTableSizeLimit)
    std::uint32_t length_ = 0;
};

// What is asked about one identifier or one name, and where its answers come from in
// each table.
struct PlannedQuestion {
    TablePart subject;  // the identifier or the name, in OLD, or in NEW when `inNew`
    bool inNew = false;
    TablePart oldSection;  // the section that answers it in OLD, in OLD; none
    TablePart newSection;  // and in NEW, in NEW
    TablePart oldLatency;  // that section's "Latency" value (identifiers only)
    TablePart newLatency;
};

// The plan of a comparison of the tables `before` (OLD) and `after` (NEW), whose
// bytes must outlive it unchanged.
class ComparisonPlan {
  public:
    ComparisonPlan(std::string_view before, std::string_view after);

    const std::vector<PlannedQuestion>& Identifiers() const { return identifiers_; }
    const std::vector<PlannedQuestion>& Names() const { return names_; }

    // Each section NEW names and OLD does not, in NEW's order, in NEW; then each OLD
    // names and NEW does not, in OLD's order, in OLD.
    const std::vector<TablePart>& Added() const { return added_; }
    const std::vector<TablePart>& Removed() const { return removed_; }

    std::string_view Subject(const PlannedQuestion& question) const;
    std::optional<std::string_view> OldSection(const PlannedQuestion& question) const {
        return question.oldSection.In(before_);
    }
    std::optional<std::string_view> NewSection(const PlannedQuestion& question) const {
        return question.newSection.In(after_);
    }
    std::optional<std::string_view> OldLatency(const PlannedQuestion& question) const {
        return question.oldLatency.In(before_);
    }
    std::optional<std::string_view> NewLatency(const PlannedQuestion& question) const {
        return question.newLatency.In(after_);
    }
    std::string_view Before() const { return before_; }
    std::string_view After() const { return after_; }

  private:
    using DeviceIndex = kelo::device_table::DeviceIndex;

    // A question for each device of `index` (of NEW when `inNew`, else of OLD) and each
    // name it finds a device by, answered from it; the vectors were empty.
    void AddQuestions(const DeviceIndex& index, bool inNew,
                      std::vector<PlannedQuestion>& identifiers,
                      std::vector<PlannedQuestion>& names) const;
    // The section and "Latency" value of `device`, what answers an identifier in NEW
    // when `inNew`, else in OLD; and the section that answers to a name in `index`.
    void Answer(const std::optional<kelo::device_table::Device>& device, bool inNew,
                PlannedQuestion& question) const;
    void AnswerName(const DeviceIndex& index, bool inNew, PlannedQuestion& question) const;

    std::string_view before_;
    std::string_view after_;
    std::vector<PlannedQuestion> identifiers_;
    std::vector<PlannedQuestion> names_;
    std::vector<TablePart> added_;
    std::vector<TablePart> removed_;
};

}  // namespace kelo::query

#endif  // KELO_QUERY_COMPARISON_PLAN_H

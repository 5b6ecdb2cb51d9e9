// SPDX-License-Identifier: MIT
#include "shared/table_comparison.h"

#include <utility>

#include "shared/answer_record.h"
#include "shared/comparison_plan.h"
#include "shared/latency_grid.h"

namespace kelo::query {
namespace {

// What one identifier, or one name, is asked, the same of both tables: the exports
// that look a device up as `lookup` says.
struct Question {
    std::string_view device;  // the identifier, or the name
    Lookup lookup = Lookup::ByPnpid;
    std::vector<LatencyQuestion> latency;
};

void Pose(const ComparisonPlan& plan, const PlannedQuestion& planned, Question& question) {
    question.device = plan.Subject(planned);
    question.lookup = Lookup::ByPnpid;
    question.latency = LatencyGrid(plan.OldLatency(planned), plan.NewLatency(planned));
}

void PoseName(const ComparisonPlan& plan, const PlannedQuestion& planned, Question& question) {
    question.device = plan.Subject(planned);
    question.lookup = Lookup::ByName;
    question.latency.clear();
}

// Every answer a host gets for the question from the table the store answers from now,
// in the export table's order, each told to `take(row, latency, value)`.
template <typename Take>
void Ask(const Question& question, ExportAsker& asker, Take&& take) {
    for (const ExportRow& row : Exports()) {
        if (row.name == "KELO_AutoDetection" || row.lookup != question.lookup) continue;
        if (std::holds_alternative<LatencyExport>(row.function)) {
            for (const LatencyQuestion& latency : question.latency)
                take(row, &latency, asker.Ask(question.device, row, &latency));
        } else {
            take(row, nullptr, asker.Ask(question.device, row));
        }
    }
}

Answer AnswerOf(const ExportRow& row, const LatencyQuestion* latency, AnswerValue value) {
    Answer answer{std::string(row.name), row.family, std::move(value), std::nullopt, true, {}};
    if (latency != nullptr) answer.latency = *latency;
    return answer;
}

// Where each answer of OLD's stands, and the changes NEW's make, found question by
// question; the same questions in the same order, so the answers pair up one to one.
class Answers {
  public:
    // OLD's answers, all of them, as values one after another.
    void Record(const Question& question) {
        Ask(question, asker_, [&](const ExportRow&, const LatencyQuestion*, AnswerValue value) {
            value_.clear();
            AppendValue(value, value_);
            record_.Append(value_);
        });
    }

    // NEW's, each against OLD's next; the changes, in the export table's order.
    const std::vector<AnswerChange>& Compare(const Question& question) {
        changes_.clear();
        Ask(question, asker_,
            [&](const ExportRow& row, const LatencyQuestion* latency, AnswerValue now) {
                const std::string_view old = reading_.Next();
                value_.clear();
                AppendValue(now, value_);
                if (old == value_) return;
                changes_.push_back(
                    {AnswerOf(row, latency, ValueOf(old)), AnswerOf(row, latency, std::move(now))});
            });
        return changes_;
    }

  private:
    ExportAsker asker_;
    AnswerRecord record_;
    AnswerRecord::Reading reading_{record_};
    std::string value_;
    std::vector<AnswerChange> changes_;
};

std::optional<std::string> Owned(std::optional<std::string_view> text) {
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

}  // namespace

bool CompareTables(const StandInStore& store, const TableBytes& before, const TableBytes& after,
                   ComparisonReport& report, std::string& error) {
    const auto refused = [&](const TableBytes& table) {
        error = "the store did not take the table " + table.name;
        return false;
    };
    const ComparisonPlan plan(before.bytes, after.bytes);
    Question question;
    Answers answers;
    {
        // The store reads the tool's bytes, and lets its index of OLD go before it
        // indexes NEW: it never holds both, nor a copy of either.
        const LentTable old(store, before.bytes);
        if (!old.Taken()) return refused(before);
        for (const PlannedQuestion& planned : plan.Identifiers()) {
            Pose(plan, planned, question);
            answers.Record(question);
        }
        for (const PlannedQuestion& planned : plan.Names()) {
            PoseName(plan, planned, question);
            answers.Record(question);
        }
    }
    const LentTable now(store, after.bytes);
    if (!now.Taken()) return refused(after);
    DeviceChange change;
    for (const PlannedQuestion& planned : plan.Identifiers()) {
        Pose(plan, planned, question);
        change.changes = answers.Compare(question);
        if (change.changes.empty()) continue;
        change.device = plan.Subject(planned);
        change.oldSection = Owned(plan.OldSection(planned));
        change.newSection = Owned(plan.NewSection(planned));
        report.Changed(change);
    }
    NameChange named;
    for (const PlannedQuestion& planned : plan.Names()) {
        PoseName(plan, planned, question);
        named.changes = answers.Compare(question);
        if (named.changes.empty()) continue;
        named.name = plan.Subject(planned);
        named.oldSection = Owned(plan.OldSection(planned));
        named.newSection = Owned(plan.NewSection(planned));
        report.Changed(named);
    }
    for (const TablePart& section : plan.Added()) report.Added(*section.In(plan.After()));
    for (const TablePart& section : plan.Removed()) report.Removed(*section.In(plan.Before()));
    return true;
}

}  // namespace kelo::query

// SPDX-License-Identifier: MIT
#include "table/table_comparison.h"

#include <utility>

#include "device_table/device_index.h"
#include "shared/latency_question.h"
#include "table/answer_record.h"

namespace kelo_query {
namespace {

// Section names compared as the store compares them, in buffers kept from one to the next.
class SameDevice {
  public:
    bool operator()(std::string_view a, std::string_view b) {
        device_table::NormalisePnpid(a, a_);
        device_table::NormalisePnpid(b, b_);
        return a_ == b_;
    }

  private:
    std::string a_;
    std::string b_;
};

// The device whose own section (not one of a shorter prefix) in `table` is `section`.
std::optional<device_table::Device> OwnDevice(const TableText& table, std::string_view section,
                                              SameDevice& same) {
    const std::optional<device_table::Device> found = table.index.FindByPnpid(section);
    if (!found || !same(found->Section(), section)) return std::nullopt;
    return found;
}

// Each identifier asked: each distinct section name of OLD, in its order, then of NEW
// those OLD does not name. Spellings that name the same device (case, the
// interface-path form) are one, as the store finds one of them: the first.
std::vector<std::string_view> Identifiers(const TableText& before, const TableText& after,
                                          SameDevice& same) {
    std::vector<std::string_view> identifiers;
    for (const device_table::Device& device : before.index.Devices())
        identifiers.push_back(device.Section());
    for (const device_table::Device& device : after.index.Devices()) {
        if (!OwnDevice(before, device.Section(), same)) identifiers.push_back(device.Section());
    }
    return identifiers;
}

// What one identifier is asked, the same of both tables.
struct Question {
    std::string_view device;
    std::optional<std::string_view> name;
    // Gathered from both tables, so that a size only one of them lists is still asked of both.
    std::vector<LatencyQuestion> latency;
};

void AddListedQuestions(const TableText& table, std::string_view device,
                        std::vector<LatencyQuestion>& questions) {
    const std::optional<device_table::Device> found = table.index.FindByPnpid(device);
    if (!found) return;
    if (const std::optional<std::string_view> value = found->Value("Latency"))
        AddListedLatencyQuestions(*value, questions);
}

void Pose(const TableText& before, const TableText& after, std::string_view device,
          SameDevice& same, Question& question) {
    question.device = device;
    question.name.reset();
    for (const TableText* table : {&before, &after}) {
        if (question.name) break;
        if (const std::optional<device_table::Device> own = OwnDevice(*table, device, same))
            question.name = own->Value("FriendlyName");
    }
    question.latency.clear();
    AddListedQuestions(before, device, question.latency);
    AddListedQuestions(after, device, question.latency);
}

// Every answer a host gets for the question from the table the store answers from now,
// in the export table's order, each told to `take(row, latency, value)`. The by-name
// exports are not asked without a name.
template <typename Take>
void Ask(const Question& question, ExportAsker& asker, Take&& take) {
    for (const ExportRow& row : Exports()) {
        if (row.name == "KELO_AutoDetection") continue;
        if (std::holds_alternative<LatencyExport>(row.function)) {
            for (const LatencyQuestion& latency : question.latency)
                take(row, &latency, asker.Ask(question.device, row, &latency));
        } else if (row.lookup == Lookup::ByName) {
            if (question.name) take(row, nullptr, asker.Ask(*question.name, row));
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

std::optional<std::string> AnsweringSection(const TableText& table, std::string_view device) {
    const std::optional<device_table::Device> found = table.index.FindByPnpid(device);
    return found ? std::optional<std::string>(found->Section()) : std::nullopt;
}

bool Take(const StandInStore& store, const TableText& table, std::string& error) {
    if (store.ReplaceTable(table.Bytes())) return true;
    error = "the store did not take the table " + table.name;
    return false;
}

}  // namespace

bool CompareTables(const StandInStore& store, const TableText& before, const TableText& after,
                   ComparisonReport& report, std::string& error) {
    SameDevice same;
    const std::vector<std::string_view> identifiers = Identifiers(before, after, same);
    Question question;
    ExportAsker asker;
    // OLD's answers, all of them, as values one after another.
    std::string record;
    if (!Take(store, before, error)) return false;
    for (const std::string_view device : identifiers) {
        Pose(before, after, device, same, question);
        Ask(question, asker, [&](const ExportRow&, const LatencyQuestion*, AnswerValue value) {
            AppendValue(value, record);
        });
    }
    // NEW's, each against OLD's: the same questions in the same order, so the answers
    // pair up one to one.
    if (!Take(store, after, error)) return false;
    std::string_view recorded = record;
    std::string value;
    DeviceChange change;
    for (const std::string_view device : identifiers) {
        Pose(before, after, device, same, question);
        change.changes.clear();
        Ask(question, asker,
            [&](const ExportRow& row, const LatencyQuestion* latency, AnswerValue now) {
                const std::string_view old = TakeValueBytes(recorded);
                value.clear();
                AppendValue(now, value);
                if (old == value) return;
                change.changes.push_back(
                    {AnswerOf(row, latency, ValueOf(old)), AnswerOf(row, latency, std::move(now))});
            });
        if (change.changes.empty()) continue;
        change.device = device;
        change.oldSection = AnsweringSection(before, device);
        change.newSection = AnsweringSection(after, device);
        change.name = question.name ? std::optional<std::string>(*question.name) : std::nullopt;
        report.Changed(change);
    }
    for (const device_table::Device& device : after.index.Devices()) {
        if (!OwnDevice(before, device.Section(), same)) report.Added(device.Section());
    }
    for (const device_table::Device& device : before.index.Devices()) {
        if (!OwnDevice(after, device.Section(), same)) report.Removed(device.Section());
    }
    return true;
}

}  // namespace kelo_query

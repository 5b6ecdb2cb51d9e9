// SPDX-License-Identifier: MIT
#include "shared/table_comparison.h"

#include <utility>

#include "device_table/device_index.h"
#include "shared/answer_record.h"
#include "shared/latency_grid.h"

namespace kelo::query {
namespace {

// Section names compared as the store compares them, in buffers kept from one to the next.
class SameDevice {
  public:
    bool operator()(std::string_view a, std::string_view b) {
        kelo::device_table::NormalisePnpid(a, a_);
        kelo::device_table::NormalisePnpid(b, b_);
        return a_ == b_;
    }

  private:
    std::string a_;
    std::string b_;
};

// The device whose own section (not one of a shorter prefix) in `table` is `section`.
std::optional<kelo::device_table::Device> OwnDevice(const TableText& table,
                                                    std::string_view section, SameDevice& same) {
    const std::optional<kelo::device_table::Device> found = table.index.FindByPnpid(section);
    if (!found || !same(found->Section(), section)) return std::nullopt;
    return found;
}

// Each identifier asked: each distinct section name of OLD, in its order, then of NEW
// those OLD does not name. That is every pair of sections a host can be answered from:
// an identifier is answered in each table by the section whose name is its longest
// prefix there, and the longer of the two is a prefix of the other's identifier too,
// so asked itself, it is answered by the same two. Spellings that name the same device (case, the
// interface-path form) are one, as the store finds one of them: the first.
std::vector<std::string_view> Identifiers(const TableText& before, const TableText& after,
                                          SameDevice& same) {
    std::vector<std::string_view> identifiers;
    for (const kelo::device_table::Device& device : before.index.Devices())
        identifiers.push_back(device.Section());
    for (const kelo::device_table::Device& device : after.index.Devices()) {
        if (!OwnDevice(before, device.Section(), same)) identifiers.push_back(device.Section());
    }
    return identifiers;
}

// Every FriendlyName that the store finds a device by in either table: the first
// device of each name in OLD, then of NEW those whose name OLD finds none by. Names
// that differ only in the case of ASCII letters are one, as the store finds them; a
// name that no FriendlyName equals finds no device in either table.
std::vector<std::string_view> Names(const TableText& before, const TableText& after) {
    std::vector<std::string_view> names;
    const auto firstOfItsName = [](const TableText& table, const kelo::device_table::Device& device,
                                   std::string_view name) {
        const std::optional<kelo::device_table::Device> found = table.index.FindByName(name);
        return found && found->Section().data() == device.Section().data();
    };
    for (const TableText* table : {&before, &after}) {
        for (const kelo::device_table::Device& device : table->index.Devices()) {
            const std::optional<std::string_view> name = device.Value("FriendlyName");
            if (!name || !firstOfItsName(*table, device, *name)) continue;
            if (table == &after && before.index.FindByName(*name)) continue;
            names.push_back(*name);
        }
    }
    return names;
}

// What one identifier, or one name, is asked, the same of both tables: the exports
// that look a device up as `lookup` says.
struct Question {
    std::string_view device;  // the identifier, or the name
    Lookup lookup = Lookup::ByPnpid;
    std::vector<LatencyQuestion> latency;
};

std::optional<std::string_view> LatencyValue(const TableText& table, std::string_view device) {
    const std::optional<kelo::device_table::Device> found = table.index.FindByPnpid(device);
    return found ? found->Value("Latency") : std::nullopt;
}

void Pose(const TableText& before, const TableText& after, std::string_view device,
          Question& question) {
    question.device = device;
    question.lookup = Lookup::ByPnpid;
    question.latency = LatencyGrid(LatencyValue(before, device), LatencyValue(after, device));
}

void PoseName(std::string_view name, Question& question) {
    question.device = name;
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

bool Take(const StandInStore& store, const TableText& table, std::string& error) {
    if (store.ReplaceTable(table.Bytes())) return true;
    error = "the store did not take the table " + table.name;
    return false;
}

// Where each answer of OLD's stands, and the changes NEW's make, found question by
// question; the same questions in the same order, so the answers pair up one to one.
class Answers {
  public:
    // OLD's answers, all of them, as values one after another.
    void Record(const Question& question) {
        Ask(question, asker_, [&](const ExportRow&, const LatencyQuestion*, AnswerValue value) {
            AppendValue(value, record_);
        });
    }

    // NEW's, each against OLD's next; the changes, in the export table's order.
    const std::vector<AnswerChange>& Compare(const Question& question) {
        changes_.clear();
        Ask(question, asker_,
            [&](const ExportRow& row, const LatencyQuestion* latency, AnswerValue now) {
                const std::string_view old = TakeValueBytes(recorded_);
                value_.clear();
                AppendValue(now, value_);
                if (old == value_) return;
                changes_.push_back(
                    {AnswerOf(row, latency, ValueOf(old)), AnswerOf(row, latency, std::move(now))});
            });
        return changes_;
    }

    void StartComparing() { recorded_ = record_; }

  private:
    ExportAsker asker_;
    std::string record_;
    std::string_view recorded_;
    std::string value_;
    std::vector<AnswerChange> changes_;
};

std::optional<std::string> SectionOf(const std::optional<kelo::device_table::Device>& device) {
    return device ? std::optional<std::string>(device->Section()) : std::nullopt;
}

}  // namespace

bool CompareTables(const StandInStore& store, const TableText& before, const TableText& after,
                   ComparisonReport& report, std::string& error) {
    SameDevice same;
    const std::vector<std::string_view> identifiers = Identifiers(before, after, same);
    const std::vector<std::string_view> names = Names(before, after);
    Question question;
    Answers answers;
    if (!Take(store, before, error)) return false;
    for (const std::string_view device : identifiers) {
        Pose(before, after, device, question);
        answers.Record(question);
    }
    for (const std::string_view name : names) {
        PoseName(name, question);
        answers.Record(question);
    }
    // The store is handed no table in between, so that it can let OLD go before it
    // reads NEW, and never hold both.
    store.ReplaceTable({});
    if (!Take(store, after, error)) return false;
    answers.StartComparing();
    DeviceChange change;
    for (const std::string_view device : identifiers) {
        Pose(before, after, device, question);
        change.changes = answers.Compare(question);
        if (change.changes.empty()) continue;
        change.device = device;
        change.oldSection = SectionOf(before.index.FindByPnpid(device));
        change.newSection = SectionOf(after.index.FindByPnpid(device));
        report.Changed(change);
    }
    NameChange named;
    for (const std::string_view name : names) {
        PoseName(name, question);
        named.changes = answers.Compare(question);
        if (named.changes.empty()) continue;
        named.name = name;
        named.oldSection = SectionOf(before.index.FindByName(name));
        named.newSection = SectionOf(after.index.FindByName(name));
        report.Changed(named);
    }
    for (const kelo::device_table::Device& device : after.index.Devices()) {
        if (!OwnDevice(before, device.Section(), same)) report.Added(device.Section());
    }
    for (const kelo::device_table::Device& device : before.index.Devices()) {
        if (!OwnDevice(after, device.Section(), same)) report.Removed(device.Section());
    }
    return true;
}

}  // namespace kelo::query

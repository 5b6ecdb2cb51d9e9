// SPDX-License-Identifier: MIT
#include "table/table_comparison.h"

#include <unordered_set>
#include <utility>

#include "device_table/device_index.h"
#include "shared/latency_question.h"

namespace kelo_query {
namespace {

// What one identifier is asked, the same of both tables.
struct Question {
    // The spelling of the first section that names the device, the older table's before the
    // newer's.
    std::string device;
    // None when neither table's own section for the device has a FriendlyName.
    std::optional<std::string> name;
    // Gathered from both tables, so that a size only one of them lists is still asked of both.
    std::vector<LatencyQuestion> latency;
};

// Each distinct section name of `table`, in its order: spellings that name the same
// device (case, the interface-path form) are one, as the store finds one of them.
std::vector<std::string> DistinctSections(const device_table::DeviceTable& table) {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const device_table::Section& section : table.sections) {
        // insert gives true only for a form not seen yet, so the first spelling is kept and later
        // ones are dropped.
        if (seen.insert(device_table::NormalisePnpid(section.name)).second)
            names.push_back(section.name);
    }
    return names;
}

// Keeps a missing device and a missing key as none, and copies the name so that it does not depend
// on the index.
std::optional<std::string> FriendlyNameOf(const std::optional<device_table::Device>& device) {
    if (!device) return std::nullopt;
    const std::optional<std::string_view> name = device->Value("FriendlyName");
    return name ? std::optional<std::string>(*name) : std::nullopt;
}

// The FriendlyName of the section that `device` names in `table`, if it names one.
std::optional<std::string> OwnFriendlyName(const TableText& table, const std::string& device) {
    const std::optional<device_table::Device> found = table.index.FindByPnpid(device);
    // The lookup may answer with a section of another name. Its FriendlyName is not this device's,
    // so both names are compared in normalised form.
    if (!found ||
        device_table::NormalisePnpid(found->Section()) != device_table::NormalisePnpid(device))
        return std::nullopt;
    return FriendlyNameOf(found);
}

// Takes the Latency value of whichever section answers, even one of another name, because that is
// the section whose answers are compared. No section or no value adds nothing.
void AddListedQuestions(const TableText& table, const std::string& device,
                        std::vector<LatencyQuestion>& questions) {
    const std::optional<device_table::Device> found = table.index.FindByPnpid(device);
    if (!found) return;
    if (const std::optional<std::string_view> value = found->Value("Latency"))
        AddListedLatencyQuestions(*value, questions);
}

// Builds one list to be put to both tables. With sections A and B before, B and C after, the
// questions are A, B and C, in that order.
std::vector<Question> Questions(const TableText& before, const TableText& after,
                                const std::vector<std::string>& beforeNames,
                                const std::vector<std::string>& afterNames) {
    std::vector<Question> questions;
    std::unordered_set<std::string> seen;
    for (const std::vector<std::string>* names : {&beforeNames, &afterNames}) {
        for (const std::string& device : *names) {
            // `seen` spans both lists, so a device in both tables is asked once, under the older
            // table's spelling.
            if (!seen.insert(device_table::NormalisePnpid(device)).second) continue;
            Question& question = questions.emplace_back();
            question.device = device;
            question.name = OwnFriendlyName(before, device);
            // The newer table's name is used only if the older has none. A renamed device is thus
            // asked by its old name in both, which shows what becomes of a host that still uses
            // it.
            if (!question.name) question.name = OwnFriendlyName(after, device);
            AddListedQuestions(before, device, question.latency);
            AddListedQuestions(after, device, question.latency);
        }
    }
    return questions;
}

// Every answer a host gets for the question, from the table the store answers from now.
std::vector<Answer> Ask(const Question& question) {
    Subject subject;
    subject.pnpid = question.device;
    subject.name = question.name;
    std::vector<Answer> answers;
    // The number and order of answers depend only on the exports and the question, never on the
    // table, and CompareTables relies on this to pair them.
    for (const ExportRow& row : Exports()) {
        if (row.name == "KELO_AutoDetection") continue;
        // A latency export gives one answer for each latency question, so two questions add two
        // answers and none adds none; each other export adds exactly one.
        if (std::holds_alternative<LatencyExport>(row.function)) {
            for (const LatencyQuestion& latency : question.latency)
                answers.push_back(AskExport(subject, row, &latency));
        } else {
            answers.push_back(AskExport(subject, row));
        }
    }
    return answers;
}

bool AskAll(const StandInStore& store, const TableText& table,
            const std::vector<Question>& questions, std::vector<std::vector<Answer>>& answers,
            std::string& error) {
    // The table must be replaced before any question is put, since Ask reads whatever the store
    // holds at that moment.
    if (!store.ReplaceTable(table.bytes)) {
        error = "the store did not take the table " + table.name;
        return false;
    }
    answers.reserve(questions.size());
    for (const Question& question : questions) answers.push_back(Ask(question));
    return true;
}

// Names the section that the index finds for the device, which may differ from `device` itself;
// none if no section answers.
std::optional<std::string> AnsweringSection(const TableText& table, const std::string& device) {
    const std::optional<device_table::Device> found = table.index.FindByPnpid(device);
    return found ? std::optional<std::string>(found->Section()) : std::nullopt;
}

// The names of `names` that `other` does not name.
std::vector<std::string> Missing(const std::vector<std::string>& names,
                                 const std::vector<std::string>& other) {
    // Compared in normalised form, so a section whose name only changed in case counts as neither
    // added nor removed. The names returned keep their own spelling.
    std::unordered_set<std::string> known;
    for (const std::string& name : other) known.insert(device_table::NormalisePnpid(name));
    std::vector<std::string> missing;
    for (const std::string& name : names) {
        if (!known.contains(device_table::NormalisePnpid(name))) missing.push_back(name);
    }
    return missing;
}

}  // namespace

bool CompareTables(const StandInStore& store, const TableText& before, const TableText& after,
                   TableComparison& comparison, std::string& error) {
    const std::vector<std::string> beforeNames = DistinctSections(before.parsed);
    const std::vector<std::string> afterNames = DistinctSections(after.parsed);
    const std::vector<Question> questions = Questions(before, after, beforeNames, afterNames);
    std::vector<std::vector<Answer>> beforeAnswers;
    std::vector<std::vector<Answer>> afterAnswers;
    // All of the older table's answers are taken before the newer one goes in, because the store
    // holds one table at a time. Afterwards it is left answering from `after`.
    if (!AskAll(store, before, questions, beforeAnswers, error) ||
        !AskAll(store, after, questions, afterAnswers, error))
        return false;
    // Cleared only once both tables are answered, so a refused table leaves the caller's
    // comparison as it was.
    comparison = {};
    for (std::size_t at = 0; at < questions.size(); ++at) {
        DeviceChange change{questions[at].device,
                            AnsweringSection(before, questions[at].device),
                            AnsweringSection(after, questions[at].device),
                            questions[at].name,
                            {}};
        // The same questions in the same order, so the answers pair up one to one.
        for (std::size_t answer = 0; answer < beforeAnswers[at].size(); ++answer) {
            Answer& old = beforeAnswers[at][answer];
            Answer& now = afterAnswers[at][answer];
            // Only the values are compared. The answers are moved out, which is fine because each
            // pair is visited once.
            if (old.value != now.value) change.changes.push_back({std::move(old), std::move(now)});
        }
        // A device without changes is dropped, even if another section now answers it; each device
        // kept has at least one change.
        if (!change.changes.empty()) comparison.devices.push_back(std::move(change));
    }
    // The same function with its arguments swapped: names A, B before and B, C after give C added
    // and A removed.
    comparison.added = Missing(afterNames, beforeNames);
    comparison.removed = Missing(beforeNames, afterNames);
    return true;
}

}  // namespace kelo_query

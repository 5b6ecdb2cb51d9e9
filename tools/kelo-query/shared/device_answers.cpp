// SPDX-License-Identifier: MIT
#include "shared/device_answers.h"

#include <array>

#include "queries/word_tests.h"

namespace kelo::query {
namespace {

// Calls one export as a host does: a writable copy of the identifier, a cleared
// buffer longer than the longest value, out-parameters the export may leave alone.
class Caller {
  public:
    // Holds references only, so the buffer and the question must outlive the visit. std::visit
    // picks the operator() by the type of the export's function, so a row of a new function type
    // needs an overload here.
    Caller(std::string& device, const LatencyQuestion* latency)
        : device_(device), latency_(latency) {}

    AnswerValue operator()(TextExport query) {
        std::array<char, 257> buffer{};  // 256 for the export; the last byte stays a NUL
        if (!query(device_.data(), buffer.data(), 256)) return NoValue{};
        // Copies up to the first NUL, so the last byte bounds the string even when the export
        // fills all 256 bytes it was offered.
        return std::string(buffer.data());
    }
    AnswerValue operator()(FlagExport query) {
        // The alternative is named so that the result is stored as bool, not left to the variant's
        // converting constructor to choose.
        return AnswerValue(std::in_place_type<bool>, query(device_.data()));
    }
    AnswerValue operator()(NumberExport query) {
        KELO_ULONG number = 0;
        if (!query(device_.data(), &number)) return NoValue{};
        return std::int64_t{number};
    }
    AnswerValue operator()(BitsExport query) {
        return Hexadecimal{static_cast<std::uint32_t>(query(device_.data()))};
    }
    AnswerValue operator()(MediaTimeExport query) { return std::int64_t{query(device_.data())}; }
    AnswerValue operator()(ApiTypeExport query) {
        int apiType = 0;
        if (!query(device_.data(), &apiType)) return NoValue{};
        return std::int64_t{apiType};
    }
    AnswerValue operator()(LatencyExport query) {
        // A missing question is answered as NoValue without calling the export, the same value a
        // refusing export gives.
        if (latency_ == nullptr) return NoValue{};
        // The export takes a writable pointer, and the question is const and shared between calls,
        // so each call gets its own copy.
        std::string resolution = latency_->resolution;
        return std::int64_t{query(device_.data(), latency_->value, resolution.data())};
    }
    // Without filters: whether the device is supported; the bit set is not written.
    AnswerValue operator()(DetectionExport query) {
        KELO_DEVICE_CAP caps{};
        return std::int64_t{query(device_.data(), nullptr, nullptr, &caps)};
    }

  private:
    std::string& device_;  // the caller's writable copy
    const LatencyQuestion* latency_;
};

// Whether the table left `exportName`'s answer to its default: the key that decided
// it is missing. A key read only under a condition decides only when that holds.
std::optional<bool> IsDefault(const ExportRow& row, const Subject& subject,
                              const std::optional<kelo::device_table::Device>& device) {
    if (!subject.tableKnown) return std::nullopt;
    if (!device) return true;
    // The keys are walked in the row's order and the first that settles the matter ends the walk.
    // With keys A and then B, B read only when C holds a word: A missing gives true; A present and
    // C without the word gives false, B never being looked at.
    for (const KeyRead& key : row.keys) {
        if (key.readOnlyWhen) {
            const auto condition = device->Value(key.readOnlyWhen->key);
            if (!condition || !kelo::Contains(*condition, key.readOnlyWhen->word)) {
                return false;
            }
        }
        if (!device->Value(key.key)) return true;
    }
    // Reached when each key read has a value, and also for a row that lists no keys.
    return false;
}

}  // namespace

Answer AskExport(const Subject& subject, const ExportRow& row, const LatencyQuestion* latency) {
    const bool byName = row.lookup == Lookup::ByName;
    Answer answer{std::string(row.name), row.family, NoValue{}, std::nullopt, true, {}};
    if (latency != nullptr) answer.latency = *latency;
    const std::optional<std::string>& device = byName ? subject.name : subject.pnpid;
    // A question that is not asked keeps NoValue and an unset isDefault; `asked` is what tells it
    // from an export that refused.
    if (!device) {
        answer.asked = false;
        return answer;
    }
    answer.value = ExportAsker().Ask(*device, row, latency);
    // The default is judged on the device found by the same lookup that the export uses, since the
    // name and the identifier may lead to different sections.
    answer.isDefault = IsDefault(row, subject, byName ? subject.named : subject.device);
    return answer;
}

AnswerValue ExportAsker::Ask(std::string_view device, const ExportRow& row,
                             const LatencyQuestion* latency) {
    // Refills the buffer on each call, so nothing an export wrote into the last identifier reaches
    // the next one, while the capacity is reused.
    device_.assign(device);
    return std::visit(Caller(device_, latency), row.function);
}

std::vector<LatencyQuestion> StandardLatencyQuestions() {
    std::vector<LatencyQuestion> questions;
    for (const LatencyFormat& format : LatencyFormats()) {
        // Each format takes its four sizes together, so three formats would give twelve questions,
        // the first four sharing a format.
        for (const char* resolution : {"640x480", "1280x720", "1920x1080", "3840x2160"})
            questions.push_back({std::string(format.word), format.format, resolution});
    }
    return questions;
}

std::vector<Answer> AskEveryExport(const Subject& subject,
                                   const std::vector<LatencyQuestion>& latency) {
    std::vector<Answer> answers;
    for (const ExportRow& row : Exports()) {
        if (std::holds_alternative<LatencyExport>(row.function)) {
            // One answer for each question, at the row's place in the table; an empty `latency`
            // leaves the row out altogether.
            for (const LatencyQuestion& question : latency)
                answers.push_back(AskExport(subject, row, &question));
        } else {
            answers.push_back(AskExport(subject, row));
        }
    }
    return answers;
}

std::vector<Answer> AskByName(const Subject& subject) {
    std::vector<Answer> answers;
    for (const ExportRow& row : Exports()) {
        if (row.lookup == Lookup::ByName) answers.push_back(AskExport(subject, row));
    }
    return answers;
}

Answer AskLatency(const Subject& subject, const LatencyQuestion& question) {
    Subject byPnpid = subject;
    // AskExport skips a by-identifier export when there is no identifier, so an empty one is put
    // in the copy to have the question asked all the same.
    if (!byPnpid.pnpid) byPnpid.pnpid = std::string();
    // The result is dereferenced unchecked: the export table must keep a row under this exact
    // name.
    return AskExport(byPnpid, *FindExport("GetDeviceLatency"), &question);
}

}  // namespace kelo::query

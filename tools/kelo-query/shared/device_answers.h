// SPDX-License-Identifier: MIT
// Every export's answer for one device, asked through the library as a host asks,
// and whether the table left the answer to the export's default.
#ifndef KELO_QUERY_DEVICE_ANSWERS_H
#define KELO_QUERY_DEVICE_ANSWERS_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "KeloCaptureCardID.h"
#include "device_table/device_index.h"
#include "shared/export_table.h"

namespace kelo::query {

// The export answered false and wrote nothing.
struct NoValue {
    bool operator==(const NoValue&) const = default;
};
struct Hexadecimal {
    std::uint32_t value;
    bool operator==(const Hexadecimal&) const = default;
};
using AnswerValue = std::variant<NoValue, std::string, bool, std::int64_t, Hexadecimal>;

struct LatencyQuestion {
    std::string format;  // the format word, or the number given for another value
    LATENCY_FORMAT value;
    std::string resolution;
};

struct Answer {
    std::string exportName;
    Family family;
    AnswerValue value;
    std::optional<bool> isDefault;  // not known without the store's table
    bool asked = true;              // false: a by-name export with no name to ask
    std::optional<LatencyQuestion> latency;
};

// The device a run asks about, and what the table (when known) holds for it.
struct Subject {
    std::optional<std::string> pnpid;
    std::optional<std::string> name;                   // the by-name exports ask with it
    bool tableKnown = false;                           // the table the store reads is known
    std::optional<kelo::device_table::Device> device;  // the table's device for `pnpid`
    std::optional<kelo::device_table::Device> named;   // the table's device for `name`
};

// The latency questions asked of every device: each format at four sizes.
std::vector<LatencyQuestion> StandardLatencyQuestions();

// One export, asked as a host asks it; GetDeviceLatency asks `latency`, and answers
// no value without one. A by-name export is asked only when the subject has a name.
Answer AskExport(const Subject& subject, const ExportRow& row,
                 const LatencyQuestion* latency = nullptr);

// Asks one export after another as AskExport does, with one buffer for the writable
// copy of the identifier: for a command that asks about thousands of devices.
class ExportAsker {
  public:
    // The value `row` answers about `device` (the name, for a by-name export);
    // GetDeviceLatency asks `latency`, and answers no value without one.
    AnswerValue Ask(std::string_view device, const ExportRow& row,
                    const LatencyQuestion* latency = nullptr);

  private:
    std::string device_;
};

// Every export, in the export table's order, with GetDeviceLatency asked `latency`.
// The by-name exports are asked only when the subject has a name.
std::vector<Answer> AskEveryExport(const Subject& subject,
                                   const std::vector<LatencyQuestion>& latency);

// GetAudioStreamEngineName and GetAudioStreamEngineFilterName, asked with the name.
std::vector<Answer> AskByName(const Subject& subject);

// One GetDeviceLatency question.
Answer AskLatency(const Subject& subject, const LatencyQuestion& question);

}  // namespace kelo::query

#endif  // KELO_QUERY_DEVICE_ANSWERS_H

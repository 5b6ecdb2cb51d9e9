// SPDX-License-Identifier: MIT
// What kelo-query prints: the answers for a device, the table's devices and the
// checker's problems, as aligned text or as JSON with stable field names.
#ifndef KELO_QUERY_REPORTS_H
#define KELO_QUERY_REPORTS_H

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "capture_devices/capture_devices.h"
#include "device_answers.h"
#include "device_table/device_table.h"
#include "explain.h"
#include "finding.h"

namespace kelo_query {

enum class Format { Text, Json };

struct AnswerReport {
    std::optional<std::string> device;   // the PnP identifier asked with
    std::optional<std::string> given;    // the identifier as given, when the tool rewrote it
    std::optional<std::string> name;     // the name the by-name exports asked with
    std::optional<std::string> table;    // the table's path, when known
    std::optional<std::string> section;  // the table's section for the device
    std::vector<Answer> answers;
};

void PrintAnswers(std::ostream& out, const AnswerReport& report, Format format);

// The report's heading, then each answer with the keys behind it, their raw values
// (escaped), where the table holds them, the rule that made the answer, and latency
// and PTS correction in milliseconds too. `report`'s own answers are not printed.
void PrintExplanations(std::ostream& out, const AnswerReport& report,
                       const std::vector<Explanation>& explanations, Format format);

// One connected device, the section that answers for it, and its answers.
struct DeviceReport {
    CaptureDevice device;
    std::optional<std::string> section;  // none: not in the table, or the table not known
    std::vector<Answer> answers;
};

struct DevicesReport {
    std::optional<std::string> table;  // the table's path, when known
    std::vector<DeviceReport> devices;
    bool showAnswers = false;  // text: each device's answers after the table of devices
};

// A row per device: identifier, name, kind, section, and the detection where it ran.
// JSON: an array of objects; each has its answers.
void PrintDevices(std::ostream& out, const DevicesReport& report, Format format);

// Every section: its name, FriendlyName and DeviceType.
void PrintDeviceList(std::ostream& out, const std::string& path,
                     const device_table::DeviceTable& table, Format format);

// The problems of one checked table, under the name it is reported by.
struct CheckedTable {
    std::string file;
    std::vector<Problem> problems;
};

// One line a problem, FILE:LINE: error|warning: message; or one JSON array of every
// table's problems, each an object with file, line, severity, message and key (null
// for a problem of no one entry).
void PrintProblems(std::ostream& out, const std::vector<CheckedTable>& tables, Format format);

// One line for the whole run: "2 errors, 1 warning in 3 files".
std::string CheckSummary(const std::vector<CheckedTable>& tables);

}  // namespace kelo_query

#endif  // KELO_QUERY_REPORTS_H

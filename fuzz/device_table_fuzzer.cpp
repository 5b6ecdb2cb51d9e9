// SPDX-License-Identifier: MIT
// The device-table fuzzer: the input is a device table. The reader must take any
// bytes, and what it gives back must hold together: line numbers within the text and
// in order, names, keys and values trimmed, and every section found again by the
// store's index under its own name. kelo-query's checker must take the same table:
// its problems in line order, each on a line of the text, every line the reader
// skipped among its errors.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device_table/device_index.h"
#include "device_table/device_table.h"
#include "fuzz_check.h"
#include "shared/table_check.h"

namespace {

using kelo::fuzz::Check;

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool Trimmed(std::string_view text) {
    return text.empty() || (!IsBlank(text.front()) && !IsBlank(text.back()));
}

int LineCount(std::string_view text) {
    const auto newlines = std::count(text.begin(), text.end(), '\n');
    const bool unterminated = !text.empty() && text.back() != '\n';
    return static_cast<int>(newlines) + (unterminated ? 1 : 0);
}

void CheckTable(const kelo::device_table::DeviceTable& table, int lines) {
    int previous = 0;
    for (const kelo::device_table::Section& section : table.sections) {
        Check(section.line > previous && section.line <= lines, "section line out of order");
        Check(!section.name.empty() && Trimmed(section.name), "section name empty or untrimmed");
        previous = section.line;
        for (const kelo::device_table::Entry& entry : section.entries) {
            Check(entry.line > previous && entry.line <= lines, "entry line out of order");
            Check(!entry.key.empty() && Trimmed(entry.key), "key empty or untrimmed");
            Check(Trimmed(entry.value), "value untrimmed");
            previous = entry.line;
        }
    }
    for (const kelo::device_table::SyntaxProblem& problem : table.problems) {
        Check(problem.line >= 1 && problem.line <= lines, "problem line outside the text");
        Check(!problem.message.empty(), "problem without a message");
    }
}

// The index, read from the same text, against the reader's sections: each section
// is found under its own name, as its name's first section, with the first value of
// each of that section's keys, byte for byte.
void CheckIndex(const kelo::device_table::DeviceTable& table, std::string_view text) {
    const kelo::device_table::DeviceIndex index{std::string(text)};
    Check(index.size() <= table.sections.size(), "more devices than sections");
    std::vector<std::pair<std::string, const kelo::device_table::Section*>> firstOfName;
    for (const kelo::device_table::Section& section : table.sections) {
        const std::string name = kelo::device_table::NormalisePnpid(section.name);
        const auto first = std::find_if(firstOfName.begin(), firstOfName.end(),
                                        [&](const auto& seen) { return seen.first == name; });
        const kelo::device_table::Section& device =
            first == firstOfName.end() ? section : *first->second;
        if (first == firstOfName.end()) firstOfName.emplace_back(name, &section);
        const std::optional<kelo::device_table::Device> found = index.FindByPnpid(section.name);
        Check(found.has_value(), "a section is not found by its name");
        Check(found->Section() == device.name, "a section's name finds another device");
        for (const kelo::device_table::Entry& entry : device.entries) {
            const auto firstEntry = std::find_if(
                device.entries.begin(), device.entries.end(),
                [&](const kelo::device_table::Entry& other) { return other.key == entry.key; });
            Check(found->Value(entry.key) == std::optional<std::string_view>(firstEntry->value),
                  "a key's value differs from its first entry's");
        }
    }
    Check(index.size() == firstOfName.size(), "devices and distinct section names differ");
    // Arbitrary identifiers and names: any answer, no crash.
    index.FindByPnpid(text.substr(0, 64));
    index.FindByName(text.substr(0, 64));
    if (!table.sections.empty()) {
        const auto& first = table.sections.front();
        if (const auto device = index.FindByPnpid(first.name + "&MI_00\\6&0")) {
            if (const auto name = device->Value("FriendlyName")) {
                Check(index.FindByName(*name).has_value(), "a friendly name is not found");
            }
        }
    }
}

void CheckChecker(const kelo::device_table::DeviceTable& table, std::string_view text, int lines) {
    const std::vector<kelo::query::Problem> problems = kelo::query::CheckDeviceTable(text);
    int previous = 0;
    for (const kelo::query::Problem& problem : problems) {
        Check(problem.line >= previous && problem.line >= 1 && problem.line <= lines,
              "a checker problem out of line order or outside the text");
        Check(!problem.message.empty(), "a checker problem without a message");
        previous = problem.line;
    }
    for (const kelo::device_table::SyntaxProblem& skipped : table.problems) {
        const bool reported =
            std::any_of(problems.begin(), problems.end(), [&](const kelo::query::Problem& p) {
                return p.line == skipped.line && p.severity == kelo::query::Severity::Error;
            });
        Check(reported, "a line the reader skipped is not among the checker's errors");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kelo::device_table::DeviceTable table = kelo::device_table::ParseDeviceTable(text);
    CheckTable(table, LineCount(text));
    CheckIndex(table, text);
    CheckChecker(table, text, LineCount(text));
    return 0;
}

// SPDX-License-Identifier: MIT
#include "list/list_command.h"

#include <string_view>
#include <vector>

#include "shared/finding.h"
#include "shared/json_writer.h"
#include "shared/output.h"
#include "shared/shown_text.h"
#include "shared/store_table.h"
#include "shared/table_file.h"
#include "shared/tool_name.h"

namespace kelo::query {
namespace {

// The first value of `key` in `section`, as the store takes it.
std::optional<std::string_view> FirstValue(const kelo::device_table::Section& section,
                                           std::string_view key) {
    for (const kelo::device_table::Entry& entry : section.entries) {
        if (entry.key == key) return entry.value;
    }
    return std::nullopt;
}

// Every section: its name, FriendlyName and DeviceType. The JSON is written device by
// device, so that a large table never becomes one document in memory.
void PrintDeviceList(std::ostream& out, const std::string& path,
                     const kelo::device_table::DeviceTable& table, Format format) {
    if (format == Format::Json) {
        JsonWriter json(out);
        json.BeginObject();
        json.Text("table", path);
        json.Key("devices");
        json.BeginArray();
        for (const kelo::device_table::Section& section : table.sections) {
            json.BeginObject();
            json.Text("section", section.name);
            json.Key("line");
            json.Number(section.line);
            json.Text("friendlyName", FirstValue(section, "FriendlyName"));
            json.Text("deviceType", FirstValue(section, "DeviceType"));
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
        out << "\n";
        return;
    }
    std::vector<std::vector<std::string>> rows = {{"Section", "FriendlyName", "DeviceType"}};
    for (const kelo::device_table::Section& section : table.sections) {
        const auto shown = [&](std::string_view key) {
            const std::optional<std::string_view> value = FirstValue(section, key);
            return value ? Quoted(*value) : std::string("(none)");
        };
        rows.push_back({Bracketed(section.name), shown("FriendlyName"), shown("DeviceType")});
    }
    PrintColumns(out, rows);
}

}  // namespace

int RunList(const std::optional<std::string>& table, Format format, std::ostream& out,
            std::ostream& err) {
    const std::optional<std::string> path = AnswersTablePath(table);
    if (!path) {
        err << kToolPrefix << "list needs a table: give --table FILE, since the loaded store "
            << "library's table is not known\n";
        return kExitUsage;
    }
    std::string bytes;
    std::string error;
    if (!ReadTableText(*path, bytes, error)) {
        err << kToolPrefix << error << "\n";
        return kExitUsage;
    }
    PrintDeviceList(out, *path, kelo::device_table::ParseDeviceTable(bytes), format);
    return kExitSuccess;
}

}  // namespace kelo::query

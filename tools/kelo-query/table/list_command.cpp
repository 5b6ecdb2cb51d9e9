// SPDX-License-Identifier: MIT
#include "table/list_command.h"

#include <array>
#include <iomanip>

#include "shared/finding.h"
#include "shared/output.h"
#include "shared/shown_text.h"
#include "shared/store_table.h"
#include "shared/table_file.h"

namespace kelo_query {
namespace {

// Lists the sections of one table straight from its parsed form, without asking the store library
// for answers. RunList settles which file to read and parses it whole before printing, so a failed
// load leaves `out` empty. PrintDeviceList then writes the sections in table order, as streamed
// JSON or as aligned columns, and takes both values through FirstValue in either form.
constexpr const char* kTool = "kelo-query: ";

// The first value of `key` in `section`, as the store takes it.
std::optional<std::string> FirstValue(const device_table::Section& section, std::string_view key) {
    for (const device_table::Entry& entry : section.entries) {
        if (entry.key == key) return entry.value;
    }
    return std::nullopt;
}

// Every section: its name, FriendlyName and DeviceType.
void PrintDeviceList(std::ostream& out, const std::string& path,
                     const device_table::DeviceTable& table, Format format) {
    if (format == Format::Json) {
        Json devices = Json::array();
        for (const device_table::Section& section : table.sections) {
            Json& device = devices.emplace_back(Json::object());
            PutText(device, "section", section.name);
            device["line"] = section.line;
            PutText(device, "friendlyName", FirstValue(section, "FriendlyName"));
            PutText(device, "deviceType", FirstValue(section, "DeviceType"));
        }
        Json document = Json::object();
        PutText(document, "table", path);
        document["devices"] = devices;
        PrintJson(out, document);
        return;
    }
    std::vector<std::array<std::string, 3>> rows = {{"Section", "FriendlyName", "DeviceType"}};
    for (const device_table::Section& section : table.sections) {
        const auto shown = [&](std::string_view key) {
            const std::optional<std::string> value = FirstValue(section, key);
            return value ? Quoted(*value) : std::string("(none)");
        };
        rows.push_back({Bracketed(section.name), shown("FriendlyName"), shown("DeviceType")});
    }
    std::array<std::size_t, 2> widths{};
    for (const auto& row : rows) {
        for (std::size_t column = 0; column < widths.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    for (const auto& row : rows) {
        out << std::left << std::setw(static_cast<int>(widths[0] + 2)) << row[0]
            << std::setw(static_cast<int>(widths[1] + 2)) << row[1] << row[2] << "\n";
    }
}

}  // namespace

int RunList(const std::optional<std::string>& table, Format format, std::ostream& out,
            std::ostream& err) {
    // Without --table the path is that of the loaded library's table, if it is known; otherwise
    // there is nothing to list.
    const std::optional<std::string> path = AnswersTablePath(table);
    if (!path) {
        err << kTool << "list needs a table: give --table FILE, since the loaded store "
            << "library's table is not known\n";
        return kExitUsage;
    }
    device_table::DeviceTable parsed;
    std::string error;
    if (!LoadDeviceTable(*path, parsed, error)) {
        err << kTool << error << "\n";
        return kExitUsage;
    }
    PrintDeviceList(out, *path, parsed, format);
    return kExitSuccess;
}

}  // namespace kelo_query

#include "reports.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iomanip>

namespace kelo_query {
namespace {

using Json = nlohmann::ordered_json;

std::string Label(const Answer& answer) {
    if (answer.latency) {
        return answer.exportName + "(" + answer.latency->format + ", " +
               answer.latency->resolution + ")";
    }
    if (answer.exportName == "KELO_AutoDetection") return answer.exportName + "(no filters)";
    return answer.exportName;
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
    return text;
}

std::string Shown(const Answer& answer) {
    struct {
        std::string operator()(NoValue) const { return "no value"; }
        std::string operator()(const std::string& text) const { return Quoted(text); }
        std::string operator()(bool flag) const { return flag ? "yes" : "no"; }
        std::string operator()(std::int64_t number) const { return std::to_string(number); }
        std::string operator()(Hexadecimal bits) const { return Hex(bits.value); }
    } show;
    if (!answer.asked) return "not asked: no device name";
    return std::visit(show, answer.value) + (answer.isDefault.value_or(false) ? " (default)" : "");
}

Json JsonValue(const AnswerValue& value) {
    struct {
        Json operator()(NoValue) const { return nullptr; }
        Json operator()(const std::string& text) const { return text; }
        Json operator()(bool flag) const { return flag; }
        Json operator()(std::int64_t number) const { return number; }
        Json operator()(Hexadecimal bits) const { return bits.value; }
    } toJson;
    return std::visit(toJson, value);
}

Json Optional(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// "Text", "Numbers", ...; latency says its unit.
std::string Heading(Family family) {
    std::string heading(FamilyName(family));
    if (!heading.empty()) heading[0] = static_cast<char>(heading[0] - 'a' + 'A');
    return family == Family::Latency ? heading + ", in 100 ns units" : heading;
}

void PrintAnswersText(std::ostream& out, const AnswerReport& report) {
    if (report.device) out << "Device   " << Quoted(*report.device) << "\n";
    if (report.name) {
        out << "Name     " << Quoted(*report.name) << ", for the by-name queries\n";
    } else {
        out << "Name     none: the by-name queries are not asked (give --by-name NAME)\n";
    }
    if (report.table) {
        out << "Table    " << *report.table;
        if (report.section) out << ", section [" << *report.section << "]";
        out << "\n";
    } else {
        out << "Table    not known: defaults are not marked (give --table FILE)\n";
    }
    std::size_t width = 0;
    for (const Answer& answer : report.answers) width = std::max(width, Label(answer).size());
    std::optional<Family> family;
    for (const Answer& answer : report.answers) {
        if (answer.family != family) {
            family = answer.family;
            out << "\n" << Heading(answer.family) << "\n";
        }
        out << "  " << std::left << std::setw(static_cast<int>(width + 2)) << Label(answer)
            << Shown(answer) << "\n";
    }
}

void PrintAnswersJson(std::ostream& out, const AnswerReport& report) {
    Json answers = Json::object();
    for (const Answer& answer : report.answers) {
        if (!answer.asked) continue;
        Json& entry = answers[answer.exportName];
        if (entry.is_null()) {
            entry["family"] = FamilyName(answer.family);
            entry["value"] = answer.latency ? Json::object() : JsonValue(answer.value);
            entry["default"] = answer.isDefault ? Json(*answer.isDefault) : Json(nullptr);
        }
        if (answer.latency) {
            entry["value"][answer.latency->format][answer.latency->resolution] =
                JsonValue(answer.value);
        }
    }
    const Json document = {
        {"device", Optional(report.device)},
        {"name", Optional(report.name)},
        {"table", Optional(report.table)},
        {"section", Optional(report.section)},
        {"answers", answers},
    };
    // Values are bytes, not always UTF-8: what is not becomes U+FFFD.
    out << document.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

// The first value of `key` in `section`, as the store takes it.
std::optional<std::string> FirstValue(const device_table::Section& section, std::string_view key) {
    for (const device_table::Entry& entry : section.entries) {
        if (entry.key == key) return entry.value;
    }
    return std::nullopt;
}

}  // namespace

void PrintAnswers(std::ostream& out, const AnswerReport& report, Format format) {
    if (format == Format::Json) return PrintAnswersJson(out, report);
    PrintAnswersText(out, report);
}

void PrintDeviceList(std::ostream& out, const std::string& path,
                     const device_table::DeviceTable& table, Format format) {
    if (format == Format::Json) {
        Json devices = Json::array();
        for (const device_table::Section& section : table.sections) {
            devices.push_back({{"section", section.name},
                               {"line", section.line},
                               {"friendlyName", Optional(FirstValue(section, "FriendlyName"))},
                               {"deviceType", Optional(FirstValue(section, "DeviceType"))}});
        }
        const Json document = {{"table", path}, {"devices", devices}};
        out << document.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        return;
    }
    std::vector<std::array<std::string, 3>> rows = {{"Section", "FriendlyName", "DeviceType"}};
    for (const device_table::Section& section : table.sections) {
        const auto shown = [&](std::string_view key) {
            const std::optional<std::string> value = FirstValue(section, key);
            return value ? Quoted(*value) : std::string("(none)");
        };
        rows.push_back({"[" + section.name + "]", shown("FriendlyName"), shown("DeviceType")});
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

void PrintProblems(std::ostream& out, const std::string& path,
                   const std::vector<Problem>& problems) {
    for (const Problem& problem : problems) {
        out << path << ":" << problem.line << ": " << SeverityName(problem.severity) << ": "
            << problem.message << "\n";
    }
}

}  // namespace kelo_query

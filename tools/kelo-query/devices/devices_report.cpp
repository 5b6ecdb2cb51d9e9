// SPDX-License-Identifier: MIT
#include "devices/devices_report.h"

#include <algorithm>

#include "shared/answer_output.h"
#include "shared/finding.h"
#include "shared/shown_text.h"

namespace kelo::query {
namespace {

// With a bind error the detection never ran, so `result` and `caps` hold no outcome and are left
// out. The cast hands Hex the error's 32-bit pattern: -1 becomes 4294967295.
std::string ShownDetection(const Detection& detection) {
    if (detection.bindError) {
        return "not run: the filter could not be made (" +
               Hex(static_cast<std::uint32_t>(*detection.bindError)) + ")";
    }
    return std::to_string(detection.result) + ", caps " + Hex(detection.caps) +
           (detection.crossbar ? ", with its crossbar" : "");
}

// Has three shapes: null when there was no detection, an object with only "error" when the filter
// could not be made, and otherwise the result, caps and crossbar. Caps is a plain number here but
// hexadecimal in the text report.
Json DetectionJson(const std::optional<Detection>& detection) {
    if (!detection) return nullptr;
    if (detection->bindError) {
        return {{"error", Hex(static_cast<std::uint32_t>(*detection->bindError))}};
    }
    return {{"result", detection->result},
            {"caps", detection->caps},
            {"crossbar", detection->crossbar}};
}

std::string ShownId(const CaptureDevice& device) {
    return device.id ? Printable(*device.id) : std::string("(no device path)");
}

std::string ShownKind(const CaptureDevice& device) {
    std::string kind(KindName(device.kind));
    if (!device.captureKnown) kind += " (capabilities unknown)";
    return kind;
}

std::string ShownOptional(const std::optional<std::string>& text) {
    return text ? Quoted(*text) : std::string("-");
}

// A column that only some systems fill (the node, the vendor): shown when a device has it.
struct OptionalColumn {
    const char* title;
    std::optional<std::string> CaptureDevice::*field;
    bool quoted;
};

constexpr OptionalColumn kOptionalColumns[] = {
    {"Node", &CaptureDevice::node, false},
    {"Vendor", &CaptureDevice::vendor, true},
    {"Model", &CaptureDevice::model, true},
    {"Kernel name", &CaptureDevice::kernelName, true},
};

void PrintDevicesText(std::ostream& out, const DevicesReport& report) {
    if (report.devices.empty()) {
        out << "No capture device is connected.\n";
        return;
    }
    if (report.table) {
        out << "Table    " << Printable(*report.table) << "\n\n";
    } else {
        out << "Table    not known: the loaded store library is not the stand-in; sections are "
               "not matched\n\n";
    }
    const auto any = [&](const auto& has) {
        return std::any_of(report.devices.begin(), report.devices.end(),
                           [&](const DeviceReport& row) { return has(row.device); });
    };
    const bool detected =
        any([](const CaptureDevice& device) { return device.detection.has_value(); });
    std::vector<const OptionalColumn*> columns;
    for (const OptionalColumn& column : kOptionalColumns) {
        if (any([&](const CaptureDevice& device) { return (device.*column.field).has_value(); }))
            columns.push_back(&column);
    }
    std::vector<std::vector<std::string>> rows = {{"Identifier", "Name", "Kind", "Section"}};
    for (const OptionalColumn* column : columns) rows.front().push_back(column->title);
    if (detected) rows.front().push_back("Detection");
    for (const DeviceReport& row : report.devices) {
        std::string section = row.section ? Bracketed(*row.section) : "not in table";
        if (!report.table) section = "table not known";
        rows.push_back(
            {ShownId(row.device), Quoted(row.device.name), ShownKind(row.device), section});
        for (const OptionalColumn* column : columns) {
            const std::optional<std::string>& value = row.device.*column->field;
            rows.back().push_back(column->quoted || !value ? ShownOptional(value)
                                                           : Printable(*value));
        }
        if (detected) {
            rows.back().push_back(row.device.detection ? ShownDetection(*row.device.detection)
                                                       : std::string("not run"));
        }
    }
    PrintColumns(out, rows);
    if (!report.showAnswers) return;
    for (const DeviceReport& row : report.devices) {
        out << "\n" << ShownId(row.device) << "  " << Quoted(row.device.name) << "\n";
        PrintAnswerLines(out, row.answers);
    }
}

void PrintDevicesJson(std::ostream& out, const DevicesReport& report) {
    Json devices = Json::array();
    for (const DeviceReport& row : report.devices) {
        Json& device = devices.emplace_back(Json::object());
        PutText(device, "id", row.device.id);
        PutText(device, "name", row.device.name);
        device["nameFrom"] = NameSourceName(row.device.nameSource);
        PutText(device, "kernelName", row.device.kernelName);
        PutText(device, "vendor", row.device.vendor);
        PutText(device, "model", row.device.model);
        device["kind"] = KindName(row.device.kind);
        PutText(device, "node", row.device.node);
        device["capture"] = row.device.captureKnown ? Json(true) : Json(nullptr);
        PutText(device, "section", row.section);
        device["detection"] = DetectionJson(row.device.detection);
        device["answers"] = AnswersJson(row.answers);
    }
    PrintJson(out, devices);
}

}  // namespace

void PrintDevices(std::ostream& out, const DevicesReport& report, Format format) {
    if (format == Format::Json) return PrintDevicesJson(out, report);
    PrintDevicesText(out, report);
}

}  // namespace kelo::query

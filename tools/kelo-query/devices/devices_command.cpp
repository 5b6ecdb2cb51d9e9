// SPDX-License-Identifier: MIT
#include "devices/devices_command.h"

#include "devices/new_sections_report.h"
#include "shared/device_answers.h"
#include "shared/exit_status.h"
#include "shared/finding.h"
#include "shared/latency_question.h"
#include "shared/shown_text.h"
#include "shared/store_table.h"
#include "shared/tool_name.h"

namespace kelo::query {

// Loads the table, enumerates the devices, then takes one of two paths: --new prints section
// skeletons and returns, otherwise each device becomes a report row with its section and, when
// asked for, its answers. Results go to `out`, notes and errors to `err`, so the output can be
// piped or pasted as it is. Each failure returns before anything is written to `out`.
int RunDevices(const DevicesOptions& options, const std::function<ConnectedDevices()>& enumerate,
               std::ostream& out, std::ostream& err) {
    // Before the devices are enumerated: the detection run on each asks the store.
    AnswersTable answersTable;
    std::string error;
    if (!LoadAnswersTable(options.table, answersTable, error)) {
        err << kToolPrefix << error << "\n";
        return kExitUsage;
    }
    const std::optional<StandInStore> store = StandInStore::Find();
    // Refused before enumerating, so no detection runs for a request that cannot be met. Past this
    // point, --new may dereference the store.
    if (options.onlyNew && (!answersTable.path || !store)) {
        err << kToolPrefix
            << "devices --new: the table is not known, so neither which devices "
               "it answers\n";
        return kExitUsage;
    }
    DevicesReport report;
    report.table = answersTable.path;
    const kelo::device_table::DeviceIndex& index = answersTable.index;

    // Notes are printed ahead of the error test, so they are seen even when the listing failed.
    const ConnectedDevices connected = enumerate();
    // A note names folders of the system's, whose names may hold any byte.
    for (const std::string& note : connected.notes)
        err << kToolPrefix << "note: " << Printable(note) << "\n";
    if (connected.error) {
        err << kToolPrefix << "cannot list the capture devices: " << Printable(*connected.error)
            << "\n";
        return kExitUsage;
    }
    if (options.onlyNew) {
        const std::vector<SectionSkeleton> skeletons =
            NewSections(connected.devices, answersTable.parsed, index, *store);
        for (const SectionSkeleton& skeleton : skeletons) {
            // The skeleton is still printed; the note gives the reason its name line is missing.
            if (skeleton.leftOut) {
                err << kToolPrefix << "note: " << Bracketed(skeleton.section)
                    << ": FriendlyName left out: the device's name " << Quoted(skeleton.name)
                    << ": " << *skeleton.leftOut << "\n";
            }
        }
        PrintNewSections(out, skeletons, options.format);
        return kExitSuccess;
    }
    report.showAnswers = options.answers;
    // JSON carries the answers without --answers; a plain text list skips the asking.
    const bool ask = options.answers || options.format == Format::Json;
    for (const CaptureDevice& device : connected.devices) {
        Subject subject;
        subject.pnpid = device.id;
        subject.name = device.name;
        subject.tableKnown = report.table.has_value();
        // With the table unknown, both lookups stay empty and the row shows no section.
        if (subject.tableKnown) {
            if (device.id) subject.device = index.FindByPnpid(*device.id);
            subject.named = index.FindByName(device.name);
        }
        // A device known only by its name is found by it.
        const std::optional<kelo::device_table::Device>& section =
            device.id ? subject.device : subject.named;
        // The section follows the identifier alone when there is one: a device whose name is in
        // the table but whose identifier is not gets a row without a section.
        DeviceReport row{device, std::nullopt, {}};
        if (section) row.section = std::string(section->Section());
        if (ask) {
            // Without an identifier, only the by-name questions can be asked.
            row.answers = device.id ? AskEveryExport(subject, StandardLatencyQuestions())
                                    : AskByName(subject);
        }
        report.devices.push_back(std::move(row));
    }
    PrintDevices(out, report, options.format);
    return kExitSuccess;
}

}  // namespace kelo::query

// SPDX-License-Identifier: MIT
#include "explain/explain_command.h"

#include <vector>

#include "explain/explanations_report.h"
#include "shared/device_subject.h"
#include "shared/explanation.h"

namespace kelo::query {

// Finds the device's subject, explains its answers and prints them, in that order: a failure to
// find it returns its exit status before anything is printed to `out`. Without a latency question
// in the options, the standard ones are explained.
int RunExplain(const QueryOptions& options, std::ostream& out, std::ostream& err) {
    LoadedSubject loaded;
    if (const std::optional<int> failed = FindSubject(options, loaded, err)) return *failed;
    const std::vector<LatencyQuestion> latency =
        options.latency ? std::vector<LatencyQuestion>{*options.latency}
                        : StandardLatencyQuestions();
    // Without a table path the pointer is null, and the keys are explained without sections and
    // lines.
    const std::vector<Explanation> explanations =
        Explain(loaded.subject, loaded.table.path ? &loaded.table.parsed : nullptr, latency);
    PrintExplanations(out, Heading(loaded), explanations, options.format);
    NoteResolution(options, err);
    return kExitSuccess;
}

}  // namespace kelo::query

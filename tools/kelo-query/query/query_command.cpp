// SPDX-License-Identifier: MIT
#include "query/query_command.h"

#include "shared/answer_report.h"
#include "shared/device_subject.h"

namespace kelo::query {

// Finds the subject, asks the library and prints the report, in that order, so a failed search
// returns its own status before anything is printed to `out`.
int RunQuery(const QueryOptions& options, std::ostream& out, std::ostream& err) {
    LoadedSubject loaded;
    if (const std::optional<int> failed = FindSubject(options, loaded, err)) return *failed;
    const Subject& subject = loaded.subject;
    AnswerReport report = Heading(loaded);
    // A latency question takes precedence and is then the only one asked; the by-name answers are
    // left for a subject without an identifier.
    if (options.latency) {
        report.answers.push_back(AskLatency(subject, *options.latency));
    } else if (subject.pnpid) {
        report.answers = AskEveryExport(subject, StandardLatencyQuestions());
    } else {
        report.answers = AskByName(subject);
    }
    PrintAnswers(out, report, options.format);
    NoteResolution(options, err);
    return kExitSuccess;
}

}  // namespace kelo::query

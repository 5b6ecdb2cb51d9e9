// SPDX-License-Identifier: MIT
// The device that the query and explain ask about, found in the table the store
// answers from: the table loaded and handed to the store, the device's section and its
// name, and the report's heading for it.
#ifndef KELO_QUERY_SHARED_DEVICE_SUBJECT_H
#define KELO_QUERY_SHARED_DEVICE_SUBJECT_H

#include <optional>
#include <ostream>
#include <string>

#include "shared/answer_report.h"
#include "shared/device_answers.h"
#include "shared/device_question.h"
#include "shared/store_table.h"

namespace kelo::query {

// The table the store answers from, and the device asked about as the table holds it.
struct LoadedSubject {
    AnswersTable table;
    Subject subject;
    std::optional<std::string> given;  // the identifier as given, when it was rewritten
};

// Loads the table and hands it to the store before the first export is called, and
// finds the device and its name in it. Returns the exit code, after one line on
// `err`, when it cannot.
std::optional<int> FindSubject(const QueryOptions& options, LoadedSubject& loaded,
                               std::ostream& err);

// The report's heading: the device, its name, the table and the section.
AnswerReport Heading(const LoadedSubject& loaded);

// Why one latency question is answered 0 whatever the table holds, when its
// resolution's form decides that.
void NoteResolution(const QueryOptions& options, std::ostream& err);

}  // namespace kelo::query

#endif  // KELO_QUERY_SHARED_DEVICE_SUBJECT_H

// SPDX-License-Identifier: MIT
// What devices --new prints: each skeleton as a section ready to paste into a table,
// or as JSON fields.
#ifndef KELO_QUERY_NEW_SECTIONS_REPORT_H
#define KELO_QUERY_NEW_SECTIONS_REPORT_H

#include <ostream>
#include <vector>

#include "devices/new_sections.h"
#include "shared/output.h"

namespace kelo::query {

// Text: for each skeleton a comment naming the device and its node, the section, the
// comments on its name, its FriendlyName (where one can be pasted), its DeviceType
// under a comment that says it is a guess, and each other key as a comment with its
// default answers; a blank line between sections. JSON: an array of objects with
// "section", "device", "kind", "node", "name" (its "value", "from", "vendor", "model",
// "leftOut" and "notes"), "keys" (FriendlyName, where pasted, and DeviceType),
// "guessed" (the keys guessed) and "defaults" (for each other key, each export's
// answer, as the query's "value"). Nothing at all, in text, when there is none.
void PrintNewSections(std::ostream& out, const std::vector<SectionSkeleton>& skeletons,
                      Format format);

}  // namespace kelo::query

#endif  // KELO_QUERY_NEW_SECTIONS_REPORT_H

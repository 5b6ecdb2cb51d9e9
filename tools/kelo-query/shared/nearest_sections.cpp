// SPDX-License-Identifier: MIT
#include "shared/nearest_sections.h"

#include <algorithm>
#include <unordered_set>

#include "device_table/device_index.h"
#include "shared/edit_distance.h"

namespace kelo::query {
namespace {

struct Candidate {
    std::size_t distance;  // 0: the section begins with the identifier
    const std::string* name;
};

// How many edits a section of this length may be from the identifier and still be
// suggested: one for a short name, three at most.
std::size_t AllowedEdits(std::size_t length) { return std::min<std::size_t>(3, 1 + length / 8); }

}  // namespace

std::vector<std::string> NearestSections(const kelo::device_table::DeviceTable& table,
                                         std::string_view pnpid, std::size_t limit) {
    if (pnpid.size() > kLongestSuggested) return {};
    const std::string wanted = kelo::device_table::NormalisePnpid(pnpid);
    std::vector<Candidate> candidates;
    std::unordered_set<std::string> seen;  // the store reaches only the first of a device
    for (const kelo::device_table::Section& entry : table.sections) {
        const std::string& name = entry.name;
        if (name.size() > kLongestSuggested) continue;
        const std::string section = kelo::device_table::NormalisePnpid(name);
        if (section.empty() || !seen.insert(section).second) continue;
        if (!wanted.empty() && section.starts_with(wanted)) {
            candidates.push_back({0, &name});
            continue;
        }
        // The store matches a section against as much of the identifier as the section
        // is long, and an insertion or a deletion moves where that ends.
        const std::size_t allowed = AllowedEdits(section.size());
        const std::size_t distance = EditDistanceToBeginning(section, wanted, allowed);
        if (distance <= allowed) candidates.push_back({distance, &name});
    }
    // Stable: among equals, the table's order.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::vector<std::string> nearest;
    for (const Candidate& candidate : candidates) {
        if (nearest.size() == limit) break;
        nearest.push_back(*candidate.name);
    }
    return nearest;
}

}  // namespace kelo::query

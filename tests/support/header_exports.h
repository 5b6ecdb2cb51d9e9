// SPDX-License-Identifier: MIT
// The names of the functions that the public header exports, sorted, as the build read
// them from the header. A table of exports in a test is held to this list, so that an
// export added to the header cannot silently stay out of it.
#ifndef KELO_TESTS_SUPPORT_HEADER_EXPORTS_H
#define KELO_TESTS_SUPPORT_HEADER_EXPORTS_H

#include <set>
#include <string>

namespace header_exports {

inline constexpr const char* kHeaderExports[] = {
#include "header_exports.inc"
};

inline std::set<std::string> HeaderExports() {
    return {std::begin(kHeaderExports), std::end(kHeaderExports)};
}

}  // namespace header_exports

#endif  // KELO_TESTS_SUPPORT_HEADER_EXPORTS_H

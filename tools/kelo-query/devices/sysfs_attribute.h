// SPDX-License-Identifier: MIT
// One sysfs attribute, read as the kernel offers it: a regular file of at most a page.
// It is opened without following a link and without waiting, so that a FIFO or a
// device put in its place is refused at once, and checked once open, so that what is
// read is what was checked.
#ifndef KELO_QUERY_DEVICES_SYSFS_ATTRIBUTE_H
#define KELO_QUERY_DEVICES_SYSFS_ATTRIBUTE_H

#include <cstddef>
#include <string>

namespace kelo::query {

// A sysfs attribute is at most a page long; anything longer is no attribute.
inline constexpr std::size_t kSysfsAttributeLimit = 4096;

// The problem of an attribute that does not exist.
inline constexpr const char* kMissing = "is missing";

// Reads the attribute at `path` into `text`. On failure returns false, with `problem`
// the reason as it follows the attribute's name: "is missing", "is a FIFO, not a
// regular file", "is a symbolic link", "cannot be opened: Permission denied", "cannot
// be read: Input/output error", "is too long".
bool ReadSysfsAttribute(const std::string& path, std::string& text, std::string& problem);

}  // namespace kelo::query

#endif  // KELO_QUERY_DEVICES_SYSFS_ATTRIBUTE_H

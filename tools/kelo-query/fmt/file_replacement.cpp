// SPDX-License-Identifier: MIT
#include "fmt/file_replacement.h"

#include <utility>

#include "shared/finding.h"

namespace kelo::query {

// Carries a rewrite from Open to Replace through the held file and its path, turning the platform
// half's reason, empty on success, into a bool and a one-line error. Each Replace needs its own
// successful Open, since it lets the file go whatever the outcome.
FileReplacement::FileReplacement() = default;
FileReplacement::~FileReplacement() = default;

bool FileReplacement::Open(const std::string& path, std::string& error) {
    path_ = path;
    held_.reset();
    std::unique_ptr<Held, HeldDeleter> held;
    const std::string reason = Hold(path, held);
    if (reason.empty()) {
        // Kept only on success, so that Replace after a failed Open is refused as not open.
        held_ = std::move(held);
        return true;
    }
    error = "cannot write " + Quoted(path) + ": " + reason;
    return false;
}

bool FileReplacement::Replace(std::string_view read, std::string_view bytes, std::string& error) {
    const std::string reason = held_ ? ReplaceHeld(read, bytes) : "it is not open";
    held_.reset();
    if (reason.empty()) return true;
    error = "cannot write " + Quoted(path_) + ": " + reason;
    return false;
}

}  // namespace kelo::query

// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shared/finding.h"
#include "table/file_replacement.h"

namespace kelo_query {
namespace {

// Replaces a file by writing a temporary one beside it and renaming that over the target. The
// steps run in a fixed order (write, mode, flush, owner, close, rename), and after a failure the
// later ones are skipped, except the close. The first failure's step and errno are kept until the
// temporary file is removed, then Failed makes the message from them.
bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of nothing sets no errno, and trying again could loop for ever, so it is
            // made an I/O error.
            if (written == 0) errno = EIO;
            return false;
        }
        // A write may take only part: if 4 of 10 bytes went out, the next turn offers the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string Failed(const std::string& path, const char* step) {
    return "cannot write " + Quoted(path) + ": " + step + ": " + std::strerror(errno);
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string& error) {
    // A link is written through: the file it names is replaced, and the link stays.
    char resolved[PATH_MAX];
    // If the path cannot be resolved it is used as given, and stat reports why.
    const std::string target = realpath(path.c_str(), resolved) != nullptr ? resolved : path;
    struct stat original {};
    if (stat(target.c_str(), &original) != 0) {
        error = Failed(path, "cannot find it");
        return false;
    }
    const std::size_t slash = target.rfind('/');
    // "a/b.txt" gives folder "a" and name "b.txt"; "b.txt" alone gives ".". The temporary file
    // must share the folder because rename cannot cross file systems.
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temporary = folder + "/." + name + ".kelo-fmt-XXXXXX";
    // mkstemp writes the name it chose over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> pattern(temporary.begin(), temporary.end());
    pattern.push_back('\0');
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        error = Failed(path, "cannot make a temporary file beside it");
        return false;
    }
    temporary = pattern.data();
    const char* step = nullptr;
    int reason = 0;
    // Saves errno at once, since close and unlink may change it.
    const auto fail = [&](const char* what) {
        if (step != nullptr) return;
        step = what;
        reason = errno;
    };
    if (!WriteAll(descriptor, bytes)) fail("cannot write the temporary file");
    // mkstemp makes the file private to its owner; the mask drops the file type bits and keeps the
    // permission bits.
    if (step == nullptr && fchmod(descriptor, original.st_mode & 07777) != 0)
        fail("cannot give the temporary file the file's mode");
    // Flushed before the rename, or a crash could leave the new name on missing contents.
    if (step == nullptr && fsync(descriptor) != 0) fail("cannot flush the temporary file");
    if (step == nullptr && fchown(descriptor, original.st_uid, original.st_gid) != 0) {
        // Only root may give a file away: another user's save makes the file theirs.
    }
    // Closed even after a failure, so that the descriptor does not leak.
    if (close(descriptor) != 0) fail("cannot close the temporary file");
    if (step == nullptr && rename(temporary.c_str(), target.c_str()) != 0)
        fail("cannot rename the temporary file over it");
    if (step != nullptr) {
        unlink(temporary.c_str());
        errno = reason;
        error = Failed(path, step);
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The file is already replaced by now, so a failure here is not reported.
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
    return true;
}

}  // namespace kelo_query

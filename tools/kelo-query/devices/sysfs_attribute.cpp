// SPDX-License-Identifier: MIT
#include "devices/sysfs_attribute.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelo::query {
namespace {

// Closes the descriptor it holds.
class Descriptor {
  public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    int get() const { return descriptor_; }

  private:
    int descriptor_;
};

// What a file that is not a regular one is, in the words of ls.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}

std::string Because(const char* what, int reason) {
    return std::string(what) + ": " + std::strerror(reason);
}

std::string OpenProblem(int reason) {
    if (reason == ENOENT) return kMissing;
    // O_NOFOLLOW refuses a link as the last part of the path; the folders above it are
    // canonical, so no loop is meant.
    if (reason == ELOOP) return "is a symbolic link, which no attribute is";
    return Because("cannot be opened", reason);
}

}  // namespace

bool ReadSysfsAttribute(const std::string& path, std::string& text, std::string& problem) {
    text.clear();
    const Descriptor file(
        open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        problem = OpenProblem(errno);
        return false;
    }
    struct stat status {};
    if (fstat(file.get(), &status) != 0) {
        problem = Because("cannot be examined", errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = std::string("is ") + KindOf(status.st_mode) + ", not a regular file";
        return false;
    }
    // One byte over the limit tells a page-long attribute from a longer file.
    text.resize(kSysfsAttributeLimit + 1);
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t count = read(file.get(), text.data() + filled, text.size() - filled);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            problem = Because("cannot be read", errno);
            text.clear();
            return false;
        }
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    text.resize(filled);
    if (filled > kSysfsAttributeLimit) {
        problem = "is too long";
        text.clear();
        return false;
    }
    return true;
}

}  // namespace kelo::query

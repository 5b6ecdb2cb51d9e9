// SPDX-License-Identifier: MIT
// The file is reached link by link, each relative to the folder that holds it, and held
// by two descriptors, its folder's and its own: so a path is never spelled out whole
// (a link may lead past PATH_MAX), and a link re-pointed meanwhile changes nothing. The
// temporary file is made in that folder, unnamed (O_TMPFILE) where the file system
// allows, so that a process killed while it writes leaves nothing; while it has a name,
// a signal that ends the process removes it first.
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <utility>

#include "fmt/file_replacement.h"

namespace kelo::query {
namespace {

// Closes the descriptor it holds.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int value) : value_(value) {}
    Descriptor(Descriptor&& other) noexcept : value_(std::exchange(other.value_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(value_, other.value_);
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (value_ >= 0) close(value_);
    }
    int get() const { return value_; }
    explicit operator bool() const { return value_ >= 0; }
    // Closes it now, with close's answer: a write the disk refused may show only here.
    bool Close() {
        const int value = std::exchange(value_, -1);
        return value < 0 || close(value) == 0;
    }

  private:
    int value_ = -1;
};

std::string Reason(const std::string& step) { return step + ": " + std::strerror(errno); }

std::string Octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// "a/b/c" as its folder "a/b" and its name "c"; "c" is in ".", "/c" in "/".
std::pair<std::string, std::string> FolderAndName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {".", std::string(path)};
    std::string name(path.substr(slash + 1));
    return {slash == 0 ? "/" : std::string(path.substr(0, slash)), name.empty() ? "." : name};
}

// What `read(buffer, size)` gives, sized by asking with no buffer first, and again
// while it grows between the two calls (readlink's, flistxattr's, fgetxattr's way).
template <typename Read>
bool ReadSized(std::string& out, Read read) {
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) return false;
        out.resize(static_cast<std::size_t>(size) + 1);
        const ssize_t got = read(out.data(), out.size());
        if (got >= 0 && static_cast<std::size_t>(got) < out.size()) {
            out.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (got < 0 && errno != ERANGE) return false;
    }
}

bool ReadLink(int folder, const std::string& name, std::string& target) {
    target.resize(PATH_MAX);
    for (;;) {
        const ssize_t length = readlinkat(folder, name.c_str(), target.data(), target.size());
        if (length < 0) return false;
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return true;
        }
        target.resize(target.size() * 2);
    }
}

bool OnProcFileSystem(int folder) {
    struct statfs system {};
    return fstatfs(folder, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

// Follows `path`'s links one at a time, each relative to the folder that holds it, to
// the folder and the name of the file it leads to, and that file's status. An empty
// reason when it is found.
std::string Reach(const std::string& path, Descriptor& folder, std::string& name,
                  struct stat& status) {
    constexpr int kLinks = 40;  // as many as the kernel follows
    auto [folderPath, leaf] = FolderAndName(path);
    folder = Descriptor(open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return Reason("cannot open its folder");
    name = std::move(leaf);
    for (int links = 0;; ++links) {
        if (fstatat(folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return std::strerror(errno);
        if (!S_ISLNK(status.st_mode)) return {};
        // /dev/stdin and /proc/self/fd/0 name what the process was handed open: with
        // fmt -i /dev/stdin < lab.ini, the file would be lab.ini, which was not named.
        if (OnProcFileSystem(folder.get()))
            return "it leads through /proc to a file held open, as /dev/stdin does; give the "
                   "file's own path";
        std::string target;
        if (links == kLinks) errno = ELOOP;
        if (links == kLinks || !ReadLink(folder.get(), name, target)) return std::strerror(errno);
        auto [targetFolder, targetName] = FolderAndName(target);
        Descriptor next(
            openat(folder.get(), targetFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!next) return Reason("cannot open the folder its link leads to");
        folder = std::move(next);
        name = std::move(targetName);
    }
}

// Why a new file in place of this one would harm it, or the user may not write it.
std::string Unwritable(int folder, const std::string& name, const struct stat& status) {
    if (S_ISDIR(status.st_mode)) return "it is a directory";
    if (!S_ISREG(status.st_mode)) return "it is not a regular file";
    if (status.st_nlink > 1)
        return replacement_reasons::HardLinks(static_cast<unsigned long>(status.st_nlink));
    if ((status.st_mode & 0222) == 0) return "it is read-only (mode " + Octal(status.st_mode) + ")";
    // The user's own right to the file: a folder they may write is not enough.
    if (faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0)
        return Reason("you may not write it");
    return {};
}

// The signals that end a process, and what one of them must remove first: the
// temporary file, while it has a name. fmt replaces one file at a time.
constexpr std::array kEndingSignals{SIGINT, SIGTERM, SIGHUP};
struct PendingRemoval {
    volatile std::sig_atomic_t armed = 0;
    int folder = -1;
    char name[NAME_MAX + 1] = {};
};
PendingRemoval pending;

void RemovePendingAndEnd(int signal) {
    if (pending.armed != 0) unlinkat(pending.folder, pending.name, 0);
    // The handler was reset to the default, which ends the process once this returns.
    raise(signal);
}

// Blocks the signals that end a process while it lives.
class EndingSignalsBlocked {
  public:
    EndingSignalsBlocked() {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int signal : kEndingSignals) sigaddset(&ending, signal);
        pthread_sigmask(SIG_BLOCK, &ending, &before_);
    }
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;
    ~EndingSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

  private:
    sigset_t before_;
};

// While it lives, a signal that ends the process removes `name` from `folder` first.
// Made and ended with those signals blocked, right after the name is made.
class RemovedOnSignal {
  public:
    RemovedOnSignal(int folder, const std::string& name) {
        const EndingSignalsBlocked blocked;
        pending.folder = folder;
        std::snprintf(pending.name, sizeof pending.name, "%s", name.c_str());
        pending.armed = 1;
        struct sigaction removing {};
        removing.sa_handler = RemovePendingAndEnd;
        removing.sa_flags = static_cast<int>(SA_RESETHAND);  // 0x80000000, an unsigned constant
        sigemptyset(&removing.sa_mask);
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            sigaction(kEndingSignals[i], nullptr, &before_[i]);
            // A signal the process ignores (nohup's SIGHUP) ends nothing.
            if (before_[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &removing, nullptr);
        }
    }
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;
    ~RemovedOnSignal() {
        const EndingSignalsBlocked blocked;
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
            sigaction(kEndingSignals[i], &before_[i], nullptr);
        pending.armed = 0;
    }

  private:
    std::array<struct sigaction, kEndingSignals.size()> before_{};
};

// The file written in place of the original, in its folder: unnamed until it is given a
// name just before the rename, where the file system allows, else named from the start.
// Its name is removed when it goes, unless it was renamed over the original.
class TemporaryFile {
  public:
    TemporaryFile(int folder, std::string_view beside) : folder_(folder), beside_(beside) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (removal_ && !renamed_) unlinkat(folder_, name_.c_str(), 0);
    }

    std::string Create() {
        file_ = Descriptor(openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (file_) return {};
        return MakeName([&](const char* name) {
            file_ = Descriptor(
                openat(folder_, name, O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600));
            return static_cast<bool>(file_);
        })
                   ? std::string()
                   : Reason("cannot make a temporary file beside it");
    }

    // Names an unnamed file, for the rename, and closes it.
    std::string NameAndClose() {
        if (!removal_) {
            // AT_EMPTY_PATH takes a privilege; the descriptor's name in /proc takes none.
            const std::string self = "/proc/self/fd/" + std::to_string(file_.get());
            const bool named = MakeName([&](const char* name) {
                return linkat(file_.get(), "", folder_, name, AT_EMPTY_PATH) == 0 ||
                       (errno != EEXIST &&
                        linkat(AT_FDCWD, self.c_str(), folder_, name, AT_SYMLINK_FOLLOW) == 0);
            });
            if (!named) return Reason("cannot name the temporary file");
        }
        if (!file_.Close()) return Reason("cannot close the temporary file");
        return {};
    }

    int descriptor() const { return file_.get(); }
    const std::string& name() const { return name_; }
    void Renamed() { renamed_ = true; }

  private:
    // Runs `make(name)` on fresh names until one is not taken, with the signals that end
    // the process held off until a signal would remove the name it made.
    template <typename Make>
    bool MakeName(Make make) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            name_ = FreshName();
            const EndingSignalsBlocked blocked;
            if (make(name_.c_str())) {
                removal_.emplace(folder_, name_);
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }

    // ".NAME.kelo-fmt-XXXXXX", with NAME cut (between characters) so that the whole is a
    // name the file system takes, however long the file's own.
    std::string FreshName() {
        constexpr std::size_t kNameRoom = NAME_MAX - 32;
        std::size_t kept = std::min(beside_.size(), kNameRoom);
        while (kept > 0 && kept < beside_.size() && (beside_[kept] & 0xC0) == 0x80) --kept;
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::string name = "." + std::string(beside_.substr(0, kept)) + ".kelo-fmt-";
        std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
        for (int i = 0; i < 6; ++i) name += kLetters[letter(random_)];
        return name;
    }

    int folder_;
    std::string_view beside_;
    Descriptor file_;
    std::string name_;
    std::optional<RemovedOnSignal> removal_;
    bool renamed_ = false;
    std::minstd_rand random_{std::random_device{}()};
};

bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Every extended attribute of `from` (the access ACL among them) on `to`.
std::string CopyAttributes(int from, int to) {
    std::string names;
    if (!ReadSized(names,
                   [&](char* list, std::size_t size) { return flistxattr(from, list, size); })) {
        if (errno == ENOTSUP) return {};
        return Reason("cannot list the file's extended attributes");
    }
    std::string value;
    // Each name ends in a NUL.
    for (std::size_t at = 0, end; (end = names.find('\0', at)) != std::string::npos; at = end + 1) {
        const char* name = names.c_str() + at;
        const bool read = ReadSized(value, [&](char* buffer, std::size_t size) {
            return fgetxattr(from, name, buffer, size);
        });
        if (!read || fsetxattr(to, name, value.data(), value.size(), 0) != 0)
            return Reason(std::string("cannot copy the file's extended attribute ") + name);
    }
    return {};
}

// The temporary file made as the original is but for its bytes. The owner comes first:
// chown clears the set-user-ID and set-group-ID bits and file capabilities.
std::string Fill(int file, std::string_view bytes, int original, const struct stat& status) {
    if (!WriteAll(file, bytes)) return Reason("cannot write the temporary file");
    if (fchown(file, status.st_uid, status.st_gid) != 0)
        return Reason("cannot give the temporary file the file's owner and group");
    if (std::string reason = CopyAttributes(original, file); !reason.empty()) return reason;
    if (fchmod(file, status.st_mode & 07777) != 0)
        return Reason("cannot give the temporary file the file's mode");
    // A set-group-ID bit for a group the user is not in is dropped without a word.
    struct stat made {};
    if (fstat(file, &made) != 0) return Reason("cannot look at the temporary file");
    if ((made.st_mode & 07777) != (status.st_mode & 07777)) {
        return "the temporary file cannot be given the file's mode " + Octal(status.st_mode) +
               ", only " + Octal(made.st_mode);
    }
    if (fsync(file) != 0) return Reason("cannot flush the temporary file");
    return {};
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether the file is still as it was opened and read: `name` in `folder` leads to it,
// its size and times are those of `status`, and it holds the bytes `read`, no more.
std::string Changed(int file, int folder, const std::string& name, const struct stat& status,
                    std::string_view read) {
    using replacement_reasons::kChanged;
    struct stat now {};
    struct stat named {};
    if (fstat(file, &now) != 0) return Reason("cannot look at it again");
    if (fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        named.st_dev != now.st_dev || named.st_ino != now.st_ino) {
        return replacement_reasons::kMoved;
    }
    if (now.st_size != status.st_size || !SameTime(now.st_mtim, status.st_mtim) ||
        !SameTime(now.st_ctim, status.st_ctim) ||
        static_cast<std::size_t>(now.st_size) != read.size()) {
        return kChanged;
    }
    // The table was read by its path: the bytes read must be this file's.
    std::array<char, std::size_t{1} << 16> chunk;
    for (std::size_t at = 0;;) {
        const ssize_t got = pread(file, chunk.data(), chunk.size(), static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Reason("cannot read it again");
        const auto count = static_cast<std::size_t>(got);
        if (count == 0) return at == read.size() ? std::string() : kChanged;
        if (at + count > read.size() || std::memcmp(chunk.data(), read.data() + at, count) != 0)
            return kChanged;
        at += count;
    }
}

}  // namespace

struct FileReplacement::Held {
    Descriptor folder;  // the folder that holds the file, as its links lead there
    std::string name;   // the file's name in it
    Descriptor file;    // the file, open for reading
    struct stat status {};
};

void FileReplacement::HeldDeleter::operator()(Held* held) const {
    std::default_delete<Held>()(held);
}

std::string FileReplacement::Hold(const std::string& path,
                                  std::unique_ptr<Held, HeldDeleter>& held) {
    held.reset(new Held);
    std::string reason = Reach(path, held->folder, held->name, held->status);
    if (!reason.empty()) return reason;
    if (reason = Unwritable(held->folder.get(), held->name, held->status); !reason.empty())
        return reason;
    held->file = Descriptor(openat(held->folder.get(), held->name.c_str(),
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!held->file || fstat(held->file.get(), &opened) != 0) return Reason("cannot open it");
    if (opened.st_dev != held->status.st_dev || opened.st_ino != held->status.st_ino)
        return replacement_reasons::kMoved;
    held->status = opened;
    return {};
}

std::string FileReplacement::ReplaceHeld(std::string_view read, std::string_view bytes) {
    const Held& held = *held_;
    TemporaryFile temporary(held.folder.get(), held.name);
    std::string reason = temporary.Create();
    if (reason.empty()) reason = Fill(temporary.descriptor(), bytes, held.file.get(), held.status);
    if (reason.empty()) reason = temporary.NameAndClose();
    // Checked last, right before the rename, so that a change made while fmt worked is seen.
    if (reason.empty()) {
        reason = Changed(held.file.get(), held.folder.get(), held.name, held.status, read);
    }
    if (!reason.empty()) return reason;
    if (renameat(held.folder.get(), temporary.name().c_str(), held.folder.get(),
                 held.name.c_str()) != 0) {
        return Reason("cannot rename the temporary file over it");
    }
    temporary.Renamed();
    // The rename itself reaches the disk with the folder.
    const Descriptor folder(openat(held.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder) fsync(folder.get());
    return {};
}

}  // namespace kelo::query

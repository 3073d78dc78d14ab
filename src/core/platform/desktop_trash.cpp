#include "core/platform/desktop_trash.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/file/safe_file.h"

namespace tessaline {

namespace {

namespace fs = std::filesystem;

// Closes the descriptor when it goes.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string PercentEncodedPath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) || c == '/') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// A folder of the trash: made (owner-only) when missing; a link or anything but a folder
// of ours is not used.
bool MakeTrashFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// Renames from to to unless to exists. Filesystems that cannot refuse atomically get a
// look first.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

enum class Attempt { Moved, OtherFilesystem, Failed };

// Moves the file into the trash at trash (files/ and info/ under it). pathInInfo is what the
// info file records: the whole path for the user's trash, the path below the top folder
// for a filesystem's own trash.
Attempt MoveInto(const fs::path& trash, const fs::path& file, const std::string& pathInInfo,
                 std::time_t now, TrashOutcome& outcome) {
    if (!MakeTrashFolder(trash) || !MakeTrashFolder(trash / "files") ||
        !MakeTrashFolder(trash / "info")) {
        outcome.why = "the trash folder " + trash.string() + " cannot be used";
        return Attempt::Failed;
    }
    const std::string base = file.filename().string();
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? base : base + "." + std::to_string(n);
        const fs::path info = trash / "info" / (name + ".trashinfo");
        // Making the info file reserves the name: two programs never pick the same one.
        Descriptor out{::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
        if (out.fd < 0) {
            if (errno == EEXIST)
                continue;
            outcome.why = std::strerror(errno);
            return Attempt::Failed;
        }
        if (!WriteAll(out.fd, TrashInfoText(pathInInfo, now)) || ::fsync(out.fd) != 0) {
            outcome.why = std::strerror(errno);
            ::unlink(info.c_str());
            return Attempt::Failed;
        }
        const fs::path target = trash / "files" / name;
        const int error = RenameNoReplace(file, target);
        if (error == 0) {
            outcome.moved = true;
            outcome.trashedAs = target.string();
            return Attempt::Moved;
        }
        ::unlink(info.c_str());
        if (error == EEXIST)
            continue;  // a file of that name without its info file: another name
        if (error == EXDEV)
            return Attempt::OtherFilesystem;
        outcome.why = std::strerror(error);
        return Attempt::Failed;
    }
    outcome.why = "the trash holds too many files of that name";
    return Attempt::Failed;
}

fs::path HomeTrash() {
    const char* dataHome = ::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/')
        return fs::path(dataHome) / "Trash";
    const char* home = ::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return {};
    return fs::path(home) / ".local" / "share" / "Trash";
}

// The top folder of the filesystem the file is on: its highest ancestor on that device.
fs::path TopFolderOf(const fs::path& file) {
    fs::path top = file.parent_path();
    struct stat here;
    if (::stat(top.c_str(), &here) != 0)
        return {};
    while (top.has_parent_path() && top != top.root_path()) {
        const fs::path up = top.parent_path();
        struct stat st;
        if (::stat(up.c_str(), &st) != 0 || st.st_dev != here.st_dev)
            break;
        top = up;
    }
    return top;
}

}  // namespace

std::string TrashInfoText(const std::string& pathInInfo, std::time_t deleted) {
    std::tm local{};
    char date[32] = {};
    if (::localtime_r(&deleted, &local) == nullptr ||
        std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local) == 0)
        date[0] = '\0';
    return "[Trash Info]\nPath=" + PercentEncodedPath(pathInInfo) + "\nDeletionDate=" + date + "\n";
}

TrashOutcome MoveToTrash(const std::string& path, std::time_t now) {
    TrashOutcome outcome;
    std::error_code error;
    const fs::path file = fs::absolute(path, error).lexically_normal();
    struct stat st;
    if (error || ::lstat(file.c_str(), &st) != 0) {
        outcome.why = std::strerror(errno);
        return outcome;
    }
    const fs::path home = HomeTrash();
    if (!home.empty()) {
        // The data folder may not exist yet in a new account.
        std::error_code ignored;
        fs::create_directories(home.parent_path(), ignored);
        const Attempt attempt = MoveInto(home, file, file.string(), now, outcome);
        if (attempt != Attempt::OtherFilesystem)
            return outcome;
    }
    // The user's trash is on another filesystem (or unknown): the file's own filesystem
    // has one for each user at its top.
    const fs::path top = TopFolderOf(file);
    if (top.empty()) {
        outcome.why = "no trash folder on its filesystem";
        return outcome;
    }
    const fs::path trash = top / (".Trash-" + std::to_string(::getuid()));
    const std::string below = file.lexically_relative(top).string();
    if (MoveInto(trash, file, below, now, outcome) == Attempt::OtherFilesystem)
        outcome.why = "no trash folder on its filesystem";
    return outcome;
}

}  // namespace tessaline

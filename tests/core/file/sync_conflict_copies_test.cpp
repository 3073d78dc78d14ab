// The copies sync programs leave beside a data file: told by their names alone.

#include "core/file/sync_conflict_copies.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/data_files.h"

namespace tessaline {
namespace {

struct NameCase {
    const char* copy;
    const char* file;
    bool isCopy;
};

TEST(SyncConflictCopies, NamesOfEachSyncProgram) {
    const NameCase cases[] = {
        // Syncthing
        {"passwords.sync-conflict-20240102-030405-ABCDEFG.tse", "passwords.tse", true},
        {"my.passwords.sync-conflict-20240102-030405-ABCDEFG.tse", "my.passwords.tse", true},
        {"passwords.sync-conflict-20240102-030405-ABCDEFG", "passwords", true},
        {"passwords.sync-conflict-.tse", "passwords.tse", false},
        {"passwords.sync-conflict-20240102-030405-ABCDEFG.tsf", "passwords.tse", false},
        {"other.sync-conflict-20240102-030405-ABCDEFG.tse", "passwords.tse", false},
        // Nextcloud, ownCloud
        {"passwords (conflicted copy 2024-01-02 030405).tse", "passwords.tse", true},
        {"passwords_conflict-20240102-030405.tse", "passwords.tse", true},
        {"passwords_conflict-.tse", "passwords.tse", false},
        // Dropbox
        {"passwords (Jane's conflicted copy 2024-01-02).tse", "passwords.tse", true},
        {"passwords (Jane's conflicted copy 2024-01-02 (1)).tse", "passwords.tse", true},
        {"passwords (conflicted copy).tse", "passwords.tse", true},
        // Look-alikes that are not copies
        {"passwords (copy).tse", "passwords.tse", false},
        {"passwords (not conflicted copying).tse", "passwords.tse", false},
        {"passwords (Jane's conflicted copy 2024-01-02).tse.tmp", "passwords.tse", false},
        {"passwords.tse", "passwords.tse", false},
        {"passwords2 (conflicted copy 2024-01-02 030405).tse", "passwords.tse", false},
        {"Passwords (conflicted copy 2024-01-02 030405).tse", "passwords.tse", false},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(IsSyncConflictCopyName(c.copy, c.file), c.isCopy) << c.copy << " / " << c.file;
}

TEST(SyncConflictCopies, FoundBesideTheFileSortedRegularFilesOnly) {
    testing::TempFolder folder("tessaline-conflicts");
    const auto touch = [&](const std::string& name) { std::ofstream(folder.Path() / name) << "x"; };
    touch("passwords.tse");
    touch("passwords_conflict-20240102-030405.tse");
    touch("passwords.sync-conflict-20240102-030405-ABCDEFG.tse");
    touch("passwords (copy).tse");
    touch("other.sync-conflict-20240102-030405-ABCDEFG.tse");
    // A link or a folder with a copy's name is not read as a copy.
    std::filesystem::create_symlink("/etc/passwd",
                                    folder.Path() / "passwords (conflicted copy 1).tse");
    std::filesystem::create_directory(folder.Path() / "passwords (conflicted copy 2).tse");

    const std::string file = (folder.Path() / "passwords.tse").string();
    const std::vector<std::string> expected{
        (folder.Path() / "passwords.sync-conflict-20240102-030405-ABCDEFG.tse").string(),
        (folder.Path() / "passwords_conflict-20240102-030405.tse").string(),
    };
    EXPECT_EQ(SyncConflictCopiesOf(file), expected);
    EXPECT_TRUE(SyncConflictCopiesOf((folder.Path() / "gone" / "passwords.tse").string()).empty());
}

}  // namespace
}  // namespace tessaline

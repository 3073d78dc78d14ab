// The desktop's trash: files are moved there with an info file, never deleted.

#include "core/platform/desktop_trash.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "support/data_files.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileText;

// XDG_DATA_HOME points the user's trash into a folder of the test's own.
class DesktopTrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* before = ::getenv("XDG_DATA_HOME");
        if (before != nullptr)
            saved_ = before;
        ::setenv("XDG_DATA_HOME", (folder_.Path() / "data").c_str(), 1);
        fs::create_directories(folder_.Path() / "data");
        fs::create_directories(folder_.Path() / "sync");
    }
    void TearDown() override {
        if (saved_)
            ::setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = folder_.Path() / "sync" / name;
        std::ofstream(path) << text;
        return path;
    }
    fs::path Trash() const { return folder_.Path() / "data" / "Trash"; }

    testing::TempFolder folder_{"tessaline-trash"};
    std::optional<std::string> saved_;
};

TEST_F(DesktopTrashTest, MovesTheFileBesideItsInfo) {
    const fs::path file = Write("a b%.tse", "first");
    const TrashOutcome outcome = MoveToTrash(file.string(), 0);
    ASSERT_TRUE(outcome.moved) << outcome.why;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(outcome.trashedAs, (Trash() / "files" / "a b%.tse").string());
    EXPECT_EQ(ReadFileText(Trash() / "files" / "a b%.tse"), "first");
    const std::string info = ReadFileText(Trash() / "info" / "a b%.tse.trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
    // The path is the whole path, percent-encoded.
    std::string encoded = file.string();
    encoded.replace(encoded.find("a b%"), 4, "a%20b%25");
    EXPECT_NE(info.find("\nPath=" + encoded + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find("\nDeletionDate="), std::string::npos) << info;
    // The trash is the user's own.
    struct stat st;
    ASSERT_EQ(::stat(Trash().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(DesktopTrashTest, ANameTakenInTheTrashGetsAnotherAndNothingIsReplaced) {
    ASSERT_TRUE(MoveToTrash(Write("c.tse", "one").string(), 0).moved);
    // A file in files/ without an info file is not replaced either.
    std::ofstream(Trash() / "files" / "c.tse.2") << "stray";
    const TrashOutcome second = MoveToTrash(Write("c.tse", "two").string(), 0);
    ASSERT_TRUE(second.moved) << second.why;
    EXPECT_EQ(second.trashedAs, (Trash() / "files" / "c.tse.3").string());
    EXPECT_EQ(ReadFileText(Trash() / "files" / "c.tse"), "one");
    EXPECT_EQ(ReadFileText(Trash() / "files" / "c.tse.2"), "stray");
    EXPECT_EQ(ReadFileText(Trash() / "files" / "c.tse.3"), "two");
    EXPECT_FALSE(fs::exists(Trash() / "info" / "c.tse.2.trashinfo"));
    EXPECT_TRUE(fs::exists(Trash() / "info" / "c.tse.3.trashinfo"));
}

TEST_F(DesktopTrashTest, AFileThatCannotGoThereStaysWhereItIs) {
    // The trash's place is taken by a file: no folder can be made there.
    std::ofstream(Trash()) << "not a folder";
    const fs::path file = Write("d.tse", "kept");
    const TrashOutcome outcome = MoveToTrash(file.string(), 0);
    EXPECT_FALSE(outcome.moved);
    EXPECT_FALSE(outcome.why.empty());
    EXPECT_EQ(ReadFileText(file), "kept");

    const TrashOutcome missing = MoveToTrash((folder_.Path() / "sync" / "none.tse").string(), 0);
    EXPECT_FALSE(missing.moved);
    EXPECT_FALSE(missing.why.empty());
}

TEST(DesktopTrashInfo, DeletionDateIsLocalTime) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(TrashInfoText("/x/y", 86400 + 3661),
              "[Trash Info]\nPath=/x/y\nDeletionDate=1970-01-02T01:01:01\n");
    ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
}  // namespace tessaline

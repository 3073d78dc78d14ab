// merge as a user runs it: the real tessaline-cli on real files.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/cli_run.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::ReadText;
using testing::WriteText;

constexpr const char* kPassword = "long enough\n";

class CliMerge : public testing::CliFolderTest {
protected:
    CliMerge() : CliFolderTest("tessaline-cli-merge-") {}

    void SetUp() override {
        CliFolderTest::SetUp();
        // The copies merged go to a trash in the test's folder.
        if (const char* before = ::getenv("XDG_DATA_HOME"))
            saved_ = before;
        ::setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
    }
    void TearDown() override {
        if (saved_)
            ::setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        CliFolderTest::TearDown();
    }

    // A file with one card named name, sealed under password (small key settings), or
    // plain when the name ends in .tsf.
    std::string File(const std::string& file, const std::string& name,
                     const std::string& password = kPassword) {
        WriteText(Path("in.txt"), "0\t" + name + "\thttps://" + name + ".example\tme\tpw\t\r\n");
        std::vector<std::string> args{"import", Path("in.txt").string(), Path(file).string()};
        if (file.ends_with(".tse"))
            args.insert(args.end(), {"--kdf-memory", "1", "--kdf-ops", "1"});
        const CliRun run = Cli(args, file.ends_with(".tse") ? password : "");
        EXPECT_EQ(run.status, 0) << run.err;
        return Path(file).string();
    }
    // The names ls lists, one a line (its title line left out).
    std::string Names(const std::string& file, const std::string& input = kPassword) {
        const CliRun run = Cli({"ls", file}, input);
        EXPECT_EQ(run.status, 0) << run.err;
        std::string names;
        for (std::size_t at = run.out.find('\n') + 1; at < run.out.size();) {
            const std::size_t end = run.out.find('\n', at);
            names += run.out.substr(at, run.out.find('\t', at) - at) + "\n";
            at = end == std::string::npos ? run.out.size() : end + 1;
        }
        return names;
    }

    std::optional<std::string> saved_;
};

TEST_F(CliMerge, MergesSeveralFilesAskingASharedPasswordOnce) {
    const std::string target = File("target.tsf", "a");
    const std::string one = File("one.tse", "b", "shared pw\n");
    const std::string two = File("two.tse", "c", "shared pw\n");

    // --dry-run says what would come and writes nothing.
    const std::string before = ReadText(target);
    CliRun run = Cli({"merge", target, one, two, "--dry-run"}, "shared pw\n");
    ASSERT_EQ(run.status, 1) << run.err;  // encrypted files into a plain target
    EXPECT_NE(run.err.find("is encrypted and target.tsf is not"), std::string::npos) << run.err;

    const std::string sealed = File("sealed.tse", "a");
    run = Cli({"merge", sealed, one, two, "--dry-run"}, std::string(kPassword) + "shared pw\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(one + ": 1 card added"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("not written (--dry-run)"), std::string::npos) << run.out;
    EXPECT_EQ(Names(sealed), "a\n");

    run = Cli({"merge", sealed, one, two}, std::string(kPassword) + "shared pw\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Names(sealed), "a\nb\nc\n");
    EXPECT_EQ(ReadText(target), before);
}

TEST_F(CliMerge, BadOperandsMergeNothing) {
    const std::string target = File("target.tse", "a");
    const std::string other = File("other.tse", "b", "other pw\n");
    File("damaged.tse", "d");
    std::string bytes = ReadText(Path("damaged.tse"));
    bytes[bytes.size() / 2] ^= 0x55;
    WriteText(Path("damaged.tse"), bytes);
    const std::string before = ReadText(target);

    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {{"merge", target}, "", 2, "merge needs the files to merge into TARGET"},
        {{"merge", target, Path("missing.tse").string()}, "", 1, "No such file"},
        {{"merge", target, target}, "", 2, "is the target itself"},
        {{"merge", target, Path("damaged.tse").string()}, kPassword, 1, "damaged"},
        // A wrong password is asked again; with no more lines, nothing is merged.
        {{"merge", target, other}, std::string(kPassword) + "wrong\n", 1, "nothing was merged"},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(c.args, c.input);
        EXPECT_EQ(run.status, c.status) << c.says << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(ReadText(target), before) << c.says;
    }
}

TEST_F(CliMerge, ConflictCopiesAreMergedThenMovedToTheTrash) {
    const std::string target = File("p.tse", "a");
    File("p.sync-conflict-20240102-030405-ABCDEFG.tse", "b");
    File("p (Jane's conflicted copy 2024-01-02).tse", "c");
    CliRun run = Cli({"merge", target, "--conflicts"}, kPassword);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Names(target), "a\nb\nc\n");
    EXPECT_FALSE(fs::exists(Path("p.sync-conflict-20240102-030405-ABCDEFG.tse")));
    EXPECT_TRUE(fs::exists(Path("data/Trash/files/p.sync-conflict-20240102-030405-ABCDEFG.tse")));
    EXPECT_TRUE(
        fs::exists(Path("data/Trash/info/p (Jane's conflicted copy 2024-01-02).tse.trashinfo")));

    run = Cli({"merge", target, "--conflicts"}, kPassword);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("no conflicting copies"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tessaline

// Merging into a document: other files chosen by the user, the document's own file changed
// by another device, and the conflict copies a sync program leaves beside it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/message_texts.h"
#include "core/cards/categories.h"
#include "core/document/document_host.h"
#include "core/document/document_model.h"
#include "core/document/merge_texts.h"
#include "core/platform/profile.h"
#include "core/prefs/settings.h"
#include "support/card_fixtures.h"
#include "support/data_files.h"
#include "support/scripted_answers.h"
#include "support/status_notes_host.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedAnswers;
using Texts = std::vector<std::string>;

using NoteHost = testing::StatusNotesHost;

// The names of the live cards, sorted.
Texts Names(const CardCollection& cards) {
    Texts names;
    for (int code = 0; code < kCategoryCount; ++code) {
        for (const Card* card : cards.List(code))
            names.push_back(card->Name());
    }
    std::ranges::sort(names);
    return names;
}

bool Contains(const Texts& texts, const std::string& part) {
    return std::ranges::any_of(
        texts, [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

class DocumentMergeTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile.WriteInt(prefs::kGeneralSection, prefs::kSealedKeyOperations, 1);
        profile.WriteInt(prefs::kGeneralSection, prefs::kSealedKeyMemoryKiB, 8);
    }

    // A document of its own (another device) that writes path holding the cards named,
    // sealed under password, or plain without one.
    void WriteFile(const fs::path& path, const Texts& names, const std::string& password) {
        ScriptedAnswers quiet;
        DocumentModel other(quiet, profile, nullptr);
        for (const std::string& name : names)
            AddCard(other, name);
        if (!password.empty()) {
            quiet.encryptionAnswers.push_back(FileEncryptionAnswer{true, password, password, true});
            other.EncryptOnSave();
        }
        ASSERT_TRUE(other.SaveTo(path.string()));
    }
    // Another device opens path, adds a card and saves.
    void AddElsewhere(const fs::path& path, const std::string& name,
                      const std::string& password = "hunter22") {
        ScriptedAnswers quiet;
        quiet.Password(password);
        DocumentModel other(quiet, profile, nullptr);
        ASSERT_TRUE(other.Open(path.string(), ""));
        AddCard(other, name);
        ASSERT_TRUE(other.Save());
    }
    void AddCard(DocumentModel& model, const std::string& name) {
        testing::AddCard(model.Cards(), {.code = kWwwSites, .name = name, .password = "pw"});
        model.SetModified(true);
    }
    // The document opened on path.
    void OpenDoc(const fs::path& path, const std::string& password = "hunter22") {
        if (!password.empty())
            ui.Password(password);
        ASSERT_TRUE(doc.Open(path.string(), ""));
        ui.ClearShown();
    }
    Texts NamesInFile(const fs::path& path, const std::string& password = "hunter22") {
        ScriptedAnswers quiet;
        if (!password.empty())
            quiet.Password(password);
        DocumentModel reader(quiet, profile, nullptr);
        EXPECT_TRUE(reader.Open(path.string(), ""));
        return Names(reader.Cards());
    }

    testing::TempFolder folder{"tessaline-merge"};
    MemoryProfile profile;
    ScriptedAnswers ui;
    NoteHost host;
    DocumentModel doc{ui, profile, &host};
};

TEST_F(DocumentMergeTest, MergeFromTriesTheDocumentsPasswordAndIsOneUndoableChange) {
    const fs::path mine = folder.Path() / "mine.tse";
    const fs::path same = folder.Path() / "same.tse";
    const fs::path other = folder.Path() / "other.tse";
    WriteFile(mine, {"a"}, "hunter22");
    WriteFile(same, {"b"}, "hunter22");
    WriteFile(other, {"c"}, "different");
    OpenDoc(mine);

    // The first file opens with the document's password: nobody is asked. The second is
    // asked for, again after a wrong password.
    ui.Password("wrong").Password("different");
    const std::size_t asked = ui.passwordTitles.size();
    const DocumentModel::MergeOutcome outcome =
        doc.MergeFiles({same.string(), other.string()}, DocumentModel::MergeFailure::MergeNothing);
    ASSERT_TRUE(outcome.merged);
    EXPECT_EQ(ui.passwordTitles.size() - asked, 2u);
    EXPECT_EQ(outcome.report.added, 2);
    ASSERT_EQ(outcome.perFile.size(), 2u);
    EXPECT_EQ(outcome.perFile[0].second.added, 1);
    EXPECT_EQ(Names(doc.Cards()), (Texts{"a", "b", "c"}));
    EXPECT_TRUE(doc.IsModified());
    // Merged, not saved; Undo takes both files back at once.
    EXPECT_EQ(NamesInFile(mine), (Texts{"a"}));
    EXPECT_EQ(doc.CardUndo().UndoText(), "Undo Merge");
    ASSERT_TRUE(doc.UndoCardChange());
    EXPECT_EQ(Names(doc.Cards()), (Texts{"a"}));
}

TEST_F(DocumentMergeTest, FilesThatCannotBeMergedSayWhyAndMergeNothing) {
    const fs::path mine = folder.Path() / "mine.tse";
    const fs::path good = folder.Path() / "good.tse";
    const fs::path damaged = folder.Path() / "damaged.tse";
    const fs::path secret = folder.Path() / "secret.tse";
    WriteFile(mine, {"a"}, "hunter22");
    WriteFile(good, {"b"}, "hunter22");
    WriteFile(secret, {"s"}, "hunter22");
    testing::Bytes bytes = testing::ReadFileBytes(good);
    bytes[bytes.size() / 2] ^= 0x55;
    testing::WriteFileBytes(damaged, bytes);
    std::ofstream(folder.Path() / "text.tsf") << "not a data file at all";
    OpenDoc(mine);

    struct Case {
        fs::path path;
        const char* says;
    };
    const Case cases[] = {
        {mine, "is the file this document was read from"},
        {folder.Path() / "missing.tse", "missing.tse cannot be merged"},
        {damaged, "damaged.tse was not opened"},
        {folder.Path() / "text.tsf", "text.tsf was not opened"},
    };
    for (const Case& c : cases) {
        ui.ClearShown();
        // A good file before it is not merged either.
        const DocumentModel::MergeOutcome outcome = doc.MergeFiles(
            {good.string(), c.path.string()}, DocumentModel::MergeFailure::MergeNothing);
        EXPECT_FALSE(outcome.merged) << c.path;
        EXPECT_TRUE(Contains(ui.Texts(), c.says))
            << c.path << ": " << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(Names(doc.Cards()), (Texts{"a"})) << c.path;
        EXPECT_FALSE(doc.IsModified()) << c.path;
    }
    // Left out, the others are merged.
    const DocumentModel::MergeOutcome skipped =
        doc.MergeFiles({damaged.string(), good.string()}, DocumentModel::MergeFailure::SkipFile);
    EXPECT_TRUE(skipped.merged);
    EXPECT_EQ(Names(doc.Cards()), (Texts{"a", "b"}));
}

TEST_F(DocumentMergeTest, AnEncryptedFileIsNotMergedIntoAPlainDocument) {
    const fs::path plain = folder.Path() / "plain.tsf";
    const fs::path secret = folder.Path() / "secret.tse";
    WriteFile(plain, {"a"}, "");
    WriteFile(secret, {"s"}, "hunter22");
    OpenDoc(plain, "");
    ui.Password("hunter22");
    EXPECT_FALSE(
        doc.MergeFiles({secret.string()}, DocumentModel::MergeFailure::MergeNothing).merged);
    EXPECT_TRUE(Contains(ui.Texts(), "secret.tse is encrypted and plain.tsf is not"));
    EXPECT_EQ(Names(doc.Cards()), (Texts{"a"}));
}

TEST_F(DocumentMergeTest, AFileChangedByAnotherDeviceIsMergedAndSavedWithoutAQuestion) {
    const fs::path path = folder.Path() / "sync.tse";
    WriteFile(path, {"a"}, "hunter22");
    OpenDoc(path);

    // Nothing of ours is unsaved: the document takes the file's cards and stays unmodified.
    AddElsewhere(path, "b");
    EXPECT_EQ(doc.TakeChangesFromDisk(), DocumentModel::DiskChange::Merged);
    EXPECT_EQ(host.notes.back(), "1 card came from another device");
    EXPECT_EQ(Names(doc.Cards()), (Texts{"a", "b"}));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.TakeChangesFromDisk(), DocumentModel::DiskChange::None);

    // Our unsaved card stays unsaved; the save merges what came meanwhile and asks nothing.
    AddCard(doc, "mine");
    AddElsewhere(path, "c");
    AddElsewhere(path, "d");
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(host.notes.back(), "2 cards came from another device");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(NamesInFile(path), (Texts{"a", "b", "c", "d", "mine"}));
    EXPECT_TRUE(ui.Texts().empty()) << ui.Texts().front();
}

TEST_F(DocumentMergeTest, AFileWhosePasswordChangedElsewhereKeepsTheSavesQuestion) {
    const fs::path path = folder.Path() / "sync.tse";
    WriteFile(path, {"a"}, "hunter22");
    OpenDoc(path);
    WriteFile(path, {"z"}, "changed!");
    EXPECT_EQ(doc.TakeChangesFromDisk(), DocumentModel::DiskChange::NotMerged);
    EXPECT_TRUE(Contains(host.notes, "no longer opens with this document's password"));
    // Said once for that version of the file.
    const std::size_t said = host.notes.size();
    EXPECT_EQ(doc.TakeChangesFromDisk(), DocumentModel::DiskChange::NotMerged);
    EXPECT_EQ(host.notes.size(), said);
    EXPECT_EQ(Names(doc.Cards()), (Texts{"a"}));

    AddCard(doc, "mine");
    ui.messageAnswers.push_back(MsgAnswer::Cancel);
    EXPECT_FALSE(doc.Save());
    EXPECT_TRUE(Contains(ui.Texts(), "was changed by another program since it was opened"));
    EXPECT_EQ(NamesInFile(path, "changed!"), (Texts{"z"}));
}

TEST_F(DocumentMergeTest, APlainFileChangedOnDiskIsLeftToTheQuestion) {
    const fs::path path = folder.Path() / "plain.tsf";
    WriteFile(path, {"a"}, "");
    OpenDoc(path, "");
    WriteFile(path, {"a", "b"}, "");
    EXPECT_EQ(doc.TakeChangesFromDisk(), DocumentModel::DiskChange::None);
    EXPECT_EQ(Names(doc.Cards()), (Texts{"a"}));
    EXPECT_TRUE(host.notes.empty());
}

// The conflict copies go to a trash of the test's own.
class ConflictCopiesTest : public DocumentMergeTest {
protected:
    void SetUp() override {
        DocumentMergeTest::SetUp();
        if (const char* before = ::getenv("XDG_DATA_HOME"))
            saved = before;
        ::setenv("XDG_DATA_HOME", (folder.Path() / "data").c_str(), 1);
    }
    void TearDown() override {
        if (saved)
            ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    std::optional<std::string> saved;
};

TEST_F(ConflictCopiesTest, YesMergesSavesAndTrashesTheCopiesAskedOncePerSet) {
    const fs::path path = folder.Path() / "p.tse";
    const fs::path copy1 = folder.Path() / "p.sync-conflict-20240102-030405-ABCDEFG.tse";
    const fs::path copy2 = folder.Path() / "p (conflicted copy 2024-01-02 030405).tse";
    WriteFile(path, {"a"}, "hunter22");
    WriteFile(copy1, {"b"}, "hunter22");
    OpenDoc(path);

    // No is remembered for that set of copies.
    ui.messageAnswers.push_back(MsgAnswer::No);
    doc.OfferConflictCopies();
    EXPECT_EQ(ui.Texts(), (Texts{"Your sync program left 1 conflicting copy of p.tse. Merge it "
                                 "into p.tse?"}));
    doc.OfferConflictCopies();
    EXPECT_EQ(ui.Texts().size(), 1u);

    // A new set is asked about.
    WriteFile(copy2, {"c"}, "other pw");
    ui.ClearShown();
    ui.messageAnswers.push_back(MsgAnswer::Yes);
    ui.Password("other pw");
    doc.OfferConflictCopies();
    EXPECT_EQ(ui.Texts().front(),
              "Your sync program left 2 conflicting copies of p.tse. Merge them into it?");
    EXPECT_EQ(NamesInFile(path), (Texts{"a", "b", "c"}));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(fs::exists(copy1));
    EXPECT_FALSE(fs::exists(copy2));
    EXPECT_TRUE(fs::exists(folder.Path() / "data" / "Trash" / "files" / copy1.filename()));
    EXPECT_TRUE(fs::exists(folder.Path() / "data" / "Trash" / "info" /
                           (copy2.filename().string() + ".trashinfo")));
}

TEST_F(ConflictCopiesTest, ACopyThatCannotGoToTheTrashStays) {
    const fs::path path = folder.Path() / "p.tse";
    const fs::path copy = folder.Path() / "p_conflict-20240102-030405.tse";
    WriteFile(path, {"a"}, "hunter22");
    WriteFile(copy, {"b"}, "hunter22");
    std::ofstream(folder.Path() / "data") << "no folder can be made here";
    OpenDoc(path);
    ui.messageAnswers.push_back(MsgAnswer::Yes);
    doc.OfferConflictCopies();
    EXPECT_EQ(NamesInFile(path), (Texts{"a", "b"}));
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(Contains(ui.Texts(), "could not be moved to the trash"));
}

}  // namespace
}  // namespace tessaline

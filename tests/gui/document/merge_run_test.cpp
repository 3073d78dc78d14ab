// Merging in the window: File > Merge From..., the open file changed by another device
// (merged at once, the status bar saying what came) and the conflict copies a sync program
// leaves beside the file (offered once, merged, saved, moved to the trash).

#include <stdlib.h>
#include <QEventLoop>
#include <QFileInfo>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/commands/command_ids.h"
#include "core/document/document_model.h"
#include "core/prefs/settings.h"
#include "gui/document/card_document.h"
#include "support/card_fixtures.h"
#include "support/wired_frame.h"

using namespace tessaline;
using tessaline::testing::WiredFrame;

namespace {

constexpr const char* kPassword = "hunter22";

// Another device: a user who types the password and agrees to encrypt.
class OtherDevice : public CancellingAnswers {
public:
    std::optional<std::string> DecryptionPassword(const std::string&, const std::string&) override {
        return std::string(kPassword);
    }
    std::optional<FileEncryptionAnswer> FileEncryption(const FileEncryptionStart&) override {
        return FileEncryptionAnswer{true, kPassword, kPassword, true};
    }
};

void AddCard(DocumentModel& doc, const std::string& name) {
    tessaline::testing::AddCard(doc.Cards(), {.code = kWwwSites, .name = name, .password = "pw"});
    doc.SetModified(true);
}

// Small key settings for the seals of the test.
void QuickSeals(IProfile& profile) {
    profile.WriteInt(prefs::kGeneralSection, prefs::kSealedKeyOperations, 1);
    profile.WriteInt(prefs::kGeneralSection, prefs::kSealedKeyMemoryKiB, 8);
}

// A sealed file holding the cards named, written by another device.
bool WriteSealed(const QString& path, const std::vector<std::string>& names) {
    OtherDevice user;
    MemoryProfile profile;
    QuickSeals(profile);
    DocumentModel doc(user, profile, nullptr);
    for (const std::string& name : names)
        AddCard(doc, name);
    doc.EncryptOnSave();
    return doc.SaveTo(path.toStdString());
}

// Another device opens path, adds a card and saves.
bool AddElsewhere(const QString& path, const std::string& name) {
    OtherDevice user;
    MemoryProfile profile;
    DocumentModel doc(user, profile, nullptr);
    if (!doc.Open(path.toStdString(), ""))
        return false;
    AddCard(doc, name);
    return doc.Save();
}

int CardsIn(CardDocument& doc) {
    return doc.Cards().LiveCardCount();
}

}  // namespace

class MergeRunTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void initTestCase() { ::setenv("XDG_DATA_HOME", qPrintable(Path("data")), 1); }

    void mergeFromIsOneChangeUndoTakesBack() {
        WiredFrame w;
        QuickSeals(w.profile);
        QVERIFY(WriteSealed(Path("mine.tse"), {"a"}));
        QVERIFY(WriteSealed(Path("laptop.tse"), {"b", "c"}));
        w.ui.Password(kPassword);
        QVERIFY(w.ShowAndOpen(Path("mine.tse")));
        CardDocument* doc = w->ActiveDocument();
        QVERIFY(w.Enabled(CommandId::FileMergeFrom));

        // The document's password opens the other copy: nobody is asked for it.
        w.ui.Choose(Path("laptop.tse").toStdString());
        w->OnCommand(CommandId::FileMergeFrom);
        QCOMPARE(w.ui.fileRequests.back().title, std::string("Merge From"));
        QCOMPARE(CardsIn(*doc), 3);
        QCOMPARE(w.ui.Texts().back(), std::string("2 cards added."));
        QVERIFY(doc->IsModified());
        QCOMPARE(doc->Model().CardUndo().UndoText(), std::string("Undo Merge"));
        w->OnCommand(CommandId::EditUndo);
        QCOMPARE(CardsIn(*doc), 1);

        // The document's own file is refused.
        w.ui.Choose(Path("mine.tse").toStdString());
        w->OnCommand(CommandId::FileMergeFrom);
        QCOMPARE(w.ui.Texts().back(),
                 std::string("mine.tse is the file this document was read from; choose another "
                             "file to merge."));
        QCOMPARE(CardsIn(*doc), 1);
    }

    void aFileChangedByAnotherDeviceIsMergedAtOnce() {
        WiredFrame w;
        QuickSeals(w.profile);
        QVERIFY(WriteSealed(Path("sync.tse"), {"a"}));
        w.ui.Password(kPassword);
        QVERIFY(w.ShowAndOpen(Path("sync.tse")));
        CardDocument* doc = w->ActiveDocument();

        QVERIFY(AddElsewhere(Path("sync.tse"), "phone"));
        QTRY_COMPARE(CardsIn(*doc), 2);
        QCOMPARE(w->statusBar()->currentMessage(),
                 QStringLiteral("1 card came from another device"));
        QVERIFY(!doc->IsModified());

        // The file is watched again after the rename that replaced it.
        QVERIFY(AddElsewhere(Path("sync.tse"), "tablet"));
        QTRY_COMPARE(CardsIn(*doc), 3);
    }

    void conflictCopiesAreOfferedMergedAndTrashed() {
        WiredFrame w;
        QuickSeals(w.profile);
        QVERIFY(WriteSealed(Path("p.tse"), {"a"}));
        const QString copy = Path("p.sync-conflict-20240102-030405-ABCDEFG.tse");
        QVERIFY(WriteSealed(copy, {"b"}));
        w.ui.Password(kPassword);
        w.ui.messageAnswers.push_back(MsgAnswer::Yes);
        QVERIFY(w.ShowAndOpen(Path("p.tse")));
        CardDocument* doc = w->ActiveDocument();
        QTRY_COMPARE(CardsIn(*doc), 2);
        QVERIFY(Contains(w.ui.Texts(),
                         "Your sync program left 1 conflicting copy of p.tse. Merge "
                         "it into p.tse?"));
        QTRY_VERIFY(!QFileInfo::exists(copy));
        QVERIFY(QFileInfo::exists(Path("data/Trash/files/") + QFileInfo(copy).fileName()));
        QVERIFY(!doc->IsModified());
    }

    // Work that waits in a loop of its own (a key being derived under its busy window) is
    // never interrupted by the question: it comes once that work has ended.
    void conflictCopiesWaitForWorkInALoopOfItsOwn() {
        WiredFrame w;
        QuickSeals(w.profile);
        QVERIFY(WriteSealed(Path("q.tse"), {"a"}));
        const QString copy = Path("q.sync-conflict-20240102-030405-ABCDEFG.tse");
        QVERIFY(WriteSealed(copy, {"b"}));
        w.ui.Password(kPassword);
        w.ui.messageAnswers.push_back(MsgAnswer::Yes);
        const std::string question =
            "Your sync program left 1 conflicting copy of q.tse. Merge it into q.tse?";
        bool askedDuringWork = true;
        QEventLoop window;
        QTimer::singleShot(0, &window, [&] {
            QVERIFY(w.ShowAndOpen(Path("q.tse")));
            // Longer than the moment the document waits before it looks beside its file.
            QEventLoop work;
            QTimer::singleShot(1000, &work, &QEventLoop::quit);
            work.exec();
            askedDuringWork = Contains(w.ui.Texts(), question);
            window.quit();
        });
        window.exec();
        QVERIFY(!askedDuringWork);
        QTRY_VERIFY(Contains(w.ui.Texts(), question));
        QTRY_COMPARE(CardsIn(*w->ActiveDocument()), 2);
    }

private:
    static bool Contains(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

QTEST_MAIN(MergeRunTest)
#include "merge_run_test.moc"

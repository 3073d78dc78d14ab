#include "gui/document/card_document.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QThread>

#include "core/base/message_texts.h"
#include "gui/text/text_codec.h"

namespace tessaline {

CardDocument::CardDocument(IUserAnswers& ui, IProfile& profile, IDocumentHost* host,
                           QObject* parent)
    : QObject(parent), model_(ui, profile, host) {
    DocumentEvents events;
    events.modifiedChanged = [this](bool modified) { emit ModifiedChanged(modified); };
    events.titleChanged = [this](const std::string& title) {
        emit TitleChanged(QString::fromStdString(title));
    };
    events.pathChanged = [this](const std::string& path) {
        emit PathChanged(QString::fromStdString(path));
    };
    events.encryptionChanged = [this](int state) { emit EncryptionChanged(state); };
    events.layoutChanged = [this] { emit LayoutChanged(); };
    events.lockChanged = [this](bool locked) {
        emit LockChanged(locked);
        // What changed while the document was locked is looked at now.
        if (!locked)
            settle_.start();
    };
    model_.SetEvents(std::move(events));

    settle_.setSingleShot(true);
    settle_.setInterval(300);
    connect(&settle_, &QTimer::timeout, this, &CardDocument::CheckDiskNow);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
        Watch();
        settle_.start();
    });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    connect(this, &CardDocument::PathChanged, this, [this] { Watch(); });
}

CardDocument::~CardDocument() {
    model_.SetEvents({});
}

void CardDocument::OnNewDocument() {
    emit CardsAboutToBeReplaced();
    model_.NewDocument();
    if (model_.Title().empty())
        model_.SetTitle(msg::kUntitled);
    emit EncryptionChanged(EncryptionState());
    UpdateAllViews();
}

bool CardDocument::OnOpenDocument(const QString& path, const QString& passwordPrefill) {
    // A successful open replaces the collection the views' rows point into.
    emit CardsAboutToBeReplaced();
    const bool opened = model_.Open(path.toStdString(), StoredText(passwordPrefill));
    UpdateAllViews();
    if (opened) {
        Watch();
        // Conflict copies already beside the file are offered once the window shows.
        settle_.start();
    }
    return opened;
}

bool CardDocument::OnFileSave() {
    return model_.Save();
}

bool CardDocument::OnFileSaveAs() {
    return model_.SaveAs();
}

void CardDocument::OnEncryptOnSave() {
    model_.EncryptOnSave();
}

bool CardDocument::AutoSave() {
    return model_.AutoSave();
}

bool CardDocument::SaveModified() {
    return model_.SaveModified();
}

void CardDocument::OnCloseDocument() {
    model_.Close();
}

LockOutcome CardDocument::Lock(std::vector<CardDraft> drafts, std::string* why) {
    return LockDocument(
        model_, std::move(drafts), [this] { emit CardsAboutToBeReplaced(); }, why);
}

bool CardDocument::Unlock(const QString& password) {
    SecretText typed(PasswordBytes(password));
    return model_.Unlock(typed.Get());
}

DocumentModel::MergeOutcome CardDocument::MergeFrom(const QString& path) {
    DocumentModel::MergeOutcome outcome =
        model_.MergeFiles({path.toStdString()}, DocumentModel::MergeFailure::MergeNothing);
    if (outcome.merged)
        UpdateAllViews();
    return outcome;
}

void CardDocument::Watch() {
    const QString path = PathName();
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    if (path.isEmpty())
        return;
    // A save (ours or a sync program's) puts a new file in place by a rename: the name
    // is watched again each time.
    if (QFileInfo::exists(path))
        watcher_.addPath(path);
    watcher_.addPath(QFileInfo(path).absolutePath());
}

void CardDocument::CheckDiskNow() {
    // The look waits while a dialog may be showing these cards (an editor, a question), and
    // while any other work waits in a loop of its own (a key being derived, a menu open): a
    // question asked from inside such a loop would sit under that work's busy window, out of
    // reach of the user. It never runs inside itself either.
    QThread* thread = QThread::currentThread();
    if (checkingDisk_ || QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr || thread->loopLevel() > 1) {
        settle_.start();
        return;
    }
    const QScopedValueRollback<bool> checking(checkingDisk_, true);
    Watch();
    // The list is redrawn only when cards came in: a look that found nothing (the folder
    // changes for many reasons) leaves the selection and whatever uses it alone.
    const bool merged = model_.TakeChangesFromDisk() == DocumentModel::DiskChange::Merged;
    if (model_.OfferConflictCopies() || merged)
        UpdateAllViews();
}

QString CardDocument::PathName() const {
    return QString::fromStdString(model_.PathName());
}

QString CardDocument::LayoutText() const {
    return QString::fromLatin1(FileLayoutText(model_.Layout()));
}

QString CardDocument::Title() const {
    return QString::fromStdString(model_.Title());
}

QString CardDocument::ShownTitle() const {
    return IsReadOnly() ? Title() + QStringLiteral(" (read-only)") : Title();
}

void CardDocument::SetTitle(const QString& title) {
    model_.SetTitle(title.toStdString());
}

void CardDocument::UpdateAllViews() {
    emit ViewsNeedUpdate();
}

void CardDocument::UpdateAllViews(const QString& hint) {
    emit ViewsNeedUpdateTo(hint);
}

}  // namespace tessaline

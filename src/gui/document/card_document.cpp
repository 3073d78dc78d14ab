#include "gui/document/card_document.h"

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
    events.lockChanged = [this](bool locked) { emit LockChanged(locked); };
    model_.SetEvents(std::move(events));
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

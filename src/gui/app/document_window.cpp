#include "gui/app/document_window.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLineEdit>
#include <QStackedWidget>

#include "core/cards/categories.h"
#include "core/views/card_commands.h"
#include "gui/app/lock_panel.h"
#include "gui/app/window_icons.h"
#include "gui/document/card_document.h"
#include "gui/views/card_edit_commands.h"
#include "gui/views/card_list_view.h"

namespace tessaline {

DocumentWindow::DocumentWindow(std::unique_ptr<CardDocument> doc, IProfile& profile,
                               QWidget* parent)
    : QMdiSubWindow(parent), doc_(std::move(doc)) {
    setAttribute(Qt::WA_DeleteOnClose);
    pages_ = new QStackedWidget(this);
    view_ = new CardListView(*doc_, profile, pages_);
    lockPanel_ = new LockPanel(pages_);
    pages_->addWidget(view_);
    pages_->addWidget(lockPanel_);
    setWidget(pages_);
    setFocusProxy(view_);
    connect(doc_.get(), &CardDocument::TitleChanged, this, [this] { UpdateTitle(); });
    connect(doc_.get(), &CardDocument::ModifiedChanged, this,
            [this](bool modified) { setWindowModified(modified); });
    connect(doc_.get(), &CardDocument::LockChanged, this, &DocumentWindow::OnLockChanged);
    connect(lockPanel_, &LockPanel::UnlockRequested, this, [this](const QString& password) {
        if (!doc_->Unlock(password))
            lockPanel_->Reset();
    });
    // A read-only document that was saved under another name is read-only no longer.
    connect(doc_.get(), &CardDocument::PathChanged, this, [this] { UpdateTitle(); });
    UpdateTitle();
    ShowEncryptionIcon(doc_->EncryptionState());
}

DocumentWindow::~DocumentWindow() {
    // The list points into the document's cards: it goes first.
    delete view_;
    view_ = nullptr;
}

void DocumentWindow::UpdateTitle() {
    // "[*]" shows "*" while the document has unsaved changes.
    QString title = doc_->ShownTitle();
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    // Maximised, the main window's title names the document; a title here would make the
    // area add "- [NAME]" to it a second time.
    setWindowTitle(isMaximized() ? QString() : title + QStringLiteral("[*]"));
    setWindowModified(doc_->IsModified());
}

void DocumentWindow::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        UpdateTitle();
}

void DocumentWindow::OnLockChanged(bool locked) {
    if (locked) {
        // A card copied from this document goes with its cards.
        CardClipboardOf(*view_).Forget();
        lockPanel_->ShowFile(doc_->Title(), doc_->PathName(), doc_->Model().HoldsSealedChanges());
        pages_->setCurrentWidget(lockPanel_);
        setFocusProxy(lockPanel_->PasswordField());
        lockPanel_->Reset();
        view_->AnnounceItemCount();
    } else {
        lockPanel_->Reset();
        // The list shows again what it showed when the document locked. Search results
        // are not kept: the list then shows the remembered category.
        const QString shown = view_->ShownCategory();
        if (shown.isEmpty() ||
            shown == QString::fromUtf8(kSearchResults.data(),
                                       static_cast<qsizetype>(kSearchResults.size())))
            doc_->UpdateAllViews();
        else
            doc_->UpdateAllViews(shown);
        pages_->setCurrentWidget(view_);
        setFocusProxy(view_);
        view_->setFocus();
    }
}

void DocumentWindow::ShowEncryptionIcon(int state) {
    const int shown = state == 1 ? 1 : 0;
    if (shown == shownState_)
        return;
    shownState_ = shown;
    setWindowIcon(
        QIcon(QString::fromUtf8(shown == 1 ? kEncryptedDocumentIconPath : kPlainDocumentIconPath)));
    UpdateTitle();
}

void DocumentWindow::CloseWithoutAsking() {
    closing_ = true;
    close();
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    if (!closing_ && !doc_->SaveModified()) {
        event->ignore();
        return;
    }
    closing_ = true;
    doc_->OnCloseDocument();
    emit DocumentClosed(this);
    QMdiSubWindow::closeEvent(event);
}

}  // namespace tessaline

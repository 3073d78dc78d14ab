#include "gui/app/card_command_group.h"

#include <QDesktopServices>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QUrl>

#include "core/browser/address_to_open.h"
#include "core/cards/categories.h"
#include "core/cards/one_time_code.h"
#include "core/commands/command_ids.h"
#include "core/views/card_commands.h"
#include "gui/app/document_window.h"
#include "gui/app/main_window.h"
#include "gui/document/card_document.h"
#include "gui/text/text_codec.h"
#include "gui/views/card_edit_commands.h"
#include "gui/views/card_list_view.h"
#include "gui/views/one_time_code_commands.h"

namespace tessaline {

namespace {

// The context menu opens this far to the right of the click.
constexpr int kContextMenuOffset = 50;

}  // namespace

CardCommandGroup::CardCommandGroup(MainWindow& frame, IUserAnswers& ui, IProfile& profile,
                                   std::function<bool(const QString& address)> openAddress)
    : QObject(&frame),
      frame_(frame),
      ui_(ui),
      profile_(profile),
      openAddress_(std::move(openAddress)) {
    if (!openAddress_) {
        openAddress_ = [](const QString& address) {
            return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
        };
    }
    setObjectName(QStringLiteral("cardCommands"));
    CommandRouter& commands = frame_.Commands();
    commands.Bind(CommandId::NewCard, this, &CardCommandGroup::NewCard);
    commands.Bind(CommandId::ToolAddCard, this, &CardCommandGroup::NewCard);
    commands.Bind(CommandId::EditCard, this, &CardCommandGroup::EditCard);
    commands.Bind(CommandId::ToolUpdateCard, this, &CardCommandGroup::EditCard);
    commands.Bind(CommandId::DeleteCard, this, &CardCommandGroup::DeleteCard);
    commands.Bind(CommandId::ToolDeleteCard, this, &CardCommandGroup::DeleteCard);
    for (const ChangeCategoryItem& item : kChangeCategoryMenu)
        commands.Bind(item.command, this, &CardCommandGroup::ChangeCategory);
    for (CommandId command :
         {CommandId::CopyPassword, CommandId::ToolCopyPassword, CommandId::CopyName,
          CommandId::CopyUserId, CommandId::CopyPasswordItem, CommandId::CopyNote,
          CommandId::CopyAddress})
        commands.Bind(command, this, &CardCommandGroup::CopyField);
    commands.Bind(CommandId::CopyCard, this, &CardCommandGroup::CopyCard);
    commands.Bind(CommandId::PasteCard, this, &CardCommandGroup::PasteCard);
    commands.Bind(CommandId::UsePasswordToOpen, this, &CardCommandGroup::UsePasswordToOpen);
    commands.Bind(CommandId::CopyOneTimeCode, this, &CardCommandGroup::CopyOneTimeCode);
    commands.Bind(CommandId::OpenAddress, this, &CardCommandGroup::OpenAddress);
    // The card Copy Card holds is the group's, and Paste Card's rule reads it.
    commands.AddFacts([this](CommandContext& c) { c.pasteAvailable = pasteAvailable_; });
    commands.AddFacts([this](CommandContext& c) {
        const CardListView* view = frame_.ActiveView();
        const Card* card = view ? view->SelectedCard() : nullptr;
        c.selectedCardHasOneTimeCode = card != nullptr && HasOtpText(card->OtpUri());
    });
    connect(&frame_, &MainWindow::CardListContextMenu, this, &CardCommandGroup::ShowContextMenu);
}

void CardCommandGroup::ShowContextMenu(CardListView* view, const QPoint& globalPos) {
    if (view == nullptr)
        return;
    // The menu's commands act on the active list: the list clicked becomes it.
    for (DocumentWindow* child : frame_.Children()) {
        if (child->View() == view && child != frame_.ActiveChild())
            frame_.MdiArea()->setActiveSubWindow(child);
    }
    QMenu* menu = BuildCardContextMenu(
        *view, ui_, [this](CommandId command) { return frame_.CanRun(command); },
        [this](CommandId command) { frame_.OnCommand(command); });
    if (menu == nullptr)
        return;
    lastMenu_ = menu;
    menu->popup(globalPos + QPoint(kContextMenuOffset, 0));
}

void CardCommandGroup::NewCard() {
    CardDocument* doc = frame_.ActiveDocument();
    CardListView* view = frame_.ActiveView();
    if (doc && view)
        OnNewCard(*doc, *view, ui_, profile_);
}

void CardCommandGroup::EditCard() {
    CardDocument* doc = frame_.ActiveDocument();
    CardListView* view = frame_.ActiveView();
    if (doc && view)
        OnEditCard(*doc, *view, ui_, profile_);
}

void CardCommandGroup::DeleteCard() {
    CardDocument* doc = frame_.ActiveDocument();
    CardListView* view = frame_.ActiveView();
    if (!doc || !view)
        return;
    // A card in the recycle bin can only go for good, after its own question.
    if (view->ShownCategory() == QString::fromLatin1(kRecycleBin.data(), kRecycleBin.size())) {
        frame_.OnCommand(CommandId::DeletePermanently);
        return;
    }
    OnDeleteCard(*doc, *view, ui_);
}

void CardCommandGroup::ChangeCategory(CommandId command) {
    CardDocument* doc = frame_.ActiveDocument();
    CardListView* view = frame_.ActiveView();
    if (doc && view)
        OnChangeCategory(*doc, *view, ui_, command);
}

void CardCommandGroup::CopyField(CommandId command) {
    CardListView* view = frame_.ActiveView();
    if (view == nullptr)
        return;
    CardField field = CardField::Password;
    if (command == CommandId::CopyName)
        field = CardField::Name;
    else if (command == CommandId::CopyUserId)
        field = CardField::UserId;
    else if (command == CommandId::CopyNote)
        field = CardField::Note;
    else if (command == CommandId::CopyAddress)
        field = CardField::Address;
    OnCopyField(*view, profile_, field, [this](const QString& text, int timeoutMs) {
        frame_.statusBar()->showMessage(text, timeoutMs);
    });
}

void CardCommandGroup::CopyOneTimeCode() {
    if (CardListView* view = frame_.ActiveView())
        OnCopyOneTimeCode(*view, profile_, ui_, [this](const QString& text, int timeoutMs) {
            frame_.statusBar()->showMessage(text, timeoutMs);
        });
}

void CardCommandGroup::CopyCard() {
    if (CardListView* view = frame_.ActiveView())
        OnCopyCard(*view, profile_, pasteAvailable_);
}

void CardCommandGroup::PasteCard() {
    CardDocument* doc = frame_.ActiveDocument();
    CardListView* view = frame_.ActiveView();
    if (doc && view)
        OnPasteCard(*doc, *view, ui_, pasteAvailable_);
}

void CardCommandGroup::UsePasswordToOpen() {
    CardListView* view = frame_.ActiveView();
    if (view == nullptr)
        return;
    OnUsePasswordToOpen(*view, ui_, [this](const QString& path) { frame_.OpenDocumentFile(path); });
}

void CardCommandGroup::OpenAddress() {
    CardListView* view = frame_.ActiveView();
    const Card* card = view ? view->SelectedCard() : nullptr;
    if (card == nullptr)
        return;
    constexpr int kStatusMs = 5000;
    if (card->Address().empty()) {
        frame_.statusBar()->showMessage(QString::fromUtf8(kNoAddressToOpen), kStatusMs);
        return;
    }
    const std::optional<std::string> address =
        AddressToOpen(DisplayText(card->Address()).toStdString());
    if (!address) {
        frame_.statusBar()->showMessage(QString::fromUtf8(kAddressNotOpened), kStatusMs);
        return;
    }
    openAddress_(QString::fromStdString(*address));
}

}  // namespace tessaline

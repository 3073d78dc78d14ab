#include "gui/app/tool_command_group.h"

#include <QDateTime>
#include <QPointer>
#include <QStatusBar>

#include "core/cards/categories.h"
#include "core/commands/command_ids.h"
#include "gui/app/about_dialog.h"
#include "gui/app/lock_command_group.h"
#include "gui/app/main_window.h"
#include "gui/document/card_document.h"
#include "gui/health/password_health_dialog.h"
#include "gui/prefs/preferences_dialog.h"
#include "gui/views/card_edit_commands.h"
#include "gui/views/card_list_view.h"
#include "gui/views/category_bar.h"
#include "gui/views/generate_password_command.h"

namespace tessaline {

ToolCommandGroup::ToolCommandGroup(MainWindow& frame, IUserAnswers& ui, IProfile& profile)
    : QObject(&frame), frame_(frame), ui_(ui), profile_(profile) {
    setObjectName(QStringLiteral("toolCommands"));
    CommandRouter& commands = frame_.Commands();
    commands.Bind(CommandId::Preferences, this, &ToolCommandGroup::Preferences);
    commands.Bind(CommandId::GeneratePassword, this, &ToolCommandGroup::GeneratePassword);
    commands.Bind(CommandId::PasswordHealth, this, &ToolCommandGroup::PasswordHealth);
    commands.Bind(CommandId::AppAbout, this, &ToolCommandGroup::About);
}

void ToolCommandGroup::Preferences() {
    RunPreferencesCommand(profile_, ui_, &frame_, [this] { RefreshAfterPreferences(); });
}

void ToolCommandGroup::RefreshAfterPreferences() {
    if (LockCommandGroup* lock = LockCommandGroup::Of(frame_))
        lock->ReloadMinutes();
    // The print switches are read afresh by every print, so only the lists need telling.
    CardDocument* doc = frame_.ActiveDocument();
    if (doc != nullptr && frame_.ActiveView() != nullptr)
        doc->UpdateAllViews(frame_.Categories()->CurrentCategoryText());
}

void ToolCommandGroup::GeneratePassword() {
    OnGeneratePassword(&frame_, ui_, profile_, frame_.ActiveView(),
                       [this](const QString& text, int timeoutMs) {
                           frame_.statusBar()->showMessage(text, timeoutMs);
                       });
}

void ToolCommandGroup::PasswordHealth() {
    const QPointer<CardDocument> doc = frame_.ActiveDocument();
    if (doc == nullptr || frame_.ActiveView() == nullptr)
        return;
    const auto cards = [doc]() -> const CardCollection* {
        return doc && !doc->IsLocked() ? &doc->Cards() : nullptr;
    };
    const std::int64_t nowMs = QDateTime::currentMSecsSinceEpoch();
    PasswordHealthDialog dialog(cards, nowMs, &frame_);
    // A row opens its card: its category is shown, the card selected and edited.
    dialog.openCard = [this, doc](const Card* card) {
        CardListView* view = frame_.ActiveView();
        if (!doc || doc->IsLocked() || view == nullptr || &view->Document() != doc)
            return;
        const QString category = QString::fromStdString(CategoryDisplayName(card->Category()));
        if (frame_.Categories()->SelectCategoryStartingWith(category))
            frame_.Categories()->OnCategorySelected(category);
        view->SelectCard(card);
        if (view->SelectedCard() == card)
            OnEditCard(*doc, *view, ui_, profile_);
    };
    dialog.exec();
}

void ToolCommandGroup::About() {
    AboutDialog dialog(&frame_);
    dialog.exec();
}

}  // namespace tessaline

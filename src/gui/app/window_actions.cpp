#include "gui/app/window_actions.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "core/commands/command_ids.h"
#include "core/commands/command_table.h"
#include "core/commands/menu_layout.h"
#include "gui/app/window_icons.h"

namespace tessaline {

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The marker the Window menu's list of child windows starts after.
constexpr const char* kWindowListMarker = "windowListStart";

void AddEntries(QMenu& menu, std::span<const MenuEntry> entries, const WindowActions& actions,
                const std::function<void()>& beforeShow) {
    for (const MenuEntry& e : entries) {
        switch (e.kind) {
            case MenuEntryKind::Command:
                if (QAction* a = actions.Action(e.command))
                    menu.addAction(a);
                break;
            case MenuEntryKind::Separator:
                menu.addSeparator();
                break;
            case MenuEntryKind::SubMenu: {
                QMenu* sub = menu.addMenu(Q(e.text));
                QObject::connect(sub, &QMenu::aboutToShow, sub, beforeShow);
                AddEntries(*sub, e.children, actions, beforeShow);
                break;
            }
            case MenuEntryKind::RecentFiles:
                menu.addAction(actions.EmptyRecentFileAction());
                for (int i = 0; i < kRecentFileCount; ++i)
                    menu.addAction(actions.Action(RecentFileCommand(i)));
                break;
            case MenuEntryKind::WindowList:
                menu.addSeparator()->setObjectName(kWindowListMarker);
                break;
        }
    }
}

}  // namespace

WindowActions::WindowActions(QObject* parent) : QObject(parent) {
    for (const CommandInfo& info : AllCommands()) {
        // The context menu makes its own items.
        if (info.place != CommandPlace::Window)
            continue;
        QAction* a =
            Make(info.id, QString::fromStdString(MenuText(info)), Q(info.prompt), Q(info.toolTip));
        if (!info.icon.empty())
            a->setIcon(QIcon(QString::fromStdString(ToolbarIconPath(info.icon))));
    }
    // The recent-file entries show once the list has files.
    for (int i = 0; i < kRecentFileCount; ++i)
        Action(RecentFileCommand(i))->setVisible(false);
    emptyRecent_ = new QAction(Q(kEmptyRecentFileText), this);
    emptyRecent_->setEnabled(false);
    // The toolbar and status bar entries show whether their bar is shown.
    Action(CommandId::ViewToolbar)->setCheckable(true);
    Action(CommandId::ViewStatusBar)->setCheckable(true);
}

QAction* WindowActions::Make(CommandId command, const QString& text, const QString& prompt,
                             const QString& toolTip) {
    auto* a = new QAction(text, this);
    a->setData(ToInt(command));
    a->setStatusTip(prompt);
    // Actions are shown with the texts given here; the keys are the window's own.
    a->setIconVisibleInMenu(false);
    if (!toolTip.isEmpty())
        a->setToolTip(toolTip);
    a->setObjectName(QStringLiteral("cmd%1").arg(ToInt(command)));
    connect(a, &QAction::triggered, this, [this, command] { emit CommandTriggered(command); });
    actions_[command] = a;
    return a;
}

QAction* WindowActions::Action(CommandId command) const {
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

std::vector<QAction*> WindowActions::All() const {
    std::vector<QAction*> out;
    out.reserve(actions_.size());
    for (const auto& [id, a] : actions_)
        out.push_back(a);
    return out;
}

CommandId WindowActions::CommandOf(const QAction* action) {
    if (!action)
        return CommandId::None;
    bool ok = false;
    const int id = action->data().toInt(&ok);
    return ok ? static_cast<CommandId>(id) : CommandId::None;
}

void WindowActions::BuildMenuBar(QMenuBar& bar, bool haveDocument,
                                 const std::function<void()>& beforeShow,
                                 const std::function<void(QMenu&)>& fillWindowList) const {
    bar.clear();
    for (const MenuDefinition& definition : MenuBarLayout(haveDocument)) {
        QMenu* menu = bar.addMenu(Q(definition.title));
        AddEntries(*menu, definition.entries, *this, beforeShow);
        const bool hasWindowList = menu->findChild<QAction*>(kWindowListMarker) != nullptr;
        QObject::connect(menu, &QMenu::aboutToShow, menu,
                         [menu, beforeShow, fillWindowList, hasWindowList] {
                             if (hasWindowList && fillWindowList) {
                                 // Everything after the marker is the list of the previous opening.
                                 QList<QAction*> all = menu->actions();
                                 bool after = false;
                                 for (QAction* a : all) {
                                     if (after) {
                                         menu->removeAction(a);
                                         if (a->parent() == menu)
                                             a->deleteLater();
                                     }
                                     if (a->objectName() == QLatin1String(kWindowListMarker))
                                         after = true;
                                 }
                                 fillWindowList(*menu);
                             }
                             if (beforeShow)
                                 beforeShow();
                         });
    }
}

void WindowActions::BuildToolBar(QToolBar& bar) const {
    bar.clear();
    for (CommandId id : ToolbarLayout()) {
        if (id == CommandId::None) {
            bar.addSeparator();
        } else if (QAction* a = Action(id)) {
            bar.addAction(a);
        }
    }
}

}  // namespace tessaline

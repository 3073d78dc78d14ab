#include "gui/app/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <utility>

#include "core/app/window_memory.h"
#include "core/cards/card.h"
#include "core/commands/command_table.h"
#include "core/commands/undo_menu_text.h"
#include "core/platform/profile.h"
#include "core/platform/user_answers.h"
#include "core/prefs/settings.h"
#include "gui/app/accelerator_filter.h"
#include "gui/app/document_window.h"
#include "gui/app/text_field_commands.h"
#include "gui/app/welcome_panel.h"
#include "gui/app/window_actions.h"
#include "gui/app/window_icons.h"
#include "gui/document/card_document.h"
#include "gui/text/text_codec.h"
#include "gui/views/card_list_view.h"
#include "gui/views/category_bar.h"
#include "gui/views/print_cards.h"

namespace tessaline {

namespace {

constexpr int kMillisecondsPerMinute = 60'000;
constexpr int kItemCountPaneWidth = 60;

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

MainWindow::MainWindow(IUserAnswers& ui, IProfile& profile, QWidget* parent)
    : QMainWindow(parent),
      ui_(ui),
      profile_(profile),
      actions_(new WindowActions(this)),
      mdi_(new QMdiArea(this)),
      central_(new QStackedWidget(this)),
      welcome_(new WelcomePanel(central_)),
      autoSaveTimer_(new QTimer(this)),
      commandStateTimer_(new QTimer(this)),
      commands_([this] {
          welcome_->SetImportAvailable(commands_.IsBound(CommandId::FileImportCsv));
          ScheduleCommandStateUpdate();
      }) {
    InitFrameResources();
    setObjectName(QStringLiteral("mainFrame"));
    UpdateFrameTitle();
    setWindowIcon(QIcon(QString::fromUtf8(kAppIconPath)));
    resize(kInitialWidth, kInitialHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect box(QPoint(), QSize(kInitialWidth, kInitialHeight));
        box.moveCenter(screen->availableGeometry().center());
        move(box.topLeft());
    }
    RestoreWindowGeometry();

    mdi_->setObjectName(QStringLiteral("mdiArea"));
    central_->setObjectName(QStringLiteral("centralPages"));
    central_->addWidget(welcome_);
    central_->addWidget(mdi_);
    setCentralWidget(central_);
    connect(welcome_, &WelcomePanel::CommandChosen, this, &MainWindow::OnCommand);
    connect(welcome_, &WelcomePanel::ImportChosen, this, &MainWindow::ImportFromWelcome);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &MainWindow::OnChildActivated);

    connect(actions_, &WindowActions::CommandTriggered, this, &MainWindow::OnCommand);
    accelerators_ = new AcceleratorFilter(
        *this, [this](CommandId command) { OnCommand(command); }, this);

    CreateBars();
    BindOwnCommands();
    recent_.Load(profile_);
    UpdateRecentFileActions();
    RebuildMenuBar();
    UpdateCentralPage();
    ApplyLastSelectedCategory();

    autoSaveTimer_->setObjectName(QStringLiteral("autoSaveTimer"));
    connect(autoSaveTimer_, &QTimer::timeout, this, &MainWindow::OnAutoSaveTick);
    if (prefs::AutomaticSaveOn.IsOn(profile_))
        StartAutoSaveTimer(1);

    commandStateTimer_->setSingleShot(true);
    commandStateTimer_->setInterval(0);
    connect(commandStateTimer_, &QTimer::timeout, this, &MainWindow::UpdateCommandState);
    connect(qApp, &QApplication::focusChanged, this, &MainWindow::OnFocusChanged);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &MainWindow::ScheduleCommandStateUpdate);
    UpdateCommandState();
}

MainWindow::~MainWindow() {
    // The child windows hold the documents, which call back into the frame as they go.
    disconnect(mdi_, nullptr, this, nullptr);
    // Hiding the window as it goes moves the focus; the frame is no longer there to hear it.
    disconnect(qApp, &QApplication::focusChanged, this, &MainWindow::OnFocusChanged);
    categoryBar_->SetActiveView(nullptr);
    for (DocumentWindow* child : Children())
        delete child;
}

// ---------------------------------------------------------------------------------------
// Bars and menus

void MainWindow::CreateBars() {
    toolBar_ = new QToolBar(QStringLiteral("Toolbar"), this);
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setIconSize(QSize(20, 20));
    actions_->BuildToolBar(*toolBar_);
    addToolBar(Qt::TopToolBarArea, toolBar_);

    addToolBarBreak(Qt::TopToolBarArea);
    categoryBar_ = new CategoryBar(ui_, this);
    addToolBar(Qt::TopToolBarArea, categoryBar_);
    categoryBar_->SearchButton()->setIcon(QIcon(QString::fromUtf8(kSearchIconPath)));
    connect(categoryBar_, &CategoryBar::CategoryChanged, this,
            &MainWindow::ScheduleCommandStateUpdate);

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    auto* idle = new QLabel(Q(kIdlePrompt), bar);
    idle->setObjectName(QStringLiteral("idlePrompt"));
    bar->addWidget(idle, 1);
    itemCountPane_ = new QLabel(bar);
    itemCountPane_->setObjectName(QStringLiteral("itemCountPane"));
    itemCountPane_->setMinimumWidth(kItemCountPaneWidth);
    itemCountPane_->setFrameShape(QFrame::Panel);
    itemCountPane_->setFrameShadow(QFrame::Sunken);
    bar->addPermanentWidget(itemCountPane_);
    layoutPane_ = new QLabel(bar);
    layoutPane_->setObjectName(QStringLiteral("layoutPane"));
    layoutPane_->setFrameShape(QFrame::Panel);
    layoutPane_->setFrameShadow(QFrame::Sunken);
    bar->addPermanentWidget(layoutPane_);
}

void MainWindow::ApplyLastSelectedCategory() {
    const std::string last = prefs::LastSelectedCategory.Get(profile_);
    QComboBox* selector = categoryBar_->Selector();
    if (last.empty()) {
        selector->setCurrentIndex(0);
    } else if (!categoryBar_->SelectCategoryStartingWith(QString::fromStdString(last))) {
        // A remembered name the selector does not have leaves it without a selection.
        selector->setCurrentIndex(-1);
    }
}

void MainWindow::RebuildMenuBar() {
    const int haveDocument = Children().isEmpty() ? 0 : 1;
    if (haveDocument == menuHasDocument_)
        return;
    menuHasDocument_ = haveDocument;
    actions_->BuildMenuBar(
        *menuBar(), haveDocument == 1, [this] { UpdateCommandState(); },
        [this](QMenu& menu) { FillWindowList(menu); });
}

void MainWindow::FillWindowList(QMenu& menu) {
    const QList<DocumentWindow*> children = Children();
    const DocumentWindow* active = ActiveChild();
    for (int i = 0; i < children.size(); ++i) {
        DocumentWindow* child = children[i];
        QString title = child->Document().Title();
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title), &menu);
        a->setCheckable(true);
        a->setChecked(child == active);
        a->setStatusTip(QStringLiteral("Activate this window"));
        QPointer<DocumentWindow> target(child);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target)
                mdi_->setActiveSubWindow(target);
        });
        menu.addAction(a);
    }
}

void MainWindow::UpdateRecentFileActions() {
    const auto& entries = recent_.Entries();
    for (int i = 0; i < kRecentFileCount; ++i) {
        QAction* a = actions_->Action(RecentFileCommand(i));
        const bool shown = static_cast<std::size_t>(i) < entries.size();
        a->setVisible(shown);
        if (shown) {
            a->setText(QString::fromStdString(RecentFileMenuText(
                static_cast<std::size_t>(i), entries[static_cast<std::size_t>(i)])));
        }
    }
    actions_->EmptyRecentFileAction()->setVisible(entries.empty());
    welcome_->ShowRecentFiles(entries);
}

void MainWindow::ShowItemCount(int count) {
    itemCountPane_->setText(QStringLiteral("Items: %1").arg(count));
}

QString MainWindow::ItemCountText() const {
    return itemCountPane_->text();
}

void MainWindow::ShowEncryptionIcon(int state) {
    if (DocumentWindow* child = ActiveChild())
        child->ShowEncryptionIcon(state);
}

void MainWindow::ShowLayout() {
    const CardDocument* doc = ActiveDocument();
    layoutPane_->setText(doc ? doc->LayoutText() : QString());
}

QString MainWindow::LayoutText() const {
    return layoutPane_->text();
}

void MainWindow::ShowStatusMessage(const QString& text) {
    statusBar()->showMessage(text);
}

QString MainWindow::StatusMessage() const {
    return statusBar()->currentMessage();
}

void MainWindow::UpdateFrameTitle() {
    const CardDocument* doc = ActiveDocument();
    const QString title =
        QString::fromStdString(FrameTitle(doc ? doc->ShownTitle().toStdString() : std::string()));
    settingTitle_ = true;
    setWindowTitle(title);
    setWindowModified(doc && doc->IsModified());
    settingTitle_ = false;
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A maximised child window writes "Tessaline - [NAME]" into the frame's title as it
    // comes and goes; the frame puts its own back once that is done.
    if (event->type() == QEvent::WindowTitleChange && !settingTitle_)
        QTimer::singleShot(0, this, [this] {
            const CardDocument* doc = ActiveDocument();
            const QString wanted = QString::fromStdString(
                FrameTitle(doc ? doc->ShownTitle().toStdString() : std::string()));
            if (windowTitle() != wanted)
                UpdateFrameTitle();
        });
}

void MainWindow::RestoreWindowGeometry() {
    const std::string stored = prefs::WindowGeometry.Get(profile_);
    if (stored.empty())
        return;
    const QByteArray geometry = QByteArray::fromBase64(QByteArray::fromStdString(stored));
    // A size or place that no screen shows any more falls back to the centred window.
    const QRect before = geometry.isEmpty() ? QRect() : this->geometry();
    if (!restoreGeometry(geometry) && before.isValid())
        setGeometry(before);
}

void MainWindow::SaveWindowGeometry() {
    prefs::WindowGeometry.Set(profile_, saveGeometry().toBase64().toStdString());
}

void MainWindow::UpdateCentralPage() {
    const bool none = Children().isEmpty();
    central_->setCurrentWidget(none ? static_cast<QWidget*>(welcome_) : mdi_);
    welcome_->SetImportAvailable(commands_.IsBound(CommandId::FileImportCsv));
}

// ---------------------------------------------------------------------------------------
// Command state

QAction* MainWindow::Action(CommandId command) const {
    return actions_->Action(command);
}

QWidget* MainWindow::FocusedTextField() const {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == this)
        return TextFieldOf(focus);
    // A menu or another window has the keys for now: the field that had them counts.
    return lastTextField_;
}

void MainWindow::OnFocusChanged(QWidget*, QWidget* now) {
    if (now && now->window() == this) {
        lastTextField_ = TextFieldOf(now);
        lastFocus_ = now;
    }
    ScheduleCommandStateUpdate();
}

CommandContext MainWindow::CurrentCommandContext() const {
    CommandContext c;
    if (const CardDocument* doc = ActiveDocument()) {
        c.hasDocument = true;
        c.documentHasCards = doc->HasCards();
        c.documentLocked = doc->IsLocked();
    }
    if (const CardListView* view = ActiveView()) {
        c.hasView = true;
        c.hasSelectedCard = view->SelectedCard() != nullptr;
        c.selectorText = StoredText(view->ShownCategory());
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || focus->window() != this)
            focus = lastFocus_;
        c.cardListFocused =
            focus != nullptr && focus == static_cast<QWidget*>(ActiveView()->List());
    }
    c.recentFileCount = static_cast<int>(recent_.Size());
    c.textField = TextFieldStateOf(FocusedTextField());
    commands_.AddFactsTo(c);
    return c;
}

void MainWindow::ScheduleCommandStateUpdate() {
    commandStateTimer_->start();
}

void MainWindow::UpdateCommandState() {
    const CommandContext context = CurrentCommandContext();
    for (QAction* a : actions_->All())
        a->setEnabled(commands_.IsEnabled(WindowActions::CommandOf(a), context));
    // Undo and Redo name what they would undo or redo.
    for (CommandId id : {CommandId::EditUndo, CommandId::EditRedo})
        Action(id)->setText(QString::fromStdString(UndoRedoMenuText(id, context)));
    // The bar lists and searches cards: a locked document has none to offer.
    categoryBar_->setEnabled(!context.documentLocked);
    Action(CommandId::ViewToolbar)->setChecked(!toolBar_->isHidden());
    Action(CommandId::ViewStatusBar)->setChecked(!statusBar()->isHidden());
}

// ---------------------------------------------------------------------------------------
// Commands

bool MainWindow::CanRun(CommandId command) const {
    return commands_.IsEnabled(command, CurrentCommandContext());
}

void MainWindow::OnCommand(CommandId command) {
    emit CommandChosen(command);
    if (!commands_.IsBound(command)) {
        emit CommandNotHandled(command);
        return;
    }
    // A greyed command does nothing, however it was reached.
    UpdateCommandState();
    if (!CanRun(command))
        return;
    commands_.Run(command);
    ScheduleCommandStateUpdate();
}

// ---------------------------------------------------------------------------------------
// Documents

QList<DocumentWindow*> MainWindow::Children() const {
    QList<DocumentWindow*> out;
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* child = qobject_cast<DocumentWindow*>(w))
            out.append(child);
    }
    return out;
}

DocumentWindow* MainWindow::ActiveChild() const {
    // The current child stays current while a dialog has the keys.
    return qobject_cast<DocumentWindow*>(mdi_->currentSubWindow());
}

CardListView* MainWindow::ActiveView() const {
    DocumentWindow* child = ActiveChild();
    return child ? child->View() : nullptr;
}

CardDocument* MainWindow::ActiveDocument() const {
    DocumentWindow* child = ActiveChild();
    return child ? &child->Document() : nullptr;
}

std::unique_ptr<CardDocument> MainWindow::MakeDocument() {
    return std::make_unique<CardDocument>(ui_, profile_, this);
}

DocumentWindow* MainWindow::FindChildFor(const QString& path) const {
    const QFileInfo wanted(path);
    for (DocumentWindow* child : Children()) {
        const QString own = child->Document().PathName();
        if (own.isEmpty())
            continue;
        const QFileInfo info(own);
        const bool same = info.exists() && wanted.exists()
                              ? info.canonicalFilePath() == wanted.canonicalFilePath()
                              : info.absoluteFilePath() == wanted.absoluteFilePath();
        if (same)
            return child;
    }
    return nullptr;
}

DocumentWindow* MainWindow::AddChild(std::unique_ptr<CardDocument> doc) {
    auto* child = new DocumentWindow(std::move(doc), profile_);
    mdi_->addSubWindow(child);
    CardDocument* d = &child->Document();
    CardListView* view = child->View();
    QPointer<DocumentWindow> guard(child);
    connect(d, &CardDocument::EncryptionChanged, child, [guard](int state) {
        if (guard)
            guard->ShowEncryptionIcon(state);
    });
    connect(d, &CardDocument::LayoutChanged, this, &MainWindow::ShowLayout);
    connect(d, &CardDocument::ModifiedChanged, this, &MainWindow::ScheduleCommandStateUpdate);
    connect(d, &CardDocument::ModifiedChanged, this, [this, d] {
        if (d == ActiveDocument())
            UpdateFrameTitle();
    });
    connect(d, &CardDocument::TitleChanged, this, [this, d] {
        if (d == ActiveDocument())
            UpdateFrameTitle();
    });
    connect(d, &CardDocument::LockChanged, this, &MainWindow::ScheduleCommandStateUpdate);
    // What was typed into the search box may be a secret: a lock wipes it.
    connect(d, &CardDocument::LockChanged, this, [this, view](bool locked) {
        if (locked)
            categoryBar_->ForgetSearches(view);
    });
    connect(d, &CardDocument::ViewsNeedUpdate, this, &MainWindow::ScheduleCommandStateUpdate);
    connect(d, &CardDocument::ViewsNeedUpdateTo, this, &MainWindow::ScheduleCommandStateUpdate);
    connect(view, &CardListView::ItemCountChanged, this, [this, view](int count) {
        if (view == ActiveView())
            ShowItemCount(count);
    });
    connect(view, &CardListView::SelectionChanged, this, &MainWindow::ScheduleCommandStateUpdate);
    // A double click edits the clicked card.
    connect(view, &CardListView::CardActivated, this, [this, view](Card* card) {
        if (card != nullptr)
            view->SelectCard(card);
        OnCommand(CommandId::EditCard);
    });
    // Enter and Delete in the list: the same as Ctrl+E and Ctrl+D, refusals included.
    connect(view, &CardListView::EditRequested, this, [this] { OnCommand(CommandId::EditCard); });
    connect(view, &CardListView::DeleteRequested, this,
            [this] { OnCommand(CommandId::DeleteCard); });
    connect(view, &CardListView::ContextMenuRequested, this,
            [this, view](const QPoint& globalPos) { emit CardListContextMenu(view, globalPos); });
    connect(child, &DocumentWindow::DocumentClosed, this, &MainWindow::OnChildClosed);
    RebuildMenuBar();
    UpdateCentralPage();
    child->showMaximized();
    mdi_->setActiveSubWindow(child);
    // The area does not report a child activated while the window itself is inactive.
    OnChildActivated(child);
    return child;
}

DocumentWindow* MainWindow::OpenDocumentFile(const QString& path) {
    if (DocumentWindow* open = FindChildFor(path)) {
        mdi_->setActiveSubWindow(open);
        return open;
    }
    // A card can hold another data file's password: with one selected, the password
    // prompt starts with it.
    QString prefill;
    if (const CardListView* view = ActiveView()) {
        if (const Card* card = view->SelectedCard())
            prefill = DisplayText(card->Password());
    }
    std::unique_ptr<CardDocument> doc = MakeDocument();
    if (!doc->OnOpenDocument(path, prefill))
        return nullptr;
    return AddChild(std::move(doc));
}

void MainWindow::OpenDocumentFile(const std::string& path) {
    OpenDocumentFile(QString::fromStdString(path));
}

void MainWindow::OpenNamedFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        OpenDocumentFile(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void MainWindow::ReceiveHandedOverFiles(const QStringList& paths) {
    pendingHandOffs_ << paths;
    // An empty list still asks for the window: a marker keeps the request.
    if (paths.isEmpty())
        pendingHandOffs_ << QString();
    OpenPendingHandOffs();
}

void MainWindow::OpenPendingHandOffs() {
    if (pendingHandOffs_.isEmpty())
        return;
    // A dialog of ours is open (a card being edited, a password asked for): the files wait
    // until it is closed, so that nothing changes under it.
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget()) {
        QTimer::singleShot(250, this, &MainWindow::OpenPendingHandOffs);
        return;
    }
    std::vector<std::string> paths;
    for (const QString& p : std::exchange(pendingHandOffs_, {}))
        if (!p.isEmpty())
            paths.push_back(p.toStdString());
    OpenNamedFiles(paths);
}

void MainWindow::ImportFromWelcome() {
    if (!commands_.IsBound(CommandId::FileImportCsv))
        return;
    QPointer<DocumentWindow> made;
    if (ActiveDocument() == nullptr || ActiveDocument()->IsLocked())
        made = NewDocument();
    OnCommand(CommandId::FileImportCsv);
    // Nothing imported into the document made for it: it goes again.
    if (made && !made->Document().IsModified() && !made->Document().HasCards())
        made->CloseWithoutAsking();
}

DocumentWindow* MainWindow::NewDocument() {
    std::unique_ptr<CardDocument> doc = MakeDocument();
    doc->OnNewDocument();
    return AddChild(std::move(doc));
}

void MainWindow::OnChildActivated(QMdiSubWindow* window) {
    auto* child = qobject_cast<DocumentWindow*>(window);
    // The area reports no child while another window has the keys; the current child
    // stays the one the bars follow.
    if (!child)
        child = ActiveChild();
    if (child == lastActive_ && child) {
        ScheduleCommandStateUpdate();
        return;
    }
    lastActive_ = child;
    UpdateFrameTitle();
    categoryBar_->SetActiveView(child ? child->View() : nullptr);
    if (child) {
        ShowEncryptionIcon(child->Document().EncryptionState());
        child->View()->AnnounceItemCount();
    } else {
        itemCountPane_->clear();
    }
    ShowLayout();
    ScheduleCommandStateUpdate();
}

void MainWindow::OnChildClosed(DocumentWindow* child) {
    // The child is still in the area until it is deleted: look past it.
    QTimer::singleShot(0, this, [this] {
        lastActive_ = nullptr;
        OnChildActivated(mdi_->currentSubWindow());
        RebuildMenuBar();
        UpdateCentralPage();
        UpdateFrameTitle();
    });
    // What was typed into the search box may be a secret: it goes with the document.
    categoryBar_->ForgetSearches(child->View());
    // The bar lets go of the list before the list goes.
    if (categoryBar_->ActiveView() == child->View())
        categoryBar_->SetActiveView(nullptr);
    if (lastActive_ == child)
        lastActive_ = nullptr;
}

void MainWindow::OpenMostRecentFile() {
    if (recent_.Size() == 0)
        return;
    const QString path = QString::fromStdString(recent_.Entries().front());
    if (QFileInfo::exists(path))
        OpenDocumentFile(path);
}

void MainWindow::OpenRecentFile(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= recent_.Size())
        return;
    const std::string path = recent_.Entries()[static_cast<std::size_t>(index)];
    if (OpenDocumentFile(QString::fromStdString(path)))
        return;
    // A file that is gone leaves the list; one that only failed to open (a mistyped
    // password) stays for the next try.
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        recent_.Remove(static_cast<std::size_t>(index));
        recent_.Save(profile_);
        UpdateRecentFileActions();
    }
}

void MainWindow::AddToRecentFiles(const std::string& path) {
    recent_.Add(QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString());
    recent_.Save(profile_);
    UpdateRecentFileActions();
}

bool MainWindow::SaveAllModified() {
    for (DocumentWindow* child : Children()) {
        if (!child->Document().SaveModified()) {
            mdi_->setActiveSubWindow(child);
            return false;
        }
    }
    return true;
}

void MainWindow::CloseAllDocuments() {
    // The bar lets go of the list before the list goes.
    lastActive_ = nullptr;
    categoryBar_->SetActiveView(nullptr);
    for (DocumentWindow* child : Children()) {
        child->CloseWithoutAsking();
        // Gone at once, so that what comes next finds no document open.
        delete child;
    }
    itemCountPane_->clear();
    RebuildMenuBar();
    UpdateCentralPage();
    UpdateFrameTitle();
    ScheduleCommandStateUpdate();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!SaveAllModified()) {
        event->ignore();
        return;
    }
    SaveWindowGeometry();
    CloseAllDocuments();
    autoSaveTimer_->stop();
    event->accept();
}

// ---------------------------------------------------------------------------------------
// IDocumentHost

std::string MainWindow::CurrentCategoryText() const {
    return categoryBar_->CurrentCategoryText().toStdString();
}

void MainWindow::SelectCategoryStartingWith(const std::string& text) {
    categoryBar_->SelectCategoryStartingWith(QString::fromStdString(text));
}

void MainWindow::RemoveSearchResultsEntry() {
    categoryBar_->RemoveSearchResultsEntry();
}

void MainWindow::RestartAutoSaveTimer() {
    StartAutoSaveTimer(1);
}

void MainWindow::ShowStatusText(const std::string& text) {
    statusBar()->showMessage(QString::fromStdString(text));
}

void MainWindow::ShowEncryptionState() {
    if (const CardDocument* doc = ActiveDocument())
        ShowEncryptionIcon(doc->EncryptionState());
    ShowLayout();
}

// ---------------------------------------------------------------------------------------
// Automatic save

void MainWindow::StartAutoSaveTimer(int minutesPerTick) {
    const std::string text = prefs::AutomaticSaveMinutes.Get(profile_);
    autoSave_.SetMinutes(ParseAutoSaveMinutes(text));
    autoSaveTimer_->start(std::max(1, minutesPerTick) * kMillisecondsPerMinute);
}

bool MainWindow::AutoSaveTimerActive() const {
    return autoSaveTimer_->isActive();
}

int MainWindow::AutoSaveTimerInterval() const {
    return autoSaveTimer_->interval();
}

void MainWindow::OnAutoSaveTick() {
    // A save that asks the user something runs a dialog, and the timer goes on ticking
    // meanwhile: those ticks must not start a second save.
    if (autoSaving_)
        return;
    CardDocument* doc = ActiveDocument();
    if (!autoSave_.Tick(doc != nullptr, doc && doc->IsModified()))
        return;
    autoSaving_ = true;
    doc->AutoSave();
    autoSaving_ = false;
    ScheduleCommandStateUpdate();
}

// ---------------------------------------------------------------------------------------
// Handheld set-up

bool MainWindow::CreateHandheldDocument(const std::string& path, const std::string& password) {
    DocumentWindow* child = NewDocument();
    if (!child)
        return false;
    CardDocument& doc = child->Document();
    doc.Model().SetEncryptionPassword(password);
    if (!doc.Model().WriteNewEncryptedFile(path))
        return false;
    // The file is the document's own from now on, so Save writes it again.
    doc.Model().SetPathName(path);
    doc.SetTitle(QString::fromStdString(path));
    return true;
}

}  // namespace tessaline

// The card commands as a user reaches them in the main window: menu, toolbar, keys,
// double click and the card list's context menu, with the real card editor.

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "core/cards/card.h"
#include "core/commands/command_ids.h"
#include "core/views/card_commands.h"
#include "core/views/card_dialog_presets.h"
#include "gui/app/card_command_group.h"
#include "gui/app/document_window.h"
#include "gui/document/card_document.h"
#include "gui/views/card_editor_dialog.h"
#include "gui/views/card_list_view.h"
#include "gui/views/card_table_model.h"
#include "gui/views/category_bar.h"
#include "support/view_cards.h"
#include "support/wired_frame.h"

using namespace tessaline;
using tessaline::testing::ModalWatch;
using tessaline::testing::WhenModal;
using tessaline::testing::WiredFrame;
using tessaline::testing::WriteDataFile;

using tessaline::testing::CardNamed;

namespace {

QStringList RowNames(CardListView& view) {
    QStringList out;
    for (const Card* card : view.Model()->Rows())
        out << QString::fromStdString(card->Name());
    return out;
}

QAction* MenuItem(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

}  // namespace

class WiringCardCommandsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString cardsFile_;

private slots:
    void initTestCase() {
        cardsFile_ = dir_.filePath(QStringLiteral("cards.tsf"));
        QVERIFY(WriteDataFile(
            cardsFile_,
            {{.code = kWwwSites, .name = "alpha", .user = "al", .password = "a-pw"},
             {.code = kWwwSites, .name = "beta", .user = "be", .password = "b-pw", .note = "n"},
             {.code = kBankAccounts, .name = "bank one"},
             {.code = kBankAccounts, .name = "bank two"},
             {.code = kLoginAccounts, .name = "box", .password = "x"}}));
    }

    // New Card from the menu, the toolbar and Ctrl+N: each card lands in the list shown
    // and marks the document modified; where no category is shown nothing opens.
    void newCardFromMenuToolbarAndKeys() {
        WiredFrame w;
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.frame.get()));
        QVERIFY(w->NewDocument());
        w->Categories()->OnCategorySelected(QStringLiteral("Login Accounts"));
        CardDocument* doc = w->ActiveDocument();
        QVERIFY(!doc->IsModified());

        const std::vector<std::pair<QString, std::function<void()>>> ways = {
            {"menu", [&] { w->OnCommand(CommandId::NewCard); }},
            {"toolbar", [&] { w->Action(CommandId::ToolAddCard)->trigger(); }},
            {"Ctrl+N", [&] { QTest::keyClick(w.frame.get(), Qt::Key_N, Qt::ControlModifier); }},
        };
        int expected = 0;
        for (const auto& [way, run] : ways) {
            ModalWatch seen;
            seen = WhenModal<CardEditorDialog>([way](CardEditorDialog& d) {
                QCOMPARE(d.windowTitle(), QStringLiteral("New Card"));
                QCOMPARE(d.AddressEdit()->text(), QStringLiteral("telnet://"));
                d.NameEdit()->setText(QStringLiteral("router ") + way);
                d.PasswordEdit()->setText(QStringLiteral("pw"));
                QTest::mouseClick(d.OkButton(), Qt::LeftButton);
            });
            run();
            QVERIFY2(seen, qPrintable(way));
            ++expected;
            QCOMPARE(w->ActiveView()->ItemCount(), expected);
            QVERIFY(CardNamed(*w->ActiveView(), ("router " + way).toStdString()) != nullptr);
            QVERIFY(doc->IsModified());
            QCOMPARE(w->ItemCountText(), QStringLiteral("Items: %1").arg(expected));
        }

        // "Show All" and "Search Results" name no category: the editor asks for it, and
        // the card goes where the user said.
        for (const QString& shown :
             {QStringLiteral("Show All"), QStringLiteral("Search Results")}) {
            if (shown == QStringLiteral("Search Results"))
                w->Categories()->Search(QStringLiteral("router"));
            else
                w->Categories()->OnCategorySelected(shown);
            QCOMPARE(w->ActiveView()->ShownCategory(), shown);
            ModalWatch seen;
            seen = WhenModal<CardEditorDialog>([shown](CardEditorDialog& d) {
                QVERIFY(d.CategoryChoice()->isVisible());
                QVERIFY(!d.CategoryLabel()->isVisible());
                QCOMPARE(d.CategoryChoice()->currentText(), QStringLiteral("WWW Sites"));
                QCOMPARE(d.AddressEdit()->text(), QStringLiteral("http://"));
                // Choosing FTP Servers brings its labels and starting address.
                const int ftp = d.CategoryChoice()->findText(QStringLiteral("FTP Servers"));
                d.CategoryChoice()->setCurrentIndex(ftp);
                emit d.CategoryChoice()->activated(ftp);
                QCOMPARE(d.AddressEdit()->text(), QStringLiteral("ftp://"));
                QCOMPARE(d.Label(1)->text(),
                         QString::fromStdString(EditorFieldLabels("FTP Servers")[1]));
                d.NameEdit()->setText(QStringLiteral("files in ") + shown);
                QTest::mouseClick(d.OkButton(), Qt::LeftButton);
            });
            w->OnCommand(CommandId::NewCard);
            QVERIFY2(seen, qPrintable(shown));
        }
        QVERIFY(w.ui.Texts().empty());
        QCOMPARE(doc->Cards().List(kFtpServers).Count(), 2);
        QCOMPARE(doc->Cards().LiveCardCount(), 5);
    }

    // Delete works while "Show All" is shown too (its toolbar button as well), asking first
    // with the card's name; in a category it does the same.
    void deleteAsksNamingTheCardWhereverItIsShown() {
        WiredFrame w;
        QVERIFY(w.ShowAndOpen(cardsFile_));
        CardListView* view = w->ActiveView();
        w->Categories()->OnCategorySelected(QStringLiteral("Show All"));
        view->SelectCard(CardNamed(*view, "box"));
        QVERIFY(w.Enabled(CommandId::ToolDeleteCard));
        QVERIFY(w.Enabled(CommandId::DeleteCard));
        w.ui.messageAnswers = {MsgAnswer::Ok};
        w->OnCommand(CommandId::DeleteCard);
        QCOMPARE(w.ui.Texts().back(),
                 std::string("Are you sure you want to delete the card \"box\"?"));
        QCOMPARE(view->ItemCount(), 4);
        QCOMPARE(w->ActiveDocument()->Cards().List(kLoginAccounts).Count(), 0);
        QVERIFY(w->ActiveDocument()->IsModified());

        w->Categories()->OnCategorySelected(QStringLiteral("Bank Accounts"));
        view->SelectCard(CardNamed(*view, "bank one"));
        QVERIFY(w.Enabled(CommandId::ToolDeleteCard));
        // Cancel keeps the card; OK (Ctrl+D) deletes it.
        w.ui.messageAnswers = {MsgAnswer::Cancel, MsgAnswer::Ok};
        w->Action(CommandId::ToolDeleteCard)->trigger();
        QCOMPARE(RowNames(*view), (QStringList{"bank one", "bank two"}));
        view->List()->setFocus();
        QTest::keyClick(view->List(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(w.ui.Texts().back(),
                 std::string("Are you sure you want to delete the card \"bank one\"?"));
        QCOMPARE(RowNames(*view), QStringList{"bank two"});
        // "box", deleted under Show All, and "bank one".
        QCOMPARE(w->ActiveDocument()->Cards().RecycleBin().Count(), 2);
        QVERIFY(w->ActiveDocument()->IsModified());
    }

    // Enter in the list edits the selected card as Ctrl+E does; Delete deletes it as
    // Ctrl+D does, with the same question and the same refusal in "Show All".
    void enterEditsAndDeleteDeletesFromTheList() {
        WiredFrame w;
        QVERIFY(w.ShowAndOpen(cardsFile_));
        CardListView* view = w->ActiveView();
        view->List()->setFocus();

        // Nothing selected: neither key does anything (a window that did open would be
        // closed again by the timer, and counted).
        view->SelectCard(nullptr);
        int opened = 0;
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Delete}) {
            QTimer::singleShot(50, [&opened] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    ++opened;
                    modal->close();
                }
            });
            QTest::keyClick(view->List(), key);
            QTest::qWait(100);
        }
        QCOMPARE(opened, 0);
        QVERIFY(w.ui.Texts().empty());
        ModalWatch seen;

        view->SelectCard(CardNamed(*view, "beta"));
        seen = WhenModal<CardEditorDialog>([](CardEditorDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Edit Card"));
            QCOMPARE(d.NameEdit()->text(), QStringLiteral("beta"));
            d.UserIdEdit()->setText(QStringLiteral("bea"));
            QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        });
        QTest::keyClick(view->List(), Qt::Key_Return);
        QVERIFY(seen);
        QCOMPARE(CardNamed(*view, "beta")->UserId(), std::string("bea"));

        struct Press {
            const char* shown;
            const char* card;
            std::optional<MsgAnswer> answer;  // to "Are you sure...", when asked
            const char* message;
            QStringList rowsAfter;
        };
        const Press presses[] = {
            {"Show All",
             "bank one",
             MsgAnswer::Cancel,
             "Are you sure you want to delete the card \"bank one\"?",
             {"alpha", "bank one", "bank two", "beta", "box"}},
            {"Bank Accounts",
             "bank one",
             MsgAnswer::Cancel,
             "Are you sure you want to delete the card \"bank one\"?",
             {"bank one", "bank two"}},
            {"Bank Accounts",
             "bank one",
             MsgAnswer::Ok,
             "Are you sure you want to delete the card \"bank one\"?",
             {"bank two"}},
        };
        for (const Press& p : presses) {
            w->Categories()->OnCategorySelected(QString::fromLatin1(p.shown));
            view->SelectCard(CardNamed(*view, p.card));
            if (p.answer)
                w.ui.messageAnswers.push_back(*p.answer);
            view->List()->setFocus();
            QTest::keyClick(view->List(), Qt::Key_Delete);
            QCOMPARE(w.ui.Texts().back(), std::string(p.message));
            QCOMPARE(RowNames(*view), p.rowsAfter);
        }
        QCOMPARE(w->ActiveDocument()->Cards().RecycleBin().Count(), 1);
        QVERIFY(w.ui.messageAnswers.empty());
    }

    // After each copy the status bar says what was copied and when the clipboard forgets
    // it, as "Clear Clipboard Seconds" says.
    void copyingTellsTheStatusBar() {
        WiredFrame w;
        QVERIFY(w->OpenDocumentFile(cardsFile_));
        CardListView* view = w->ActiveView();
        view->SelectCard(CardNamed(*view, "beta"));
        struct Copy {
            CommandId command;
            std::optional<int> seconds;  // stored setting; none = the default
            QString status;
        };
        const Copy copies[] = {
            {CommandId::CopyPassword, std::nullopt, "Password copied; cleared in 10 s"},
            {CommandId::CopyUserId, 45, "User ID copied; cleared in 45 s"},
            {CommandId::CopyName, 0, "Name copied; not cleared automatically"},
            {CommandId::CopyNote, 3, "Note copied; cleared in 3 s"},
        };
        for (const Copy& c : copies) {
            if (c.seconds)
                w.profile.WriteInt("General Preferences", "Clear Clipboard Seconds", *c.seconds);
            w->statusBar()->clearMessage();
            w->OnCommand(c.command);
            QCOMPARE(w->statusBar()->currentMessage(), c.status);
        }
    }

    // The keys of the card list, as a user presses them: each puts the field it names on
    // the clipboard; in a text field Ctrl+C copies that field's text as usual.
    void keysCopyTheFieldTheyName() {
        WiredFrame w;
        QVERIFY(w.ShowAndOpen(cardsFile_));
        CardListView* view = w->ActiveView();
        Card* beta = CardNamed(*view, "beta");
        beta->SetAddress("https://be:b-pw@beta.example/login");
        view->SelectCard(beta);
        view->List()->setFocus();
        struct Press {
            const char* keys;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            QString clipboard;
        };
        const Press presses[] = {
            {"Ctrl+B", Qt::Key_B, Qt::ControlModifier, "be"},
            {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "b-pw"},
            {"Ctrl+U", Qt::Key_U, Qt::ControlModifier, "https://be:b-pw@beta.example/login"},
            {"Alt+C", Qt::Key_C, Qt::AltModifier, "b-pw"},
        };
        for (const Press& p : presses) {
            QApplication::clipboard()->setText(QStringLiteral("before"));
            QTest::keyClick(view->List(), p.key, p.modifiers);
            QVERIFY2(QApplication::clipboard()->text() == p.clipboard, p.keys);
        }

        QLineEdit* search = w->Categories()->SearchBox()->lineEdit();
        search->setFocus();
        search->setText(QStringLiteral("typed text"));
        search->selectAll();
        QTest::keyClick(search, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("typed text"));

        // Ctrl+Shift+U opens the address in the web browser, without its credentials; a
        // card without one opens nothing and the status bar says why.
        view->List()->setFocus();
        QTest::keyClick(view->List(), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.openedAddresses, QStringList{"https://beta.example/login"});
        view->SelectCard(CardNamed(*view, "alpha"));
        QTest::keyClick(view->List(), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.openedAddresses.size(), 1);
        QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("The card has no address."));
        beta->SetAddress("/home/me/other.tse");
        view->SelectCard(beta);
        QTest::keyClick(view->List(), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.openedAddresses.size(), 1);
        QCOMPARE(w->statusBar()->currentMessage(),
                 QStringLiteral("The card's address is not a web address."));
    }

    // Which card commands can be chosen, as the list changes.
    void enabledStatesFollowTheList() {
        WiredFrame w;
        const std::vector<CommandId> needSelection = {CommandId::EditCard,
                                                      CommandId::ToolUpdateCard,
                                                      CommandId::DeleteCard,
                                                      CommandId::ToolDeleteCard,
                                                      CommandId::ToolCopyPassword,
                                                      CommandId::MoveToWwwForms,
                                                      CommandId::MoveToMiscellaneous,
                                                      CommandId::CopyName,
                                                      CommandId::CopyUserId,
                                                      CommandId::CopyPasswordItem,
                                                      CommandId::CopyAddress,
                                                      CommandId::CopyNote,
                                                      CommandId::OpenAddress};
        const std::vector<CommandId> needList = {CommandId::NewCard, CommandId::ToolAddCard,
                                                 CommandId::CopyPassword};
        for (CommandId id : needSelection)
            QVERIFY2(!w.Enabled(id), QByteArray::number(ToInt(id)));
        for (CommandId id : needList)
            QVERIFY2(!w.Enabled(id), QByteArray::number(ToInt(id)));

        QVERIFY(w->OpenDocumentFile(cardsFile_));
        w->ActiveView()->SelectCard(nullptr);
        for (CommandId id : needSelection)
            QVERIFY2(!w.Enabled(id), QByteArray::number(ToInt(id)));
        for (CommandId id : needList)
            QVERIFY2(w.Enabled(id), QByteArray::number(ToInt(id)));

        w->ActiveView()->SelectCard(CardNamed(*w->ActiveView(), "beta"));
        for (CommandId id : needSelection)
            QVERIFY2(w.Enabled(id), QByteArray::number(ToInt(id)));
    }

    // A double click edits the clicked card; Change Category moves it and the list
    // follows it into its new category with the card selected.
    void doubleClickEditsAndChangeCategoryFollowsTheCard() {
        WiredFrame w;
        QVERIFY(w.ShowAndOpen(cardsFile_));
        CardListView* view = w->ActiveView();
        Card* alpha = CardNamed(*view, "alpha");
        Card* beta = CardNamed(*view, "beta");
        view->SelectCard(alpha);

        ModalWatch seen;
        seen = WhenModal<CardEditorDialog>([](CardEditorDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Edit Card"));
            QCOMPARE(d.NameEdit()->text(), QStringLiteral("beta"));
            d.PasswordEdit()->setText(QStringLiteral("changed"));
            QTest::mouseClick(d.OkButton(), Qt::LeftButton);
        });
        const int row = static_cast<int>(
            std::find(view->Model()->Rows().begin(), view->Model()->Rows().end(), beta) -
            view->Model()->Rows().begin());
        const QRect cell = view->List()->visualRect(view->Model()->index(row, 0));
        // A double click as the system delivers it: a click, then the second press.
        QTest::mouseClick(view->List()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->List()->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(seen);
        QCOMPARE(beta->Password(), std::string("changed"));
        QCOMPARE(alpha->Password(), std::string("a-pw"));
        QVERIFY(w->ActiveDocument()->IsModified());

        view->SelectCard(beta);
        w->Action(CommandId::MoveToWwwSites)->trigger();
        QCOMPARE(w.ui.Texts().back(), std::string("Card already in this category"));
        w->Action(CommandId::MoveToWwwForms)->trigger();
        QCOMPARE(view->ShownCategory(), QStringLiteral("WWW Forms"));
        QCOMPARE(w->Categories()->CurrentCategoryText(), QStringLiteral("WWW Forms"));
        QCOMPARE(view->SelectedCard(), beta);
        QCOMPARE(RowNames(*view), QStringList{"beta"});
    }

    // The context menu: refused without a selected card; its Copy items fill the
    // clipboard; Copy Card and Paste Card copy a card into another category.
    void contextMenuCopiesFieldsAndCards() {
        WiredFrame w;
        QVERIFY(w->OpenDocumentFile(cardsFile_));
        CardListView* view = w->ActiveView();
        auto* cards = w->findChild<CardCommandGroup*>();
        QVERIFY(cards != nullptr);

        view->SelectCard(nullptr);
        emit view->ContextMenuRequested(QPoint(10, 10));
        QCOMPARE(w.ui.Texts().back(), std::string(card_messages::kNoCardSelected));
        QVERIFY(cards->LastContextMenu() == nullptr);

        view->SelectCard(CardNamed(*view, "beta"));
        const std::vector<std::pair<QString, QString>> copies = {
            {"Copy Name", "beta"},
            {"Copy User ID", "be"},
            {"Copy Password", "b-pw"},
            {"Copy Note", "n"},
        };
        for (const auto& [item, text] : copies) {
            emit view->ContextMenuRequested(QPoint(10, 10));
            QMenu* menu = cards->LastContextMenu();
            QVERIFY(menu != nullptr);
            QVERIFY(!MenuItem(menu, "Paste Card")->isEnabled());
            MenuItem(menu, item)->trigger();
            menu->close();
            QCOMPARE(QApplication::clipboard()->text(), text);
        }
        // Alt+C and the toolbar button copy the password too.
        QApplication::clipboard()->setText(QStringLiteral("other"));
        w->Action(CommandId::ToolCopyPassword)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("b-pw"));

        emit view->ContextMenuRequested(QPoint(10, 10));
        MenuItem(cards->LastContextMenu(), "Copy Card")->trigger();
        cards->LastContextMenu()->close();
        QVERIFY(cards->PasteAvailable());

        w->Categories()->OnCategorySelected(QStringLiteral("Login Accounts"));
        view->SelectCard(CardNamed(*view, "box"));
        emit view->ContextMenuRequested(QPoint(10, 10));
        QAction* paste = MenuItem(cards->LastContextMenu(), "Paste Card");
        QVERIFY(paste->isEnabled());
        paste->trigger();
        cards->LastContextMenu()->close();
        QCOMPARE(RowNames(*view), (QStringList{"box", "Copy of beta"}));
        QCOMPARE(CardNamed(*view, "Copy of beta")->Password(), std::string("b-pw"));
        QVERIFY(w->ActiveDocument()->IsModified());
        QVERIFY(!cards->PasteAvailable());
        emit view->ContextMenuRequested(QPoint(10, 10));
        QVERIFY(!MenuItem(cards->LastContextMenu(), "Paste Card")->isEnabled());
        cards->LastContextMenu()->close();
    }

    // A right click on a list behind another window acts on that list.
    void contextMenuActsOnTheListClicked() {
        WiredFrame w;
        DocumentWindow* first = w->OpenDocumentFile(cardsFile_);
        DocumentWindow* second = w->NewDocument();
        QVERIFY(first && second);
        QCOMPARE(w->ActiveChild(), second);
        CardListView* view = first->View();
        view->SelectCard(CardNamed(*view, "alpha"));
        QApplication::clipboard()->setText(QStringLiteral("before"));
        emit view->ContextMenuRequested(QPoint(10, 10));
        QCOMPARE(w->ActiveChild(), first);
        QMenu* menu = w->findChild<CardCommandGroup*>()->LastContextMenu();
        QVERIFY(menu != nullptr);
        MenuItem(menu, "Copy Name")->trigger();
        menu->close();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("alpha"));
    }

    // "Use Password To Open .tse File" opens the file the card names, the password
    // prompt filled with the card's password; an address without ".tse" is refused.
    void usePasswordToOpenTheNamedFile() {
        const QString locked = dir_.filePath(QStringLiteral("locked.tse"));
        QVERIFY(WriteDataFile(locked, {{.code = kMiscellaneous, .name = "inner"}}, "inner-pw"));
        const QString outer = dir_.filePath(QStringLiteral("outer.tsf"));
        QVERIFY(WriteDataFile(outer, {{.code = kMiscellaneous,
                                       .name = "key",
                                       .address = locked.toStdString(),
                                       .password = "inner-pw"},
                                      {.code = kMiscellaneous,
                                       .name = "wrong",
                                       .address = "/somewhere/file.TSE",
                                       .password = "x"}}));
        WiredFrame w;
        QVERIFY(w->OpenDocumentFile(outer));
        w->Categories()->OnCategorySelected(QStringLiteral("Miscellaneous"));
        CardListView* view = w->ActiveView();

        view->SelectCard(CardNamed(*view, "wrong"));
        w->OnCommand(CommandId::UsePasswordToOpen);
        QCOMPARE(w.ui.Texts().back(), std::string(card_messages::kNotTseFile));
        QCOMPARE(w->Children().size(), 1);

        view->SelectCard(CardNamed(*view, "key"));
        w.ui.passwords.push_back(std::string("inner-pw"));
        w->OnCommand(CommandId::UsePasswordToOpen);
        QCOMPARE(w.ui.passwordPrefills.back(), std::string("inner-pw"));
        QCOMPARE(w->Children().size(), 2);
        QCOMPARE(QFileInfo(w->ActiveDocument()->PathName()).fileName(),
                 QStringLiteral("locked.tse"));
    }
};

QTEST_MAIN(WiringCardCommandsTest)
#include "card_command_group_test.moc"

// The desktop program for the sync test: the real application and main window open FILE as
// a user does (its password, one line on the standard input, typed into the password
// dialog), answer Yes to the question about the conflicting copies a sync program left
// beside it, and end once the document stands saved.
//
//   tessaline-sync-window FILE
//
// Says "asked: TEXT" for the question and "merged" once the document is saved and closed
// again, and exits 0; any other window, no question, or a document left unsaved says
// "failed: WHY" and exits 1.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>

#include "core/app/startup.h"
#include "core/commands/command_ids.h"
#include "gui/app/document_window.h"
#include "gui/app/main_window.h"
#include "gui/app/tessaline_app.h"
#include "gui/document/card_document.h"
#include "gui/document/open_password_dialog.h"
#include "gui/text/text_wipe.h"

namespace {

using namespace tessaline;

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

[[noreturn]] void Fail(const std::string& why) {
    Say("failed: " + why);
    std::_Exit(1);
}

void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Answers the windows that open while FILE is opened: the password dialog, then the
// conflict question. Anything else fails.
class Answerer : public QObject {
public:
    explicit Answerer(QString password) : password_(std::move(password)) {
        connect(&poll_, &QTimer::timeout, this, [this] { Look(); });
        poll_.start(50);
    }
    ~Answerer() override { WipeText(password_); }

    bool Asked() const { return asked_; }

private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        if (auto* dialog = qobject_cast<OpenPasswordDialog*>(modal)) {
            if (typed_)
                Fail("the password was asked again");
            typed_ = true;
            QTest::keyClicks(dialog->PasswordEdit(), password_);
            WipeText(password_);
            QTest::keyClick(dialog->PasswordEdit(), Qt::Key_Return);
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            const QString text = box->text();
            if (!text.contains(QStringLiteral("conflicting cop")) || asked_)
                Fail("an unexpected message: " + text.toStdString());
            asked_ = true;
            Say("asked: " + text.simplified().toStdString());
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            if (yes == nullptr)
                Fail("the question has no Yes: " + text.toStdString());
            yes->click();
            return;
        }
        Fail("an unexpected window: " + modal->windowTitle().toStdString());
    }

    QTimer poll_;
    QString password_;
    bool typed_ = false;
    bool asked_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    TessalineApp app(argc, argv);
    if (argc != 2)
        Fail("usage: tessaline-sync-window FILE");
    const QString path = QString::fromLocal8Bit(argv[1]);
    std::string line;
    if (!std::getline(std::cin, line))
        Fail("no password on the standard input");
    StartupOptions options;
    options.showSplash = false;
    if (!app.InitInstance(options) || app.Window() == nullptr)
        Fail("the program did not start");
    MainWindow& frame = *app.Window();
    frame.show();
    Settle(300);

    Answerer answerer(QString::fromStdString(line));
    line.assign(line.size(), '\0');
    if (frame.OpenDocumentFile(path) == nullptr)
        Fail("the file did not open");
    // The question may come once the window is shown: wait for it, and for the save.
    QElapsedTimer clock;
    clock.start();
    while (!answerer.Asked() && clock.elapsed() < 30000)
        Settle(100);
    if (!answerer.Asked())
        Fail("no question about the conflicting copies");
    Settle(1000);
    DocumentWindow* child = frame.ActiveChild();
    if (child == nullptr)
        Fail("no document is open after the merge");
    if (child->Document().IsModified())
        Fail("the merged document is not saved");
    // Closed as File > Close does, so that nothing of the open file (its lock) stays behind.
    frame.OnCommand(CommandId::FileClose);
    Settle(300);
    if (frame.ActiveChild() != nullptr)
        Fail("the document did not close");
    Say("merged");
    return 0;
}

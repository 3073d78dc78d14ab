#include "gui/app/tessaline_app.h"

#include <cstdio>
#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include "core/platform/handheld_users.h"
#include "gui/app/lock_command_group.h"
#include "gui/app/main_window.h"
#include "gui/app/qt_user_answers.h"
#include "gui/app/splash_window.h"
#include "gui/app/window_icons.h"
#include "gui/app/window_startup.h"
#include "gui/browser/dde_name.h"
#include "gui/views/print_cards.h"
#include "platform/dde/dde_folder.h"
#include "platform/qt_profile.h"
#include "platform/screen_lock_watch.h"
#include "platform/single_instance.h"

namespace tessaline {

TessalineApp::TessalineApp(int& argc, char** argv) : QApplication(argc, argv) {
    setOrganizationName(QStringLiteral("Quillmar"));
    setApplicationName(QStringLiteral("Tessaline"));
    setApplicationDisplayName(QStringLiteral("Tessaline"));
    setDesktopFileName(QStringLiteral("tessaline"));
    InitFrameResources();
    setWindowIcon(QIcon(QString::fromUtf8(kAppIconPath)));
    profile_ = std::make_unique<QtProfile>();
    ui_ = std::make_unique<QtUserAnswers>();
    handheldUsers_ = std::make_unique<JPilotHandheldUsers>();
    startup_ = std::make_unique<WindowStartup>(*ui_, *profile_, *handheldUsers_);
    WindowStartup::Hooks hooks = WindowStartup::DesktopHooks(*ui_, *profile_);
    // The questions of start-up (the handheld password among them) sit over the window.
    hooks.wireCommands = [this, wire = std::move(hooks.wireCommands)](MainWindow& frame) {
        ui_->SetParentWindow(&frame);
        if (wire)
            wire(frame);
    };
    startup_->StartupHooks() = std::move(hooks);
}

TessalineApp::~TessalineApp() {
    // The window and its documents go before the settings and answers they use.
    screenLock_.reset();
    instance_.reset();
    startup_.reset();
    UninitializeDde();
    if (profile_)
        profile_->Sync();
}

MainWindow* TessalineApp::Window() const {
    return startup_->Frame();
}

bool TessalineApp::HandOffToRunningProgram(const StartupOptions& options) {
    const std::optional<std::string> folder = dde::EnsurePrivateSocketFolder();
    if (!folder)
        return false;
    instance_ = std::make_unique<InstanceChannel>(QString::fromStdString(*folder));
    switch (instance_->Claim()) {
        case InstanceChannel::Role::Running:
            connect(instance_.get(), &InstanceChannel::FilesHandedOver, this,
                    [this](const QStringList& files) {
                        if (MainWindow* frame = Window()) {
                            frame->ReceiveHandedOverFiles(files);
                        } else {
                            handedOverEarly_ << files;
                            handOffArrivedEarly_ = true;
                        }
                    });
            return false;
        case InstanceChannel::Role::Alone:
            instance_.reset();
            return false;
        case InstanceChannel::Role::Second:
            break;
    }
    std::vector<std::string> files;
    for (const std::string& f : options.files)
        files.push_back(QFileInfo(QString::fromStdString(f)).absoluteFilePath().toStdString());
    const bool handed = instance_->HandOff(files);
    instance_.reset();
    if (!handed)
        std::fprintf(stderr,
                     "tessaline: the running Tessaline did not answer; starting another one\n");
    return handed;
}

bool TessalineApp::InitInstance(const StartupOptions& options) {
    SplashWindow::EnableSplash(options.showSplash);
    if (!RunStartup(options, *startup_, *profile_))
        return false;
    MainWindow* frame = Window();
    if (frame)
        ui_->SetParentWindow(frame);
    if (frame && handOffArrivedEarly_) {
        frame->ReceiveHandedOverFiles(std::exchange(handedOverEarly_, {}));
        handOffArrivedEarly_ = false;
    }
    if (frame) {
        screenLock_ = std::make_unique<ScreenLockWatch>();
        connect(screenLock_.get(), &ScreenLockWatch::ScreenLocked, frame, [frame] {
            if (LockCommandGroup* lock = LockCommandGroup::Of(*frame))
                lock->OnScreenLocked();
        });
    }
    return true;
}

CommandLinePrint TessalineApp::PrintFromCommandLine(const PrintSwitch& request) {
    return PrintDataFileFromCommandLine(QString::fromStdString(request.file),
                                        QString::fromStdString(request.printer), *ui_, *profile_);
}

}  // namespace tessaline

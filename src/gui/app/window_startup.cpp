#include "gui/app/window_startup.h"

#include "core/app/handheld_setup.h"
#include "gui/app/all_command_groups.h"
#include "gui/app/browser_command_group.h"
#include "gui/app/main_window.h"
#include "gui/app/splash_window.h"
#include "gui/browser/browser_integration.h"

namespace tessaline {

WindowStartup::WindowStartup(IUserAnswers& ui, IProfile& profile, IHandheldUsers& handheldUsers)
    : ui_(ui), profile_(profile), handheldUsers_(handheldUsers) {}

WindowStartup::~WindowStartup() = default;

bool WindowStartup::InitializeDde() {
    return hooks_.initializeDde ? hooks_.initializeDde() : true;
}

void WindowStartup::LoadProfileSettings() {
    // The recent-file list is the only setting read here; the main window reads it as it
    // is made, since the File menu shows it.
}

WindowStartup::Hooks WindowStartup::DesktopHooks(IUserAnswers& ui, IProfile& profile) {
    Hooks hooks;
    hooks.initializeDde = [&ui] { return StartDde(ui); };
    hooks.wireCommands = [&ui, &profile](MainWindow& frame) {
        WireFrameCommands(frame, ui, profile);
    };
    hooks.loadApplicationPaths = [](MainWindow& frame) {
        if (BrowserCommandGroup* browser = BrowserCommandGroup::Of(frame))
            browser->Integration().LoadApplicationPaths();
    };
    hooks.detectWebBrowsers = [](MainWindow& frame) {
        BrowserCommandGroup* browser = BrowserCommandGroup::Of(frame);
        return browser != nullptr && browser->Integration().DetectWebBrowsers();
    };
    hooks.runStartupLaunches = [](MainWindow& frame) {
        if (BrowserCommandGroup* browser = BrowserCommandGroup::Of(frame))
            browser->RunStartupLaunches();
    };
    hooks.showSplash = [](MainWindow& frame) { SplashWindow::ShowSplash(&frame); };
    return hooks;
}

bool WindowStartup::CreateMainWindow() {
    frame_ = std::make_unique<MainWindow>(ui_, profile_);
    if (hooks_.wireCommands)
        hooks_.wireCommands(*frame_);
    return true;
}

void WindowStartup::ShowMainWindow() {
    if (showWindow_)
        frame_->show();
}

void WindowStartup::LoadApplicationPaths() {
    if (hooks_.loadApplicationPaths)
        hooks_.loadApplicationPaths(*frame_);
}

bool WindowStartup::DetectWebBrowsers() {
    // Until the browsers can be looked for, the first start is not marked as done.
    return hooks_.detectWebBrowsers ? hooks_.detectWebBrowsers(*frame_) : false;
}

void WindowStartup::RunStartupLaunches() {
    if (hooks_.runStartupLaunches)
        hooks_.runStartupLaunches(*frame_);
}

void WindowStartup::ShowSplash() {
    if (hooks_.showSplash && SplashEnabled())
        hooks_.showSplash(*frame_);
}

void WindowStartup::OpenMostRecentFile() {
    frame_->OpenMostRecentFile();
}

void WindowStartup::OpenFiles(const std::vector<std::string>& files) {
    frame_->OpenNamedFiles(files);
}

void WindowStartup::SetUpHandheldFile() {
    RunHandheldSetup(handheldUsers_, ui_, *frame_);
}

}  // namespace tessaline

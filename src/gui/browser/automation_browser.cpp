#include "gui/browser/automation_browser.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>

#include "core/browser/browser_commands.h"
#include "core/browser/login_origin.h"
#include "core/platform/profile.h"
#include "core/prefs/settings.h"
#include "gui/browser/login_form_filler.h"
#include "gui/text/text_codec.h"
#include "platform/devtools/devtools_client.h"

namespace tessaline {

AutomationBrowser::AutomationBrowser(IProfile& profile, QString profileFolder, IDdeBrowser& dde)
    : profile_(profile), profileFolder_(std::move(profileFolder)), dde_(dde) {}

QString AutomationBrowser::DefaultProfileFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Quillmar/Tessaline/browser-profile");
}

QString AutomationBrowser::BrowserProgram() const {
    std::string program = prefs::AutomationBrowserPath.Get(profile_);
    if (program.empty()) {
        const char* path = std::getenv("PATH");
        program = FindProgramOnPath(kAutomationBrowserProgramNames, path ? path : "");
    }
    return QString::fromStdString(program);
}

Navigation AutomationBrowser::NavigateAutomationBrowser(const std::string& address,
                                                        bool newWindow) {
    devtools::DevToolsClient browser(profileFolder_, timeoutMs_);
    Navigation navigated = browser.Navigate(DisplayText(address), newWindow);
    // Shown whether or not the navigation was taken.
    browser.Visible();
    return navigated;
}

Navigation AutomationBrowser::NavigateWithLogin(const std::string& address, bool newWindow,
                                                const std::string& userId,
                                                const std::string& password) {
    devtools::DevToolsClient browser(profileFolder_, timeoutMs_);
    Navigation navigated = browser.NavigateWithLogin(DisplayText(address), newWindow,
                                                     DisplayText(userId), DisplayText(password));
    browser.Visible();
    return navigated;
}

Navigation AutomationBrowser::NavigateAndWait(const std::string& address, bool newWindow) {
    devtools::DevToolsClient browser(profileFolder_, timeoutMs_);
    Navigation navigated = browser.NavigateAndWait(DisplayText(address), newWindow);
    browser.Visible();
    return navigated;
}

bool AutomationBrowser::StartAutomationBrowserAtHome() {
    devtools::DevToolsClient browser(profileFolder_, timeoutMs_);
    if (browser.FindRunning())
        return browser.OpenHomeWindow() && browser.Visible();
    if (!browser.StartNew(BrowserProgram(), {}, startTimeoutMs_))
        return false;
    browser.Visible();
    return browser.GoHome();
}

bool AutomationBrowser::AutomationBrowserAddress(std::string& address) {
    devtools::DevToolsClient browser(profileFolder_, timeoutMs_);
    QString url;
    if (!browser.LocationURL(url))
        return false;
    address = StoredText(url);
    return true;
}

bool AutomationBrowser::AutomationBrowserTitle(std::string& title) {
    devtools::DevToolsClient browser(profileFolder_, timeoutMs_);
    QString name;
    if (!browser.LocationName(name))
        return false;
    title = StoredText(name);
    return true;
}

LoginFillReport AutomationBrowser::FillLoginForm(const LoginFillRequest& request) {
    devtools::DevToolsClient browser(profileFolder_, timeoutMs_);
    return FillLoginInShownPage(browser, request);
}

PageLoginForm AutomationBrowser::ReadLoginForm(bool withPassword) {
    devtools::DevToolsClient browser(profileFolder_, timeoutMs_);
    return ReadLoginInShownPage(browser, withPassword);
}

void AutomationBrowser::OpenAddressInBrowser(const std::string& address) {
    tessaline::OpenAddressInBrowser(address, *this, dde_);
}

}  // namespace tessaline

#include "core/prefs/preferences.h"

#include <cstdint>

#include "core/platform/profile.h"
#include "core/prefs/date_format.h"
#include "core/prefs/settings.h"

namespace tessaline {

using namespace prefs;

Preferences LoadPreferences(const IProfile& p) {
    Preferences r;
    r.printAtm = PrintAtm.Get(p);
    r.printNotes = PrintNotes.Get(p);
    r.launchEmail = LaunchMailProgram.Get(p);
    r.launchFtp = LaunchFtp.Get(p);
    r.launchNews = LaunchNewsReader.Get(p);
    r.launchTelnet = LaunchTelnet.Get(p);
    r.launchWebBrowser = LaunchWebBrowser.Get(p);
    r.checkOpenFiles = CheckOpenFiles.Get(p);
    r.chooseWebBrowser = ChooseWebBrowser.Get(p);
    r.automaticSaveCheck = AutomaticSaveOn.Get(p);
    r.automaticSave = AutomaticSaveMinutes.Get(p);
    r.dateFormat = DateFormat.Get(p);
    r.showPasswordAlways = ShowPasswordAlways.Get(p);
    r.commandLineBrowserPath = CommandLineBrowserPath.Get(p);
    r.automationBrowserPath = AutomationBrowserPath.Get(p);
    r.mailPath = MailProgramPath.Get(p);
    r.newsPath = NewsProgramPath.Get(p);
    r.helpPath = HelpReaderPath.Get(p);
    r.ftpPath = FtpProgramPath.Get(p);
    r.telnetPath = TelnetProgramPath.Get(p);
    r.lockAfterMinutes = LockAfterMinutesSetting.Get(p);
    r.clearClipboardSeconds = ClearClipboardSeconds(p);
    r.submitLoginForms = SubmitLoginForms.IsOn(p) ? 1 : 0;
    r.searchPasswords = SearchPasswords.IsOn(p) ? 1 : 0;
    r.sealedKeyOperations = SealedKeyOperations.Get(p);
    r.sealedKeyMemoryKiB = SealedKeyMemoryKiB.Get(p);
    return r;
}

void SavePreferences(IProfile& p, const Preferences& r) {
    PrintAtm.Set(p, r.printAtm);
    PrintNotes.Set(p, r.printNotes);
    LaunchMailProgram.Set(p, r.launchEmail);
    LaunchFtp.Set(p, r.launchFtp);
    LaunchNewsReader.Set(p, r.launchNews);
    LaunchTelnet.Set(p, r.launchTelnet);
    LaunchWebBrowser.Set(p, r.launchWebBrowser);
    CheckOpenFiles.Set(p, r.checkOpenFiles);
    ChooseWebBrowser.Set(p, r.chooseWebBrowser);
    AutomaticSaveOn.Set(p, r.automaticSaveCheck);
    AutomaticSaveMinutes.Set(p, r.automaticSave);
    DateFormat.Set(p, r.dateFormat);
    ShowPasswordAlways.Set(p, r.showPasswordAlways);
    CommandLineBrowserPath.Set(p, r.commandLineBrowserPath);
    AutomationBrowserPath.Set(p, r.automationBrowserPath);
    MailProgramPath.Set(p, r.mailPath);
    NewsProgramPath.Set(p, r.newsPath);
    HelpReaderPath.Set(p, r.helpPath);
    FtpProgramPath.Set(p, r.ftpPath);
    TelnetProgramPath.Set(p, r.telnetPath);
    LockAfterMinutesSetting.Set(p, r.lockAfterMinutes);
    ClearClipboardSecondsSetting.Set(p, r.clearClipboardSeconds);
    SubmitLoginForms.Set(p, r.submitLoginForms);
    SearchPasswords.Set(p, r.searchPasswords);
    SealedKeyOperations.Set(p, r.sealedKeyOperations);
    SealedKeyMemoryKiB.Set(p, r.sealedKeyMemoryKiB);
}

PrintFlags LoadPrintFlags(const IProfile& p) {
    return PrintFlags{PrintAtm.Get(p) != 0, PrintNotes.Get(p) != 0};
}

int AutoSaveSpinPosition(const std::string& minutesText) {
    std::uint32_t value = 0;
    for (char c : minutesText) {
        if (c < '0' || c > '9')
            break;
        // Only the low 16 bits of the number count; keep it small while reading.
        value = (value * 10 + static_cast<std::uint32_t>(c - '0')) & 0xFFFFu;
    }
    const int v = static_cast<int>(value);
    return v > kAutoSaveSpinMax ? kAutoSaveSpinMax : v;
}

std::array<std::string, 12> DateFormatSamples(std::uint32_t stamp) {
    std::array<std::string, 12> out;
    for (int i = 0; i < kDateFormatCount; ++i)
        out[static_cast<std::size_t>(i)] = FormatCardDate(stamp, i);
    return out;
}

int DateFormatListSelection(int storedIndex) {
    return storedIndex >= 0 && storedIndex < kDateFormatCount ? storedIndex : -1;
}

int ClearClipboardSeconds(const IProfile& p) {
    const int s = ClearClipboardSecondsSetting.Get(p);
    return s < 0 ? 0 : s;
}

}  // namespace tessaline

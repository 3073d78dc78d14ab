#pragma once
// Every setting the program keeps, each in one place: the section and name it is stored
// under in the settings file, its type and its one default.
//
// The section and value names are those the settings file has always had, and people's
// settings files rely on them, so they stay as they are even where they no longer fit
// what they hold: the automatic save and the date format sit under "Internet Preferences",
// and the start-up switch of the e-mail program is stored as "Print Notes" in "Start Up
// Preferences" (the print switch of the same name lives in "Print Preferences").
//
// Code reads and writes a setting through its accessor (`prefs::AutomaticSaveOn.Get(p)`);
// the names below are for the settings file's own code and for tests that write a file
// the way an older version or a person did.

#include <limits>
#include <string>

namespace tessaline {

class IProfile;

namespace prefs {

// --- Sections ------------------------------------------------------------------------
inline constexpr const char* kInternetSection = "Internet Preferences";
inline constexpr const char* kStartUpSection = "Start Up Preferences";
inline constexpr const char* kPrintSection = "Print Preferences";
inline constexpr const char* kGeneralSection = "General Preferences";
inline constexpr const char* kSettingsSection = "Settings";  // the window's size, the columns

// --- Value names -----------------------------------------------------------------------
// "Internet Preferences"
inline constexpr const char* kChooseWebBrowser = "Choose Web Browser";
inline constexpr const char* kNetscapeFilePath = "Netscape File Path";  // command-line browser
inline constexpr const char* kExplorerFilePath = "Explorer File Path";  // automation browser
inline constexpr const char* kMailProgFilePath = "MailProg File Path";
inline constexpr const char* kNewsProgFilePath = "NewsProg File Path";
inline constexpr const char* kFtpFilePath = "FTP File Path";
inline constexpr const char* kTelnetFilePath = "Telnet File Path";
inline constexpr const char* kHelpProgFilePath = "HelpProg File Path";
inline constexpr const char* kAutomaticSaveCheck = "Automatic Save Check";
inline constexpr const char* kAutomaticSave = "Automatic Save";
inline constexpr const char* kDateFormat = "Date Format";
inline constexpr const char* kShowPasswordAlways = "ShowPasswordAlways";
// "Start Up Preferences"
inline constexpr const char* kLaunchWebBrowser = "Launch Web Browser";
inline constexpr const char* kLaunchFtp = "Launch FTP";
inline constexpr const char* kLaunchTelNet = "Launch Tel Net";
inline constexpr const char* kLaunchNewsReader = "Launch News Reader";
inline constexpr const char* kStartUpEmail = "Print Notes";  // the e-mail program's switch
inline constexpr const char* kCheckOpenFiles = "Check Open Files";
// "Print Preferences"
inline constexpr const char* kPrintAtm = "Print ATM";
inline constexpr const char* kPrintNotes = "Print Notes";
// "General Preferences"
inline constexpr const char* kLastSelectedCatg = "LastSelectedCatg";
inline constexpr const char* kBrowsersDetected = "Browsers Detected";
inline constexpr const char* kLockAfterMinutes = "Lock After Minutes";
inline constexpr const char* kClearClipboardSeconds = "Clear Clipboard Seconds";
inline constexpr const char* kSubmitLoginForms = "Submit Login Forms";
inline constexpr const char* kSearchPasswords = "Search Passwords";
inline constexpr const char* kSealedKeyOperations = "Sealed Key Operations";
inline constexpr const char* kSealedKeyMemoryKiB = "Sealed Key Memory KiB";
// "Settings"
inline constexpr const char* kWindowGeometry = "Window Geometry";
inline constexpr const char* kColumnWidths = "Column Widths";

// --- The accessors ---------------------------------------------------------------------
// A number setting. A stored value outside min..max reads as the default, as does none.
struct IntSetting {
    const char* section;
    const char* name;
    int fallback;
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();

    int Get(const IProfile& profile) const;
    // Switches are on only when 1 is stored (or 1 is the default and nothing is).
    bool IsOn(const IProfile& profile) const { return Get(profile) == 1; }
    void Set(IProfile& profile, int value) const;
};

struct TextSetting {
    const char* section;
    const char* name;
    const char* fallback = "";

    std::string Get(const IProfile& profile) const;
    void Set(IProfile& profile, const std::string& value) const;
};

// "Internet Preferences"
// 0 the command-line browser, 1 the automation browser, -1 neither.
inline constexpr IntSetting ChooseWebBrowser{kInternetSection, kChooseWebBrowser, 1};
inline constexpr TextSetting CommandLineBrowserPath{kInternetSection, kNetscapeFilePath};
inline constexpr TextSetting AutomationBrowserPath{kInternetSection, kExplorerFilePath};
inline constexpr TextSetting MailProgramPath{kInternetSection, kMailProgFilePath};
inline constexpr TextSetting NewsProgramPath{kInternetSection, kNewsProgFilePath};
inline constexpr TextSetting FtpProgramPath{kInternetSection, kFtpFilePath};
inline constexpr TextSetting TelnetProgramPath{kInternetSection, kTelnetFilePath};
inline constexpr TextSetting HelpReaderPath{kInternetSection, kHelpProgFilePath};
inline constexpr IntSetting AutomaticSaveOn{kInternetSection, kAutomaticSaveCheck, 0};
// The minutes between automatic saves as typed ("10"); AutoSaveMinutes reads the number.
inline constexpr TextSetting AutomaticSaveMinutes{kInternetSection, kAutomaticSave, "10"};
// The index into the list of date formats; -1 is stored when none was chosen.
inline constexpr IntSetting DateFormat{kInternetSection, kDateFormat, 0};
inline constexpr IntSetting ShowPasswordAlways{kInternetSection, kShowPasswordAlways, 0};

// "Start Up Preferences": the programs started with Tessaline, and the look for files
// another Tessaline has open.
inline constexpr IntSetting LaunchWebBrowser{kStartUpSection, kLaunchWebBrowser, 0};
inline constexpr IntSetting LaunchFtp{kStartUpSection, kLaunchFtp, 0};
inline constexpr IntSetting LaunchTelnet{kStartUpSection, kLaunchTelNet, 0};
inline constexpr IntSetting LaunchNewsReader{kStartUpSection, kLaunchNewsReader, 0};
inline constexpr IntSetting LaunchMailProgram{kStartUpSection, kStartUpEmail, 0};
inline constexpr IntSetting CheckOpenFiles{kStartUpSection, kCheckOpenFiles, 0};

// "Print Preferences": absent switches count as on, for the Preferences sheet as for
// printing itself.
inline constexpr IntSetting PrintAtm{kPrintSection, kPrintAtm, 1};
inline constexpr IntSetting PrintNotes{kPrintSection, kPrintNotes, 1};

// "General Preferences"
inline constexpr TextSetting LastSelectedCategory{kGeneralSection, kLastSelectedCatg};
// 1 once the installed browsers were looked for (the first start).
inline constexpr IntSetting BrowsersDetected{kGeneralSection, kBrowsersDetected, 0};
// Minutes without use after which encrypted documents lock; 0 = never.
inline constexpr int kLockAfterMinutesMax = 1440;
inline constexpr IntSetting LockAfterMinutesSetting{kGeneralSection, kLockAfterMinutes, 10};
// Seconds until a secret put on the clipboard is cleared again; 0 = never.
inline constexpr IntSetting ClearClipboardSecondsSetting{kGeneralSection, kClearClipboardSeconds,
                                                         10};
// 1: a login form that Load Web Page or Fill Login fills for a card with Automatic Access is
// submitted too; 0 (the default): only filled.
inline constexpr IntSetting SubmitLoginForms{kGeneralSection, kSubmitLoginForms, 0};
// 1: the search box finds cards by their password too; 0 (the default): a search typed
// where others can see it never tells what a password holds.
inline constexpr IntSetting SearchPasswords{kGeneralSection, kSearchPasswords, 0};
// The key settings for files sealed from now on: Argon2id operations and memory in KiB.
inline constexpr IntSetting SealedKeyOperations{kGeneralSection, kSealedKeyOperations, 3, 1, 10};
inline constexpr IntSetting SealedKeyMemoryKiB{kGeneralSection, kSealedKeyMemoryKiB, 262144, 8,
                                               1048576};

// "Settings": what the program remembers of its window.
inline constexpr TextSetting WindowGeometry{kSettingsSection, kWindowGeometry};
inline constexpr TextSetting ColumnWidthsSetting{kSettingsSection, kColumnWidths};

}  // namespace prefs
}  // namespace tessaline

#pragma once
// What the Preferences sheet edits, and how the sheet loads and stores it (each setting's
// place in the settings file and its default are in settings.h).

#include <array>
#include <string>

#include "core/prefs/settings.h"

namespace tessaline {

class IProfile;

// What the Preferences sheet shows and stores, as the sheet's pages hold it.
struct Preferences {
    // "Print Preferences" (0 when absent: that is what the sheet shows)
    // Absent print switches count as on, for the sheet as for printing itself: a page that
    // showed them clear while codes and notes still printed would mislead.
    int printAtm = prefs::PrintAtm.fallback;
    int printNotes = prefs::PrintNotes.fallback;
    // "Start Up Preferences"
    int launchEmail = prefs::LaunchMailProgram.fallback;
    int launchFtp = prefs::LaunchFtp.fallback;
    int launchNews = prefs::LaunchNewsReader.fallback;
    int launchTelnet = prefs::LaunchTelnet.fallback;
    int launchWebBrowser = prefs::LaunchWebBrowser.fallback;
    int checkOpenFiles = prefs::CheckOpenFiles.fallback;
    // "Internet Preferences"
    int chooseWebBrowser = prefs::ChooseWebBrowser.fallback;
    int automaticSaveCheck = prefs::AutomaticSaveOn.fallback;
    std::string automaticSave = prefs::AutomaticSaveMinutes.fallback;
    int dateFormat = prefs::DateFormat.fallback;
    int showPasswordAlways = prefs::ShowPasswordAlways.fallback;
    // "General Preferences": encrypted documents lock after this many minutes without
    // use; 0 = never.
    int lockAfterMinutes = prefs::LockAfterMinutesSetting.fallback;
    std::string commandLineBrowserPath;
    std::string automationBrowserPath;  // the automation browser; empty: the first one on PATH
    std::string mailPath;
    std::string newsPath;
    std::string helpPath;
    std::string ftpPath;
    std::string telnetPath;
    // "General Preferences": seconds a copied secret stays on the clipboard, 0 = for good
    int clearClipboardSeconds = prefs::ClearClipboardSecondsSetting.fallback;
    // "General Preferences": submit login forms after filling them
    int submitLoginForms = prefs::SubmitLoginForms.fallback;
    // "General Preferences": the search finds cards by their password too
    int searchPasswords = prefs::SearchPasswords.fallback;
    // "General Preferences": the key derivation of files sealed from now on (Argon2id
    // passes and memory in KiB); a stored value out of range reads as the default
    int sealedKeyOperations = prefs::SealedKeyOperations.fallback;
    int sealedKeyMemoryKiB = prefs::SealedKeyMemoryKiB.fallback;

    bool operator==(const Preferences&) const = default;
};

Preferences LoadPreferences(const IProfile& profile);
// Writes every value back, ints as ints and the minutes and paths as texts.
void SavePreferences(IProfile& profile, const Preferences& prefs);

// The two print switches as printing uses them: absent values count as on.
struct PrintFlags {
    bool printAtm = true;
    bool printNotes = true;
};
PrintFlags LoadPrintFlags(const IProfile& profile);

// The spin button's range and the position it takes from the minutes text: its leading
// decimal digits (0 when none), within the range.
inline constexpr int kAutoSaveSpinMin = 0;
inline constexpr int kAutoSaveSpinMax = 30;
int AutoSaveSpinPosition(const std::string& minutesText);

// The list of the "General" page: the date of stamp in each of the twelve formats.
std::array<std::string, 12> DateFormatSamples(std::uint32_t stamp);
// The list entry a stored date index selects, or -1 for none.
int DateFormatListSelection(int storedIndex);

// How long a secret stays on the clipboard, in seconds; 0 = until replaced.
int ClearClipboardSeconds(const IProfile& profile);
// The longest delay the General page offers (one day).
inline constexpr int kClearClipboardSecondsMax = 86400;

}  // namespace tessaline

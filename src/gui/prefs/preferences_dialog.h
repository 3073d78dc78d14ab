#pragma once
// "Preferences": the four pages of settings, loaded from the profile and written back
// on OK.

#include <QDialog>
#include <functional>

#include "core/prefs/preferences.h"

class QTabWidget;
class QPushButton;

namespace tessaline {

class AtStartUpPage;
class GeneralPreferencesPage;
class PathPreferencesPage;
class PrintPreferencesPage;
class IProfile;
class IUserAnswers;

class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    PreferencesDialog(IProfile& profile, IUserAnswers& ui, QWidget* parent = nullptr);

    // The pages' values now.
    Preferences Values() const;
    void accept() override;

    QTabWidget* Tabs() { return tabs_; }
    GeneralPreferencesPage* GeneralPage() { return general_; }
    AtStartUpPage* StartUpPage() { return startUp_; }
    PathPreferencesPage* PathPage() { return paths_; }
    PrintPreferencesPage* PrintPage() { return print_; }
    QPushButton* OkButton() { return ok_; }

private:
    IProfile& profile_;
    QTabWidget* tabs_;
    GeneralPreferencesPage* general_;
    AtStartUpPage* startUp_;
    PathPreferencesPage* paths_;
    PrintPreferencesPage* print_;
    QPushButton* ok_;
};

// The Preferences command: runs the sheet, then, whether OK or Cancel, calls afterClose
// (the frame reloads its print switches and has the active document update its views).
void RunPreferencesCommand(IProfile& profile, IUserAnswers& ui, QWidget* parent,
                           const std::function<void()>& afterClose);

}  // namespace tessaline

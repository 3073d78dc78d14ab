#include "gui/prefs/preferences_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/platform/profile.h"
#include "core/prefs/date_format.h"
#include "gui/prefs/at_start_up_page.h"
#include "gui/prefs/general_preferences_page.h"
#include "gui/prefs/path_preferences_page.h"
#include "gui/prefs/print_preferences_page.h"

namespace tessaline {

PreferencesDialog::PreferencesDialog(IProfile& profile, IUserAnswers& ui, QWidget* parent)
    : QDialog(parent), profile_(profile) {
    setWindowTitle("Preferences");
    setObjectName("PreferencesDialog");
    tabs_ = new QTabWidget(this);
    general_ = new GeneralPreferencesPage(tabs_);
    startUp_ = new AtStartUpPage(tabs_);
    paths_ = new PathPreferencesPage(ui, tabs_);
    print_ = new PrintPreferencesPage(tabs_);
    tabs_->addTab(general_, "General");
    tabs_->addTab(startUp_, "At Start Up");
    tabs_->addTab(paths_, "Path Settings");
    tabs_->addTab(print_, "Print Preferences");
    tabs_->setCurrentIndex(0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &PreferencesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);

    const Preferences prefs = LoadPreferences(profile_);
    general_->Load(prefs, CurrentCardTime());
    startUp_->Load(prefs);
    paths_->Load(prefs);
    print_->Load(prefs);
}

Preferences PreferencesDialog::Values() const {
    Preferences p = LoadPreferences(profile_);
    general_->Store(p);
    startUp_->Store(p);
    paths_->Store(p);
    print_->Store(p);
    return p;
}

void PreferencesDialog::accept() {
    SavePreferences(profile_, Values());
    QDialog::accept();
}

void RunPreferencesCommand(IProfile& profile, IUserAnswers& ui, QWidget* parent,
                           const std::function<void()>& afterClose) {
    {
        PreferencesDialog sheet(profile, ui, parent);
        sheet.exec();
    }
    if (afterClose)
        afterClose();
}

}  // namespace tessaline

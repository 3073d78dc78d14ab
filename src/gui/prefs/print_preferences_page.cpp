#include "gui/prefs/print_preferences_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace tessaline {

PrintPreferencesPage::PrintPreferencesPage(QWidget* parent) : QWidget(parent) {
    auto* group = new QGroupBox("Print Preferences", this);
    auto* groupLayout = new QVBoxLayout(group);
    atm_ = new QCheckBox("Print ATM / PIN codes", group);
    atm_->setObjectName("printAtmCheck");
    notes_ = new QCheckBox("Print notes", group);
    notes_->setObjectName("printNotesCheck");
    groupLayout->addWidget(atm_);
    groupLayout->addWidget(notes_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
}

void PrintPreferencesPage::Load(const Preferences& p) {
    notes_->setChecked(p.printNotes == 1);
    atm_->setChecked(p.printAtm == 1);
}

void PrintPreferencesPage::Store(Preferences& p) const {
    p.printNotes = notes_->isChecked() ? 1 : 0;
    p.printAtm = atm_->isChecked() ? 1 : 0;
}

}  // namespace tessaline

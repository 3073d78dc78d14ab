#include "gui/document/open_password_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "gui/document/show_password_button.h"

namespace tessaline {

namespace {
const char* const kTitle = "Decryption Password";
const char* const kPrompt = "This file is encrypted, please enter your password:";
const char* const kHandheldTitle = "Enter password";
const char* const kHandheldPrompt = "Please enter the same password as on your palm OS device";
}  // namespace

OpenPasswordDialog::OpenPasswordDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromLatin1(kTitle));
    prompt_ = new QLabel(QString::fromLatin1(kPrompt), this);
    prompt_->setObjectName(QStringLiteral("promptText"));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("passwordEdit"));
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setMinimumWidth(260);
    prompt_->setBuddy(edit_);
    show_ = new ShowPasswordButton(edit_, this);
    show_->setObjectName(QStringLiteral("button1061"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(prompt_, 0, 0, 1, 2);
    grid->addWidget(edit_, 1, 0);
    grid->addWidget(show_, 1, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    edit_->setFocus();
}

void OpenPasswordDialog::SetCaption(const QString& caption) {
    caption_ = caption;
    ApplyTitle();
}

void OpenPasswordDialog::SetHandheldPromptMode(bool on) {
    handheld_ = on;
    prompt_->setText(QString::fromLatin1(on ? kHandheldPrompt : kPrompt));
    ApplyTitle();
}

void OpenPasswordDialog::ApplyTitle() {
    if (handheld_)
        setWindowTitle(QString::fromLatin1(kHandheldTitle));
    else
        setWindowTitle(caption_.isEmpty() ? QString::fromLatin1(kTitle) : caption_);
}

void OpenPasswordDialog::SetPassword(const QString& password) {
    edit_->setText(password);
    edit_->selectAll();
}

QString OpenPasswordDialog::Password() const {
    return edit_->text();
}

}  // namespace tessaline

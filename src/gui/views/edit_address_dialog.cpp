#include "gui/views/edit_address_dialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tessaline {

EditAddressDialog::EditAddressDialog(QWidget* parent)
    : QDialog(parent), edit_(new QPlainTextEdit(this)) {
    setWindowTitle("Edit URL");
    setObjectName("EditURLDialog");
    edit_->setObjectName("addressEdit");
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setMinimumSize(420, 60);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
}

void EditAddressDialog::SetText(const QString& text) {
    edit_->setPlainText(text);
}

QString EditAddressDialog::Text() const {
    QString text = edit_->toPlainText();
    text.remove(QChar('\n'));
    text.remove(QChar('\r'));
    return text;
}

}  // namespace tessaline

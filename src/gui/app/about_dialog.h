#pragma once
// "About Tessaline": the program's icon, its version text and two links.

#include <QDialog>

class QLabel;

namespace tessaline {

class LinkLabel;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
    QLabel* VersionLabel() { return version_; }
    LinkLabel* HomePageLink() { return home_; }
    LinkLabel* ContactLink() { return contact_; }

private:
    QLabel* version_;
    LinkLabel* home_;
    LinkLabel* contact_;
};

}  // namespace tessaline

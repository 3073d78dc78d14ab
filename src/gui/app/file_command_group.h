#pragma once
// The File menu's commands on the active document that the frame hands on: "Export To
// Text...", "Print..." and "Print Preview" (the category bar hidden while the preview
// shows). Each can be chosen while the active document holds a card. "Print Setup..." is
// the frame's own. "Import..." adds the cards of another password manager's CSV export to
// the active document, or to a new one while none is open. "Merge From..." merges another
// copy of the file into the active document.

#include <QObject>

namespace tessaline {

class MainWindow;
class IProfile;
class IUserAnswers;

class FileCommandGroup : public QObject {
    Q_OBJECT
public:
    FileCommandGroup(MainWindow& frame, IUserAnswers& ui, IProfile& profile);

private:
    void ImportCsv();
    void MergeFrom();
    void ExportToText();
    void Print();
    void PrintPreview();

    MainWindow& frame_;
    IUserAnswers& ui_;
    IProfile& profile_;
};

}  // namespace tessaline

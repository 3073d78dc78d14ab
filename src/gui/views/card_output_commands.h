#pragma once
// The commands that take the cards of a list out of the program: export to a text file
// and printing.

#include <QStringList>

class QWidget;

namespace tessaline {

class CardDocument;
class CardListView;
class IProfile;
class IUserAnswers;

// "Export To Text..." (32823). openDocuments: the files of every open document, which
// the export never replaces.
bool OnExportToText(CardDocument& doc, IUserAnswers& ui, const QStringList& openDocuments = {});

// Print (57607), Print Preview (32804) and Print Setup (57606) for the active list.
bool OnFilePrint(CardDocument& doc, CardListView& view, IProfile& profile, QWidget* parent);
void OnFilePrintPreview(CardDocument& doc, CardListView& view, IProfile& profile, QWidget* parent,
                        QWidget* categoryBar);

}  // namespace tessaline

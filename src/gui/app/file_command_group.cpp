#include "gui/app/file_command_group.h"

#include <QFileInfo>

#include "core/base/secure_wipe.h"
#include "core/cards/categories.h"
#include "core/commands/command_ids.h"
#include "core/document/merge_texts.h"
#include "core/platform/user_answers.h"
#include "core/prefs/date_format.h"
#include "core/views/card_changes.h"
#include "core/views/csv_import_command.h"
#include "gui/app/document_window.h"
#include "gui/app/main_window.h"
#include "gui/document/card_document.h"
#include "gui/views/card_list_view.h"
#include "gui/views/card_output_commands.h"
#include "gui/views/category_bar.h"

namespace tessaline {

FileCommandGroup::FileCommandGroup(MainWindow& frame, IUserAnswers& ui, IProfile& profile)
    : QObject(&frame), frame_(frame), ui_(ui), profile_(profile) {
    setObjectName(QStringLiteral("fileCommands"));
    CommandRouter& commands = frame_.Commands();
    commands.Bind(CommandId::FileImportCsv, this, &FileCommandGroup::ImportCsv);
    commands.Bind(CommandId::FileMergeFrom, this, &FileCommandGroup::MergeFrom);
    commands.Bind(CommandId::ExportToText, this, &FileCommandGroup::ExportToText);
    commands.Bind(CommandId::FilePrint, this, &FileCommandGroup::Print);
    commands.Bind(CommandId::PrintPreview, this, &FileCommandGroup::PrintPreview);
}

void FileCommandGroup::ImportCsv() {
    std::optional<CsvCardsChosen> chosen = AskForCsvCards(ui_, CurrentCardTime());
    if (!chosen)
        return;
    CardDocument* doc = frame_.ActiveDocument();
    // An open file that holds something: the user says whether the cards join it. A new,
    // empty document (the welcome panel's import makes one) simply takes them.
    if (doc != nullptr && (doc->HasCards() || !doc->PathName().isEmpty())) {
        switch (AskImportTarget(ui_, *chosen, doc->Title().toStdString())) {
            case ImportTarget::OpenFile:
                break;
            case ImportTarget::NewFile:
                doc = nullptr;
                break;
            case ImportTarget::Cancel:
                for (Card& card : chosen->cards)
                    card.ForEachText([](std::string& text) { SecureWipe(text); });
                return;
        }
    }
    if (doc == nullptr && frame_.NewDocument() != nullptr)
        doc = frame_.ActiveDocument();
    if (doc == nullptr)
        return;
    const std::string message = CsvImportedMessage(*chosen);
    // The list shows the one category the cards went to, or all of them.
    const std::vector<std::string> categories = CategoryCountLines(CountPerCategory(chosen->cards));
    const QString shown = QString::fromStdString(
        categories.size() == 1 ? CategoryDisplayName(chosen->cards.front().Category())
                               : std::string(kShowAll));
    // One action: Undo takes the whole import back.
    ImportCards(doc->Model(), chosen->cards, ChangeTimeNow());
    // The user decides when to save: the cards are in the document, not yet in its file.
    doc->SetModifiedFlag(true);
    doc->UpdateAllViews(shown);
    Tell(ui_, message, MsgCaption::Application, MsgIcon::Information);
}

void FileCommandGroup::MergeFrom() {
    CardDocument* doc = frame_.ActiveDocument();
    if (doc == nullptr || doc->IsLocked())
        return;
    FileDialogRequest request;
    request.title = msg::kMergeFromTitle;
    request.filter = msg::kMergeFilter;
    request.mustExist = true;
    if (!doc->PathName().isEmpty())
        request.initialName = QFileInfo(doc->PathName()).absolutePath().toStdString() + "/";
    const std::optional<FileDialogAnswer> chosen = ui_.OpenFileName(request);
    if (!chosen || chosen->path.empty())
        return;
    const DocumentModel::MergeOutcome outcome =
        doc->MergeFrom(QString::fromStdString(chosen->path));
    // Merged, not saved: the user saves, or takes it back with Undo Merge.
    if (outcome.merged)
        Tell(ui_, DescribeMergeReport(outcome.report), MsgCaption::Application,
             MsgIcon::Information);
}

void FileCommandGroup::ExportToText() {
    CardDocument* doc = frame_.ActiveDocument();
    if (!doc)
        return;
    QStringList openDocuments;
    for (DocumentWindow* child : frame_.Children())
        openDocuments << child->Document().PathName();
    OnExportToText(*doc, ui_, openDocuments);
}

void FileCommandGroup::Print() {
    CardDocument* doc = frame_.ActiveDocument();
    CardListView* view = frame_.ActiveView();
    if (doc && view)
        OnFilePrint(*doc, *view, profile_, &frame_);
}

void FileCommandGroup::PrintPreview() {
    CardDocument* doc = frame_.ActiveDocument();
    CardListView* view = frame_.ActiveView();
    if (doc && view)
        OnFilePrintPreview(*doc, *view, profile_, &frame_, frame_.Categories());
}

}  // namespace tessaline

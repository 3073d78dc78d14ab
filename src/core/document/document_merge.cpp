// The document's side of merging: other files chosen by the user, the document's own file
// changed on disk, and the conflict copies a sync program leaves beside it.

#include "core/base/fill_text.h"
#include "core/base/message_texts.h"
#include "core/base/secure_wipe.h"
#include "core/cards/card_versions.h"
#include "core/document/document_host.h"
#include "core/document/document_model.h"
#include "core/document/interactive_file_io.h"
#include "core/document/merge_texts.h"
#include "core/document/whole_change.h"
#include "core/file/sync_conflict_copies.h"
#include "core/platform/desktop_trash.h"
#include "core/platform/user_answers.h"
#include "core/prefs/date_format.h"

namespace tessaline {

namespace {

void Add(MergeReport& sum, const MergeReport& one) {
    sum.added += one.added;
    sum.updated += one.updated;
    sum.mergedFieldByField += one.mergedFieldByField;
    sum.versionsToHistory += one.versionsToHistory;
    sum.deleted += one.deleted;
    sum.keptTwice += one.keptTwice;
    sum.otherChanges = sum.otherChanges || one.otherChanges;
}

// "3 cards came from another device"; what else changed when no card came.
std::string WhatCameText(const MergeReport& report) {
    const int came = report.CardsThatCame();
    if (came == 1)
        return msg::kOneCardCame;
    if (came > 1)
        return Fill(msg::kCardsCame, std::to_string(came));
    return DescribeMergeReport(report);
}

// Reads data with password as the only answer to the password question.
ReadResult ReadWithPassword(std::span<const std::uint8_t> data, ReadRequest request,
                            std::string_view password) {
    bool asked = false;
    request.askPassword = [&](const std::string&, const std::string&) {
        if (asked || password.empty())
            return std::optional<std::string>();
        asked = true;
        return std::optional<std::string>(std::string(password));
    };
    return ReadDataFile(data, request);
}

}  // namespace

std::optional<ReadResult> DocumentModel::ReadFileToMerge(const std::string& path,
                                                         std::vector<LockedText>& known) {
    const std::string name = FileTitleOf(path);
    auto refuse = [&](const std::string& text) {
        ui_.Message(
            MessageRequest{text, MsgCaption::Application, MsgIcon::Warning, MsgButtons::Ok});
        return std::optional<ReadResult>();
    };
    if (!path_.empty() && (path == path_ || SameExistingFile(path, path_)))
        return refuse(Fill(msg::kMergeSameFile, name));
    FileError error;
    std::optional<std::vector<std::uint8_t>> data = ReadWholeFile(path, error);
    if (!data)
        return refuse(Fill(msg::kMergeCannotRead, name, error.what));
    WipeOnExit wipe{*data};

    // The passwords known open the file without a question when one fits; the reader's
    // messages about a wrong one are not shown, since nobody typed it.
    const int dateFormat = DateFormatIndex(profile_);
    ReadResult read;
    bool opened = false;
    for (const LockedText& password : known) {
        read =
            ReadWithPassword(*data, ReadRequestFor({ui_, dateFormat, name, ""}), password.View());
        opened = read.ok;
        if (read.ok || !read.wrongPassword)
            break;
    }
    if (opened) {
        TellAll(ui_, read.messages);
    } else {
        // Asked, again after a wrong password, until the right one or Cancel.
        for (;;) {
            read = ReadDataFileWithUser(*data, {ui_, dateFormat, name, ""});
            if (read.ok)
                break;
            if (!read.wrongPassword) {
                // Cancel is the user's own choice: nothing to tell them about.
                if (!read.cancelled || !read.messages.empty())
                    refuse(Fill(msg::kMergeNotOpened, name));
                return std::nullopt;
            }
        }
        if (!read.state.encryptionPassword.empty())
            known.push_back(read.state.encryptionPassword);
    }
    // Merging part of a file could bring back what the rest of it deleted.
    if (read.ReadInPart())
        return refuse(Fill(msg::kMergeDamaged, name));
    if (read.state.encryptOnSave && !state_.encryptOnSave)
        return refuse(Fill(msg::kMergeEncryptedIntoPlain, name, title_));
    return read;
}

DocumentModel::MergeOutcome DocumentModel::MergeFiles(const std::vector<std::string>& paths,
                                                      MergeFailure onFailure) {
    MergeOutcome outcome;
    if (locked_)
        return outcome;
    if (readOnly_) {
        ui_.Message(MessageRequest{Fill(msg::kMergeIntoReadOnly, title_), MsgCaption::Application,
                                   MsgIcon::Warning, MsgButtons::Ok});
        return outcome;
    }
    std::vector<LockedText> known;
    if (!state_.encryptionPassword.empty())
        known.push_back(state_.encryptionPassword);
    std::vector<std::pair<std::string, ReadResult>> reads;
    for (const std::string& path : paths) {
        std::optional<ReadResult> read = ReadFileToMerge(path, known);
        if (read)
            reads.emplace_back(path, std::move(*read));
        else if (onFailure == MergeFailure::MergeNothing)
            return outcome;
    }
    const std::int64_t now = ChangeTimeNow().ms;
    RecordWholeChange(*this, msg::kMergeAction, [&] {
        for (auto& [path, read] : reads) {
            const MergeReport one = MergeInto(*cards_, *read.cards, FileTitleOf(path), now);
            Add(outcome.report, one);
            outcome.perFile.emplace_back(path, one);
        }
    });
    outcome.merged = !outcome.perFile.empty();
    return outcome;
}

DocumentModel::DiskChange DocumentModel::TakeChangesFromDisk() {
    if (path_.empty() || readOnly_ || !IsKnownFile(path_))
        return DiskChange::None;
    if (locked_) {
        // Unlocking a document whose cards left memory reads the file again anyway; one
        // that keeps its unsaved changes sealed merges then.
        if (!sealedChanges_)
            return DiskChange::None;
        diskMergeWhenUnlocked_ = true;
        return DiskChange::WhenUnlocked;
    }
    // Plain and compatible files have no card identities to match by: a change to them is
    // left to the save's question, where the user decides which version to keep.
    if (Layout() != FileLayout::Sealed)
        return DiskChange::None;
    if (CompareWithDisk(known_->print, path_) != DiskState::Changed)
        return DiskChange::None;
    FileError error;
    std::optional<std::vector<std::uint8_t>> data = ReadWholeFile(path_, error);
    if (!data)
        return DiskChange::None;
    WipeOnExit wipe{*data};
    const FileFingerprint print = FingerprintOf(*data, path_);
    if (diskNotMerged_ && diskNotMerged_->SameContents(print))
        return DiskChange::NotMerged;
    const std::string name = FileTitleOf(path_);
    auto notMerged = [&](const char* text) {
        diskNotMerged_ = print;
        if (text != nullptr && host_)
            host_->ShowStatusText(Fill(text, name));
        return DiskChange::NotMerged;
    };
    // Nobody is asked: only the document's own password is tried.
    ReadResult read =
        ReadWithPassword(*data, ReadRequestFor({ui_, DateFormatIndex(profile_), name, ""}),
                         state_.encryptionPassword.View());
    if (read.wrongPassword || read.cancelled)
        return notMerged(msg::kDiskChangeWrongPassword);
    if (!read.ok || read.ReadInPart())
        return notMerged(msg::kDiskChangeDamaged);
    // Made into another layout elsewhere: no identities to merge by.
    if (read.state.readSealedLayout != 2)
        return notMerged(nullptr);

    const bool wasModified = modified_;
    const std::int64_t now = ChangeTimeNow().ms;
    MergeReport report;
    RecordWholeChange(*this, msg::kMergeAction,
                      [&] { report = MergeInto(*cards_, *read.cards, name, now); });
    // The merge gives the same cards whichever copy goes into which: when the file's cards
    // take nothing from the document's, the file already holds what the document holds.
    const bool fileHoldsAll = !MergeInto(*read.cards, *cards_, name, now).ChangedAnything();
    Remember(path_, *data);
    diskNotMerged_.reset();
    // Saving a file that holds all of it would only make the other devices read it again.
    if (!wasModified && fileHoldsAll)
        SetModified(false);
    if (host_ && report.ChangedAnything())
        host_->ShowStatusText(WhatCameText(report));
    return DiskChange::Merged;
}

bool DocumentModel::OfferConflictCopies() {
    if (path_.empty() || locked_ || readOnly_)
        return false;
    const std::vector<std::string> copies = SyncConflictCopiesOf(path_);
    if (copies.empty())
        return false;
    std::string set;
    for (const std::string& copy : copies)
        set += copy + '\n';
    if (!askedConflictCopies_.insert(set).second)
        return false;
    const std::string name = FileTitleOf(path_);
    const std::string question =
        copies.size() == 1 ? Fill(msg::kConflictCopy, "1", name)
                           : Fill(msg::kConflictCopies, std::to_string(copies.size()), name);
    if (ui_.Message(MessageRequest{question, MsgCaption::Application, MsgIcon::Question,
                                   MsgButtons::YesNo}) != MsgAnswer::Yes)
        return false;
    const MergeOutcome outcome = MergeFiles(copies, MergeFailure::SkipFile);
    // The copies stay until what they held is in the file.
    if (!outcome.merged || !Save())
        return outcome.merged;
    for (const auto& [copy, report] : outcome.perFile) {
        const TrashOutcome trashed = MoveToTrash(copy);
        if (!trashed.moved) {
            ui_.Message(MessageRequest{Fill(msg::kCopyNotTrashed, FileTitleOf(copy), trashed.why),
                                       MsgCaption::Application, MsgIcon::Warning, MsgButtons::Ok});
        }
    }
    if (host_)
        host_->ShowStatusText(DescribeMergeReport(outcome.report));
    return true;
}

}  // namespace tessaline

// merge: bring other copies of a data file (and the conflict copies a sync program left
// beside it) into it, through the same document code as the window's Merge From.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "cli/cli_arguments.h"
#include "cli/cli_context.h"
#include "cli/commands.h"
#include "core/document/document_model.h"
#include "core/file/file_fingerprint.h"
#include "core/file/sync_conflict_copies.h"
#include "core/platform/desktop_trash.h"

namespace tessaline::cli {

namespace {

// Every operand names a file that exists, and none is the target; false after saying why.
int CheckOperands(const std::string& target, const std::vector<std::string>& others,
                  CliContext& ctx) {
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) {
        ctx.ErrorAbout(target, std::strerror(errno));
        return kExitFailed;
    }
    for (const std::string& other : others) {
        if (::stat(other.c_str(), &st) != 0) {
            ctx.ErrorAbout(other, std::strerror(errno));
            return kExitFailed;
        }
        if (other == target || SameExistingFile(other, target)) {
            ctx.ErrorAbout(other, "is the target itself; name the other copies to merge into it");
            return kExitUsage;
        }
    }
    return kExitOk;
}

}  // namespace

int RunMerge(const CliRequest& request, CliContext& ctx) {
    const std::string& target = request.files.front();
    std::vector<std::string> others(request.files.begin() + 1, request.files.end());
    std::vector<std::string> copies;
    if (request.conflicts) {
        copies = SyncConflictCopiesOf(target);
        for (const std::string& copy : copies) {
            if (std::find(others.begin(), others.end(), copy) == others.end())
                others.push_back(copy);
        }
    }
    if (others.empty()) {
        if (!request.conflicts) {
            ctx.Error("merge needs the files to merge into TARGET, or --conflicts");
            return kExitUsage;
        }
        ctx.out << target << ": no conflicting copies beside it\n";
        return kExitOk;
    }
    if (const int checked = CheckOperands(target, others, ctx); checked != kExitOk)
        return checked;

    ctx.answers.SetSubject(target);
    auto doc = std::make_unique<DocumentModel>(ctx.answers, ctx.profile, nullptr);
    if (!doc->Open(target, ""))
        return kExitFailed;
    ctx.answers.SetSubject("");
    const DocumentModel::MergeOutcome outcome =
        doc->MergeFiles(others, DocumentModel::MergeFailure::MergeNothing);
    if (!outcome.merged) {
        ctx.ErrorAbout(target, "nothing was merged; the file is unchanged");
        return kExitFailed;
    }
    for (const auto& [path, report] : outcome.perFile)
        ctx.out << path << ": " << DescribeMergeReport(report) << '\n';
    if (request.dryRun) {
        ctx.out << target << ": not written (--dry-run)\n";
        return kExitOk;
    }
    if (outcome.report.ChangedAnything()) {
        ctx.answers.SetSubject(target);
        const bool saved = doc->Save();
        ctx.answers.SetSubject("");
        if (!saved) {
            ctx.ErrorAbout(target, "not changed");
            return kExitFailed;
        }
        ctx.out << target << ": merged and saved\n";
    } else {
        ctx.out << target << ": already holds everything; not written\n";
    }
    // The copies merged are in the file now: they go to the trash, never deleted.
    for (const std::string& copy : copies) {
        const TrashOutcome trashed = MoveToTrash(copy);
        if (trashed.moved)
            ctx.out << copy << ": moved to the trash\n";
        else
            ctx.ErrorAbout(copy,
                           "merged, but left where it is: it could not be moved to the "
                           "trash (" +
                               trashed.why + ")");
    }
    return kExitOk;
}

}  // namespace tessaline::cli

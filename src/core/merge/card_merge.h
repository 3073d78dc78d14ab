#pragma once
// Bringing two copies of one file together (Merge From, the command line's merge, a file
// changed on disk, a sync program's conflict copy). Nothing either copy had is dropped.
//
// Cards with identities are matched by identity:
// - a card only one copy has is taken, unless the other copy's tombstone for it is newer
//   than the card's modified time (then it stays deleted, or is deleted on our side);
// - a card changed on one side only (the other side's version is in its history, or the
//   same) takes that side's version;
// - a card changed on both sides is merged field by field against the newest version both
//   histories share: a field changed on one side takes that change, a field changed on
//   both takes the newer version's value. The versions of both sides go into the history
//   when the result is neither of them. Without a shared version the newer version wins
//   and the other goes into the history;
// - being in the recycle bin is one more field, with its own time: the time the card went
//   there, or when it is not there, the card's modified time (Restore stamps it). The
//   later of the two sides wins, so an edit made after the other side recycled the card
//   brings it back, and a restore after the recycling too;
// - tombstones are united (the newest time per identity; those older than a year dropped)
//   and histories united by modified time without duplicates, trimmed to our history size.
// Cards without identities (older layouts) are matched by category, name and user ID:
// equal cards are one; different ones are both kept, theirs with " (from NAME)" added to
// its name. The result's cards are the same whichever copy is merged into which.

#include <cstdint>
#include <string>

#include "core/cards/card_collection.h"

namespace tessaline {

struct MergeReport {
    int added = 0;               // cards only the other side had
    int updated = 0;             // changed on the other side only: its version taken
    int mergedFieldByField = 0;  // changed on both sides
    int versionsToHistory = 0;   // versions a two-sided change moved into history
    int deleted = 0;             // deleted (recycled or tombstoned) by the other side
    int keptTwice = 0;           // no identities: differing cards kept both
    // Anything else of ours that changed: tombstones, histories, times, a restore.
    bool otherChanges = false;

    // True when ours changed at all (tombstones and histories included).
    bool ChangedAnything() const;
    int CardsThatCame() const;  // added + updated + mergedFieldByField + deleted
};

// Merges theirs into ours (ours changes in place, theirs is read only). theirName is the
// other file's name for " (from NAME)". nowMs is used for tombstone expiry. Cards keep their
// order in our lists; cards that come or change category go to the end of their category's
// list (or of the recycle bin). History size: ours.HistorySize(). The handheld's deleted
// cards are left as they are.
MergeReport MergeInto(CardCollection& ours, const CardCollection& theirs,
                      const std::string& theirName, std::int64_t nowMs);

// One line for people: "2 cards added, 1 updated, ..."; "Nothing to merge." when nothing
// changed.
std::string DescribeMergeReport(const MergeReport& report);

}  // namespace tessaline

#pragma once
// The rules of a card's life that need no document: when it was made and changed, the
// earlier versions it keeps, and how long what is left of a card deleted for good is kept.

#include <cstdint>
#include <vector>

#include "core/cards/card.h"
#include "core/cards/card_collection.h"

namespace tessaline {

// The moment of a change: milliseconds since 1970 UTC, and the same moment as the 32-bit
// card time stamp older layouts keep (seconds since 1904, local time).
struct ChangeTime {
    std::int64_t ms = 0;
    std::uint32_t legacy = 0;
};
// Now.
ChangeTime ChangeTimeNow();
// The moment ms stands for, with its card time stamp.
ChangeTime ChangeTimeOfMs(std::int64_t ms);

// A card that did not exist before: a new identity, created and modified now.
void StampNewCard(Card& card, std::int64_t nowMs);
// A card read from a layout that keeps no identity gets one the first time it changes.
void GiveIdentityIfNone(Card& card);

// The card as one version of itself: complete, without the earlier versions.
Card VersionOf(const Card& card);
// Whether two versions say the same: texts, category, flags and optional fields (times,
// identity and history aside).
bool SameContent(const Card& a, const Card& b);
// Appends version (its own history dropped) to the card's history and keeps only the
// newest historySize versions (0 = none).
void AddToHistory(Card& card, Card version, int historySize);
// Drops the oldest versions beyond historySize.
void TrimHistory(Card& card, int historySize);
// Makes the card's earlier version at index (0 = the oldest) current again: that version
// leaves the history and the current one joins it, so nothing is lost. The identity, the
// creation time, the handheld fields and the recycle-bin time stay. False for an index
// outside the history.
bool MakeVersionCurrent(Card& card, std::size_t index);

// What is left of a card that goes for good (its tombstone is the caller's): its earlier
// versions are wiped; a card the handheld knows (it has a record ID) goes to the deleted
// cards with its deleted mark and only what sync needs (name, category, handheld fields);
// any other card is wiped and emptied. The caller has taken it out of its list. True when
// it went to the deleted cards.
bool LeaveForGood(CardCollection& cards, Card& card);

// How long a tombstone is kept: a year.
inline constexpr std::int64_t kTombstoneKeepMs = 365LL * 24 * 60 * 60 * 1000;
// Drops the tombstones older than a year at nowMs (done when a file is saved).
void DropOldTombstones(std::vector<Tombstone>& tombstones, std::int64_t nowMs);

}  // namespace tessaline

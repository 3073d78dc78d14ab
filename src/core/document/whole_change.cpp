#include "core/document/whole_change.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/base/secure_wipe.h"
#include "core/document/card_change.h"
#include "core/document/document_model.h"

namespace tessaline {

namespace {

// Every card as it was and where, wiped when done with.
struct CardsBefore {
    struct Was {
        Card card;
        CardListPlace place;
        bool taken = false;
    };
    std::unordered_map<const Card*, Was> cards;
    ~CardsBefore() {
        for (auto& [pointer, was] : cards) {
            if (!was.taken)
                was.card.ForEachText([](std::string& text) { SecureWipe(text); });
        }
    }
};

}  // namespace

bool RecordWholeChange(DocumentModel& doc, std::string name, const std::function<void()>& change) {
    CardCollection& cards = doc.Cards();
    CardsBefore before;
    cards.ForEachOwnedCard([&](Card& card) {
        before.cards.emplace(&card, CardsBefore::Was{card, CardListPlaceOf(cards, &card), false});
    });
    const std::vector<Tombstone> tombstonesBefore = cards.Tombstones();

    change();

    CardChange recorded(doc, std::move(name));
    bool changed = false;
    cards.ForEachOwnedCard([&](Card& card) {
        const CardListPlace now = CardListPlaceOf(cards, &card);
        auto it = before.cards.find(&card);
        if (it == before.cards.end()) {
            // A card the change made; one it made and dropped again is nothing.
            if (now.list != kNoCardList) {
                recorded.Made(&card);
                recorded.Placed(&card, now);
                changed = true;
            }
            return;
        }
        CardsBefore::Was& was = it->second;
        if (was.place == now && was.card == card)
            return;
        was.taken = true;
        recorded.KeepAsWas(&card, std::move(was.card), was.place);
        recorded.Placed(&card, now);
        changed = true;
    });
    // Tombstones are only ever added, at the end of the list.
    const std::vector<Tombstone>& after = cards.Tombstones();
    for (const Tombstone& tombstone : after) {
        if (std::find(tombstonesBefore.begin(), tombstonesBefore.end(), tombstone) ==
            tombstonesBefore.end()) {
            recorded.TombstoneAdded(tombstone);
            changed = true;
        }
    }
    if (changed)
        recorded.Commit();
    return changed;
}

}  // namespace tessaline

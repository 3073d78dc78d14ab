// Merges documents read from arbitrary bytes as the second sealed layout's payload: the
// whole input merged into a second reading of itself, and, when the first two bytes give
// the length of a first payload (little endian) followed by a second, the second merged
// into the first. Whatever the documents hold (damaged ones too: identities twice, cards
// in the wrong list), the merge must neither crash nor list a card twice, and every card
// of theirs with an identity must be in ours afterwards unless a tombstone newer than it
// deleted it. A breach aborts.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <span>

#include "core/cards/card_collection.h"
#include "core/cards/categories.h"
#include "core/file/sealed_payload.h"
#include "core/merge/card_merge.h"

namespace {

using namespace tessaline;

// Far enough from the times a seed holds that no tombstone expires.
constexpr std::int64_t kNowMs = 0;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "merge: %s\n", what);
    std::abort();
}

template <typename F>
void ForEachListed(const CardCollection& cards, F&& f) {
    for (int code = 0; code < kCategoryCount; ++code) {
        for (const Card* card : cards.List(code))
            f(*card);
    }
    for (const Card* card : cards.RecycleBin())
        f(*card);
}

void MergeAndCheck(std::span<const std::uint8_t> oursBytes,
                   std::span<const std::uint8_t> theirsBytes) {
    CardCollection ours;
    CardCollection theirs;
    if (!DecodePayload(oursBytes, 0, ours).ok || !DecodePayload(theirsBytes, 0, theirs).ok)
        return;
    std::set<const Card*> before;
    ForEachListed(ours, [&](const Card& card) { before.insert(&card); });
    if (before.size() != static_cast<std::size_t>(ours.LiveCardCount() + ours.RecycleBin().Count()))
        return;  // a card listed twice by the reader is not the merge's doing
    const MergeReport report = MergeInto(ours, theirs, "theirs", kNowMs);
    (void)DescribeMergeReport(report);

    std::set<const Card*> listed;
    std::set<CardIdentity> identities;
    ForEachListed(ours, [&](const Card& card) {
        if (!listed.insert(&card).second)
            Fail("a card is listed twice");
        identities.insert(card.Identity());
    });
    ForEachListed(theirs, [&](const Card& card) {
        if (!HasIdentity(card.Identity()) || identities.contains(card.Identity()))
            return;
        for (const Tombstone& t : ours.Tombstones()) {
            if (t.identity == card.Identity() && t.deletedMs > card.ModifiedMs())
                return;
        }
        Fail("a card of theirs was lost");
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    MergeAndCheck(input, input);
    if (size >= 2) {
        const std::size_t first = static_cast<std::size_t>(data[0] | data[1] << 8);
        if (first <= size - 2)
            MergeAndCheck(input.subspan(2, first), input.subspan(2 + first));
    }
    return 0;
}

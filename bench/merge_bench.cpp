// Merging two copies of one document that went apart: 10,000 and 100,000 cards with two
// earlier versions each, where the other copy changed one card in ten, both changed one in
// fifty, the other recycled one in a hundred, deleted one in a hundred for good and added
// one in a hundred. The cost must grow with the cards.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_cards.h"
#include "core/cards/card_collection.h"
#include "core/cards/card_versions.h"
#include "core/cards/categories.h"
#include "core/merge/card_merge.h"

namespace {

using namespace tessaline;

constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr std::int64_t kNowMs = kStartMs + 1'000'000;

CardIdentity IdentityOf(std::uint32_t n) {
    CardIdentity id{};
    for (int i = 0; i < 4; ++i)
        id[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
    id[15] = 0x5A;
    return id;
}

// The document both copies started from: identities, times and two earlier versions.
std::vector<Card> Shared(int count) {
    CardCollection filled;
    bench::FillCards(filled, count);
    std::vector<Card> cards;
    cards.reserve(static_cast<std::size_t>(count));
    std::uint32_t n = 0;
    for (int code = 0; code < kCategoryCount; ++code) {
        for (const Card* c : filled.List(code)) {
            Card card = *c;
            card.SetIdentity(IdentityOf(++n));
            card.SetCreatedMs(kStartMs);
            card.SetModifiedMs(kStartMs);
            for (int v = 1; v <= 2; ++v) {
                Card next = card;
                next.SetPassword(card.Password() + "-" + std::to_string(v));
                next.SetModifiedMs(kStartMs + v);
                AddToHistory(next, card, kDefaultHistorySize);
                card = std::move(next);
            }
            cards.push_back(std::move(card));
        }
    }
    return cards;
}

void Fill(CardCollection& into, const std::vector<Card>& cards) {
    for (const Card& c : cards) {
        Card* kept = into.Adopt(c);
        if (kept->RecycledMs() > 0)
            into.RecycleBin().AddCard(kept);
        else
            into.AddCardToCategory(kept->Category(), kept);
    }
}

Card Changed(const Card& card, std::int64_t ms, const std::string& note) {
    Card next = card;
    next.SetNote(note);
    next.SetModifiedMs(ms);
    AddToHistory(next, card, kDefaultHistorySize);
    return next;
}

struct Copies {
    std::vector<Card> ours;
    CardCollection theirs;
};

Copies& CopiesOf(int count) {
    static std::map<int, std::unique_ptr<Copies>> made;
    std::unique_ptr<Copies>& copies = made[count];
    if (!copies) {
        copies = std::make_unique<Copies>();
        const std::vector<Card> shared = Shared(count);
        std::vector<Card> theirs;
        for (std::size_t i = 0; i < shared.size(); ++i) {
            const Card& card = shared[i];
            Card ours = card;
            if (i % 100 == 7) {
                copies->theirs.Tombstones().push_back({card.Identity(), kStartMs + 50});
            } else if (i % 100 == 3) {
                Card recycled = card;
                recycled.SetRecycledMs(kStartMs + 40);
                theirs.push_back(std::move(recycled));
            } else if (i % 50 == 1) {
                ours = Changed(card, kStartMs + 20, "ours");
                Card both = Changed(card, kStartMs + 30, card.Note());
                both.SetUserId("theirs");
                theirs.push_back(std::move(both));
            } else if (i % 10 == 5) {
                theirs.push_back(Changed(card, kStartMs + 10, "theirs"));
            } else {
                theirs.push_back(card);
            }
            copies->ours.push_back(std::move(ours));
            if (i % 100 == 9) {
                Card added = card;
                added.SetIdentity(IdentityOf(static_cast<std::uint32_t>(count + i + 1)));
                theirs.push_back(std::move(added));
            }
        }
        Fill(copies->theirs, theirs);
    }
    return *copies;
}

void BM_Merge(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Copies& copies = CopiesOf(count);
    for (auto _ : state) {
        state.PauseTiming();
        auto ours = std::make_unique<CardCollection>();
        Fill(*ours, copies.ours);
        state.ResumeTiming();
        const MergeReport report = MergeInto(*ours, copies.theirs, "theirs.tse", kNowMs);
        if (report.added == 0 || report.mergedFieldByField == 0 || report.deleted == 0)
            state.SkipWithError("the copies did not merge as made");
        benchmark::DoNotOptimize(report.updated);
        state.PauseTiming();
        ours.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_Merge)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

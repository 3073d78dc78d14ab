#include "core/merge/card_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/cards/card_collection.h"
#include "core/cards/card_versions.h"
#include "core/cards/categories.h"

namespace tessaline {
namespace {

// Times in the cases are small; a tombstone is kept for a year after its time.
constexpr std::int64_t kNow = 10'000;

CardIdentity Id(int n) {
    CardIdentity id{};
    id[0] = static_cast<std::uint8_t>(n);
    id[15] = 0xA5;
    return id;
}

Card MakeCard(int id, const std::string& name, std::int64_t modifiedMs, int category = 3) {
    Card card;
    if (id != 0)
        card.SetIdentity(Id(id));
    card.SetName(name);
    card.SetUserId("user-" + name);
    card.SetPassword("pw-" + name);
    card.SetCategory(static_cast<std::uint8_t>(category));
    card.SetCreatedMs(modifiedMs);
    card.SetModifiedMs(modifiedMs);
    return card;
}

Card* Put(CardCollection& cards, Card card) {
    const bool bin = card.RecycledMs() > 0;
    const int code = card.Category();
    Card* kept = cards.Adopt(std::move(card));
    if (bin)
        cards.RecycleBin().AddCard(kept);
    else
        cards.AddCardToCategory(code, kept);
    return kept;
}

// A new version of the card made at ms: the one it replaces goes to its history.
Card Edited(Card card, std::int64_t ms, const std::function<void(Card&)>& change) {
    AddToHistory(card, card, 100);
    change(card);
    card.SetModifiedMs(ms);
    return card;
}

Card Recycled(Card card, std::int64_t ms) {
    card.SetRecycledMs(ms);
    return card;
}

// A version as the tests compare it: what it says and when.
std::string VersionText(const Card& c) {
    std::string s = c.Name() + "|" + c.Address() + "|" + c.UserId() + "|" + c.Password() + "|" +
                    c.Note() + "|c" + std::to_string(c.Category()) + "|a" +
                    std::to_string(c.Attributes()) + "|e" +
                    std::to_string(c.ExpiresMs().value_or(-1)) + "|o" + c.OtpUri();
    for (const std::string& tag : c.Tags())
        s += "|tag:" + tag;
    for (const CustomField& f : c.CustomFields())
        s += "|f:" + f.name + "=" + f.value;
    return s + "@" + std::to_string(c.ModifiedMs());
}

// Every card as the user sees it, keyed by where it is: list, then identity or name.
std::map<std::string, std::string> CardsOf(const CardCollection& cards) {
    std::map<std::string, std::string> out;
    auto add = [&](const std::string& list, const Card* c) {
        std::string key = list + ":";
        for (std::uint8_t b : c->Identity())
            key += std::to_string(b) + ".";
        key += c->Name();
        std::string text = VersionText(*c) + " bin " + std::to_string(c->RecycledMs());
        for (const Card& v : c->History())
            text += "\n  " + VersionText(v);
        out[key] = text;
    };
    for (int code = 0; code < kCategoryCount; ++code) {
        for (const Card* c : cards.List(code))
            add("list" + std::to_string(code), c);
    }
    for (const Card* c : cards.RecycleBin())
        add("bin", c);
    return out;
}

std::set<std::string> TombstonesOf(const CardCollection& cards) {
    std::set<std::string> out;
    for (const Tombstone& t : cards.Tombstones())
        out.insert(std::to_string(t.identity[0]) + "@" + std::to_string(t.deletedMs));
    return out;
}

const Card* Listed(const CardCollection& cards, int id) {
    for (int code = 0; code < kCategoryCount; ++code) {
        for (const Card* c : cards.List(code))
            if (c->Identity() == Id(id))
                return c;
    }
    return nullptr;
}

const Card* Binned(const CardCollection& cards, int id) {
    for (const Card* c : cards.RecycleBin())
        if (c->Identity() == Id(id))
            return c;
    return nullptr;
}

std::vector<std::string> HistoryOf(const Card& card) {
    std::vector<std::string> out;
    for (const Card& v : card.History())
        out.push_back(VersionText(v));
    return out;
}

// The shared starting point of most cases: card 1 "Bank" made at 100.
const Card kBank = MakeCard(1, "Bank", 100);

struct MergeCase {
    const char* name;
    // Fills the two copies (a is merged into first, then b into a second time).
    std::function<void(CardCollection& a, CardCollection& b)> fill;
    // Checks the merged cards (whichever way round they were merged).
    std::function<void(const CardCollection& merged)> check;
    // The report of merging b into a.
    MergeReport report;
};

void ExpectReport(const MergeReport& want, const MergeReport& got) {
    EXPECT_EQ(want.added, got.added);
    EXPECT_EQ(want.updated, got.updated);
    EXPECT_EQ(want.mergedFieldByField, got.mergedFieldByField);
    EXPECT_EQ(want.versionsToHistory, got.versionsToHistory);
    EXPECT_EQ(want.deleted, got.deleted);
    EXPECT_EQ(want.keptTwice, got.keptTwice);
}

MergeReport Report(int added, int updated, int merged, int toHistory, int deleted) {
    MergeReport r;
    r.added = added;
    r.updated = updated;
    r.mergedFieldByField = merged;
    r.versionsToHistory = toHistory;
    r.deleted = deleted;
    return r;
}

const MergeCase kCases[] = {
    {"only one side has the card",
     [](CardCollection& a, CardCollection& b) {
         Put(a, kBank);
         Put(b, kBank);
         Put(b, MakeCard(2, "Shop", 200, 5));
     },
     [](const CardCollection& m) {
         ASSERT_NE(Listed(m, 2), nullptr);
         EXPECT_EQ(Listed(m, 2)->Category(), 5);
         EXPECT_EQ(m.List(5).CardAt(m.List(5).Count() - 1)->Name(), "Shop");
     },
     Report(1, 0, 0, 0, 0)},
    {"changed on one side",
     [](CardCollection& a, CardCollection& b) {
         Put(a, kBank);
         Put(b, Edited(kBank, 200, [](Card& c) { c.SetPassword("new"); }));
     },
     [](const CardCollection& m) {
         const Card* c = Listed(m, 1);
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->Password(), "new");
         EXPECT_EQ(c->ModifiedMs(), 200);
         EXPECT_EQ(HistoryOf(*c), std::vector<std::string>{VersionText(kBank)});
     },
     Report(0, 1, 0, 0, 0)},
    {"both sides changed different fields",
     [](CardCollection& a, CardCollection& b) {
         Put(a, Edited(kBank, 200, [](Card& c) { c.SetPassword("from a"); }));
         Put(b, Edited(kBank, 300, [](Card& c) { c.SetNote("from b"); }));
     },
     [](const CardCollection& m) {
         const Card* c = Listed(m, 1);
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->Password(), "from a");
         EXPECT_EQ(c->Note(), "from b");
         EXPECT_EQ(c->ModifiedMs(), 301);
         // The shared version and both sides' versions.
         ASSERT_EQ(c->History().size(), 3u);
         EXPECT_EQ(c->History()[0].Password(), "pw-Bank");
         EXPECT_EQ(c->History()[1].Password(), "from a");
         EXPECT_EQ(c->History()[2].Note(), "from b");
     },
     Report(0, 0, 1, 2, 0)},
    {"both sides changed the same field: the newer value, the other version in history",
     [](CardCollection& a, CardCollection& b) {
         Put(a, Edited(kBank, 300, [](Card& c) { c.SetPassword("newer"); }));
         Put(b, Edited(kBank, 200, [](Card& c) {
                 c.SetPassword("older");
                 c.SetTags({"kept"});
             }));
     },
     [](const CardCollection& m) {
         const Card* c = Listed(m, 1);
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->Password(), "newer");
         // The field only the older side changed still comes.
         EXPECT_EQ(c->Tags(), std::vector<std::string>{"kept"});
         ASSERT_EQ(c->History().size(), 3u);
         EXPECT_EQ(c->History()[1].Password(), "older");
         EXPECT_EQ(c->History()[2].Password(), "newer");
         EXPECT_EQ(c->History()[2].Tags(), std::vector<std::string>{});
     },
     Report(0, 0, 1, 2, 0)},
    {"both sides changed, nothing shared: the newer wins, the other in history",
     [](CardCollection& a, CardCollection& b) {
         Card older = MakeCard(1, "Bank", 100);
         older.SetPassword("one");
         Card newer = MakeCard(1, "Bank", 200);
         newer.SetPassword("two");
         Put(a, older);
         Put(b, newer);
     },
     [](const CardCollection& m) {
         const Card* c = Listed(m, 1);
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->Password(), "two");
         ASSERT_EQ(c->History().size(), 1u);
         EXPECT_EQ(c->History()[0].Password(), "one");
     },
     Report(0, 0, 1, 1, 0)},
    {"deleted on one side after the other side's edit: stays deleted",
     [](CardCollection& a, CardCollection& b) {
         a.Tombstones().push_back({Id(1), 300});
         Put(b, Edited(kBank, 200, [](Card& c) { c.SetNote("edit"); }));
     },
     [](const CardCollection& m) {
         EXPECT_EQ(Listed(m, 1), nullptr);
         EXPECT_EQ(Binned(m, 1), nullptr);
         EXPECT_EQ(TombstonesOf(m), std::set<std::string>{"1@300"});
     },
     Report(0, 0, 0, 0, 0)},
    {"edited on one side after the other side's delete: comes back",
     [](CardCollection& a, CardCollection& b) {
         a.Tombstones().push_back({Id(1), 150});
         Put(b, Edited(kBank, 200, [](Card& c) { c.SetNote("edit"); }));
     },
     [](const CardCollection& m) {
         const Card* c = Listed(m, 1);
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->Note(), "edit");
     },
     Report(1, 0, 0, 0, 0)},
    {"the other side deleted our card after our last change",
     [](CardCollection& a, CardCollection& b) {
         Put(a, kBank);
         Put(a, MakeCard(2, "Shop", 100));
         Put(b, MakeCard(2, "Shop", 100));
         b.Tombstones().push_back({Id(1), 250});
     },
     [](const CardCollection& m) {
         EXPECT_EQ(Listed(m, 1), nullptr);
         EXPECT_NE(Listed(m, 2), nullptr);
     },
     Report(0, 0, 0, 0, 1)},
    {"recycled after the other side's edit: in the bin with the edit",
     [](CardCollection& a, CardCollection& b) {
         Put(a, Recycled(kBank, 250));
         Put(b, Edited(kBank, 200, [](Card& c) { c.SetNote("edit"); }));
     },
     [](const CardCollection& m) {
         EXPECT_EQ(Listed(m, 1), nullptr);
         const Card* c = Binned(m, 1);
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->Note(), "edit");
         EXPECT_EQ(c->RecycledMs(), 250);
     },
     Report(0, 1, 0, 0, 0)},
    {"edited after the other side recycled: back from the bin with the edit",
     [](CardCollection& a, CardCollection& b) {
         Put(a, Recycled(kBank, 150));
         Put(b, Edited(kBank, 200, [](Card& c) { c.SetNote("edit"); }));
     },
     [](const CardCollection& m) {
         EXPECT_EQ(Binned(m, 1), nullptr);
         const Card* c = Listed(m, 1);
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->Note(), "edit");
         EXPECT_EQ(c->RecycledMs(), 0);
     },
     Report(0, 1, 0, 0, 0)},
    {"recycled on the other side",
     [](CardCollection& a, CardCollection& b) {
         Put(a, kBank);
         Put(b, Recycled(kBank, 150));
     },
     [](const CardCollection& m) {
         EXPECT_EQ(Listed(m, 1), nullptr);
         ASSERT_NE(Binned(m, 1), nullptr);
     },
     Report(0, 0, 0, 0, 1)},
    {"restored on the other side after both had it in the bin",
     [](CardCollection& a, CardCollection& b) {
         Put(a, Recycled(kBank, 150));
         Card restored = kBank;
         restored.SetModifiedMs(200);  // Restore stamps the card
         Put(b, restored);
     },
     [](const CardCollection& m) {
         EXPECT_EQ(Binned(m, 1), nullptr);
         const Card* c = Listed(m, 1);
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->ModifiedMs(), 200);
     },
     Report(0, 1, 0, 0, 0)},
    {"tombstones older than a year are dropped and delete nothing",
     [](CardCollection& a, CardCollection& b) {
         a.Tombstones().push_back({Id(1), kNow - kTombstoneKeepMs - 1});
         a.Tombstones().push_back({Id(7), kNow - 10});
         b.Tombstones().push_back({Id(7), kNow - 5});
         b.Tombstones().push_back({Id(8), kNow - kTombstoneKeepMs});
         Put(b, kBank);
     },
     [](const CardCollection& m) {
         EXPECT_NE(Listed(m, 1), nullptr);
         EXPECT_EQ(TombstonesOf(m),
                   (std::set<std::string>{"7@" + std::to_string(kNow - 5),
                                          "8@" + std::to_string(kNow - kTombstoneKeepMs)}));
     },
     Report(1, 0, 0, 0, 0)},
    {"overlapping histories are united without duplicates",
     [](CardCollection& a, CardCollection& b) {
         const Card v2 = Edited(kBank, 200, [](Card& c) { c.SetNote("2"); });
         const Card v3 = Edited(v2, 300, [](Card& c) { c.SetNote("3"); });
         Put(a, v3);
         Put(b, Edited(v3, 400, [](Card& c) { c.SetNote("4"); }));
     },
     [](const CardCollection& m) {
         const Card* c = Listed(m, 1);
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->Note(), "4");
         ASSERT_EQ(c->History().size(), 3u);
         EXPECT_EQ(c->History()[0].ModifiedMs(), 100);
         EXPECT_EQ(c->History()[1].ModifiedMs(), 200);
         EXPECT_EQ(c->History()[2].ModifiedMs(), 300);
     },
     Report(0, 1, 0, 0, 0)},
    {"histories are trimmed to the history size, the newest kept",
     [](CardCollection& a, CardCollection& b) {
         a.SetHistorySize(3);
         b.SetHistorySize(3);
         Card shared = kBank;
         for (int i = 1; i <= 4; ++i)
             shared = Edited(shared, 100 + i * 10, [i](Card& c) { c.SetNote(std::to_string(i)); });
         Put(a, Edited(shared, 500, [](Card& c) { c.SetPassword("a"); }));
         Put(b, Edited(shared, 600, [](Card& c) { c.SetAddress("b"); }));
     },
     [](const CardCollection& m) {
         const Card* c = Listed(m, 1);
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->Password(), "a");
         EXPECT_EQ(c->Address(), "b");
         ASSERT_EQ(c->History().size(), 3u);
         EXPECT_EQ(c->History()[0].ModifiedMs(), 140);
         EXPECT_EQ(c->History()[1].ModifiedMs(), 500);
         EXPECT_EQ(c->History()[2].ModifiedMs(), 600);
     },
     Report(0, 0, 1, 2, 0)},
    {"a category changed on the other side moves the card to the end of that list",
     [](CardCollection& a, CardCollection& b) {
         Put(a, kBank);
         Put(a, MakeCard(2, "Other", 100, 6));
         Put(b, MakeCard(2, "Other", 100, 6));
         Put(b, Edited(kBank, 200, [](Card& c) { c.SetCategory(6); }));
     },
     [](const CardCollection& m) {
         EXPECT_EQ(m.List(3).Count(), 0);
         ASSERT_EQ(m.List(6).Count(), 2);
         EXPECT_EQ(m.List(6).CardAt(0)->Name(), "Other");
         EXPECT_EQ(m.List(6).CardAt(1)->Name(), "Bank");
     },
     Report(0, 1, 0, 0, 0)},
};

class MergeCases : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeCases, BothWaysGiveTheSameCards) {
    const MergeCase& c = GetParam();
    CardCollection a1, b1, a2, b2;
    c.fill(a1, b1);
    c.fill(a2, b2);
    const auto bBefore = CardsOf(b1);
    const MergeReport report = MergeInto(a1, b1, "b.tse", kNow);
    MergeInto(b2, a2, "a.tse", kNow);
    EXPECT_EQ(CardsOf(b1), bBefore) << "theirs changed";
    {
        SCOPED_TRACE("b into a");
        c.check(a1);
        ExpectReport(c.report, report);
    }
    {
        SCOPED_TRACE("a into b");
        c.check(b2);
    }
    EXPECT_EQ(CardsOf(a1), CardsOf(b2));
    EXPECT_EQ(TombstonesOf(a1), TombstonesOf(b2));
    // Merging again changes nothing.
    const auto merged = CardsOf(a1);
    const MergeReport again = MergeInto(a1, b1, "b.tse", kNow);
    EXPECT_FALSE(again.ChangedAnything()) << DescribeMergeReport(again);
    EXPECT_EQ(CardsOf(a1), merged);
}

INSTANTIATE_TEST_SUITE_P(Merge, MergeCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MergeCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(Merge, CardsKeepTheirOrderAndAddedOnesGoLast) {
    CardCollection a, b;
    for (int i = 1; i <= 3; ++i)
        Put(a, MakeCard(i, "card" + std::to_string(i), 100));
    Put(b, MakeCard(9, "new", 100));
    Put(b, Edited(MakeCard(2, "card2", 100), 200, [](Card& c) { c.SetNote("x"); }));
    Put(b, MakeCard(1, "card1", 100));
    MergeInto(a, b, "b", kNow);
    ASSERT_EQ(a.List(3).Count(), 4);
    EXPECT_EQ(a.List(3).CardAt(0)->Name(), "card1");
    EXPECT_EQ(a.List(3).CardAt(1)->Name(), "card2");
    EXPECT_EQ(a.List(3).CardAt(1)->Note(), "x");
    EXPECT_EQ(a.List(3).CardAt(2)->Name(), "card3");
    EXPECT_EQ(a.List(3).CardAt(3)->Name(), "new");
}

TEST(Merge, CardsWithoutIdentitiesMatchByCategoryNameAndUserId) {
    CardCollection a, b;
    Put(a, MakeCard(0, "Same", 100));
    Card differs = MakeCard(0, "Mail", 100);
    Put(a, differs);
    differs.SetPassword("changed elsewhere");
    Put(b, MakeCard(0, "Same", 999));  // equal but for the time
    Put(b, differs);
    Put(b, MakeCard(0, "Only b", 100));

    const MergeReport report = MergeInto(a, b, "other.tse", kNow);
    EXPECT_EQ(report.keptTwice, 1);
    EXPECT_EQ(report.added, 1);
    std::vector<std::string> names;
    for (const Card* c : a.List(3))
        names.push_back(c->Name() + "/" + c->Password());
    EXPECT_EQ(names, (std::vector<std::string>{"Same/pw-Same", "Mail/pw-Mail",
                                               "Mail (from other.tse)/changed elsewhere",
                                               "Only b/pw-Only b"}));
    // The same file again brings nothing twice.
    const MergeReport again = MergeInto(a, b, "other.tse", kNow);
    EXPECT_FALSE(again.ChangedAnything()) << DescribeMergeReport(again);
    EXPECT_EQ(a.List(3).Count(), 4);
}

TEST(Merge, ACardWithAnIdentityMeetsItsCopyWithout) {
    // Ours from an older layout, theirs from one with identities.
    CardCollection a, b;
    Put(a, MakeCard(0, "Bank", 100));
    Put(a, MakeCard(0, "Mail", 100));
    Put(b, MakeCard(1, "Bank", 100));
    Card mail = MakeCard(2, "Mail", 100);
    mail.SetNote("differs");
    Put(b, mail);
    const MergeReport report = MergeInto(a, b, "b", kNow);
    EXPECT_EQ(report.keptTwice, 1);
    ASSERT_EQ(a.List(3).Count(), 3);
    EXPECT_EQ(a.List(3).CardAt(0)->Identity(), Id(1));
    EXPECT_EQ(a.List(3).CardAt(2)->Name(), "Mail (from b)");
    const MergeReport again = MergeInto(a, b, "b", kNow);
    EXPECT_FALSE(again.ChangedAnything()) << DescribeMergeReport(again);
    EXPECT_EQ(a.List(3).Count(), 3);
}

TEST(Merge, ACardDeletedForGoodLeavesTheListsAndTheSearch) {
    CardCollection a, b;
    Card* bank = Put(a, kBank);
    Card handheld = MakeCard(2, "Handheld", 100);
    handheld.SetRecordId(42);
    Card* known = Put(a, handheld);
    a.GatherAndSearch("a");
    ASSERT_EQ(a.SearchResults().Count(), 2);
    b.Tombstones().push_back({Id(1), 200});
    b.Tombstones().push_back({Id(2), 200});
    const MergeReport report = MergeInto(a, b, "b", kNow);
    EXPECT_EQ(report.deleted, 2);
    EXPECT_EQ(a.List(3).Count(), 0);
    EXPECT_EQ(a.SearchResults().Count(), 0);
    // Wiped and emptied; the handheld's card stays as a deleted card without its secrets.
    EXPECT_EQ(bank->Password(), "");
    ASSERT_EQ(a.DeletedList().Count(), 1);
    EXPECT_EQ(a.DeletedList().CardAt(0), known);
    EXPECT_TRUE(known->Deleted());
    EXPECT_EQ(known->Name(), "Handheld");
    EXPECT_EQ(known->Password(), "");
}

TEST(Merge, NothingToMergeAndTheReportLine) {
    CardCollection a, b;
    Put(a, kBank);
    Put(b, kBank);
    const MergeReport none = MergeInto(a, b, "b", kNow);
    EXPECT_FALSE(none.ChangedAnything());
    EXPECT_EQ(DescribeMergeReport(none), "Nothing to merge.");
    EXPECT_EQ(MergeInto(a, a, "a", kNow).ChangedAnything(), false);
    EXPECT_EQ(a.List(3).Count(), 1);

    MergeReport r = Report(2, 1, 1, 1, 1);
    EXPECT_EQ(DescribeMergeReport(r),
              "2 cards added, 1 updated from the other file, 1 merged field by field (1 version "
              "moved to history), 1 deleted.");
    MergeReport onlyTombstones;
    onlyTombstones.otherChanges = true;
    EXPECT_TRUE(onlyTombstones.ChangedAnything());
    EXPECT_EQ(DescribeMergeReport(onlyTombstones),
              "No card changed; deleted cards and earlier versions brought up to date.");
}

// Random copies of one document, changed apart: every version either copy had is in the
// merge (current or in the history) unless a tombstone newer than it deleted the card, and
// both ways give the same cards.
struct Generated {
    CardCollection a, b;
};

void Diverge(std::mt19937& rng, CardCollection& side, std::int64_t& clock, int firstNewId) {
    const auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int nextId = firstNewId;
    const int steps = below(6);
    for (int s = 0; s < steps; ++s) {
        clock += 1 + below(3);
        std::vector<Card*> listed;
        for (int code = 0; code < kCategoryCount; ++code)
            listed.insert(listed.end(), side.List(code).begin(), side.List(code).end());
        std::vector<Card*> binned(side.RecycleBin().begin(), side.RecycleBin().end());
        switch (below(6)) {
            case 0:
            case 1:
                if (!listed.empty()) {
                    Card* c =
                        listed[static_cast<std::size_t>(below(static_cast<int>(listed.size())))];
                    Card edited = Edited(*c, clock, [&](Card& e) {
                        const std::string v = "v" + std::to_string(clock);
                        switch (below(4)) {
                            case 0:
                                e.SetPassword(v);
                                break;
                            case 1:
                                e.SetNote(v);
                                break;
                            case 2:
                                e.SetName(v);
                                break;
                            default:
                                e.SetTags({v});
                                break;
                        }
                    });
                    TrimHistory(edited, side.HistorySize());
                    *c = std::move(edited);
                }
                break;
            case 2:
                if (!listed.empty()) {
                    Card* c =
                        listed[static_cast<std::size_t>(below(static_cast<int>(listed.size())))];
                    side.List(c->Category()).RemoveAt(side.List(c->Category()).IndexOf(c));
                    c->SetRecycledMs(clock);
                    side.RecycleBin().AddCard(c);
                }
                break;
            case 3:
                if (!binned.empty()) {
                    Card* c =
                        binned[static_cast<std::size_t>(below(static_cast<int>(binned.size())))];
                    side.RecycleBin().RemoveAt(side.RecycleBin().IndexOf(c));
                    c->SetModifiedMs(clock);
                    c->SetRecycledMs(0);
                    side.AddCardToCategory(c->Category(), c);
                }
                break;
            case 4:
                if (!binned.empty()) {
                    Card* c =
                        binned[static_cast<std::size_t>(below(static_cast<int>(binned.size())))];
                    side.RecycleBin().RemoveAt(side.RecycleBin().IndexOf(c));
                    side.Tombstones().push_back({c->Identity(), clock});
                }
                break;
            default:
                Put(side, MakeCard(nextId++, "n" + std::to_string(clock), clock, below(3)));
                break;
        }
    }
}

void Generate(unsigned seed, Generated& g) {
    std::mt19937 rng(seed);
    const int cards = static_cast<int>(rng() % 6);
    for (CardCollection* side : {&g.a, &g.b}) {
        side->SetHistorySize(40);
        std::mt19937 same(seed);
        for (int i = 1; i <= cards; ++i) {
            Card c = MakeCard(i, "c" + std::to_string(i), 100 + i, static_cast<int>(same() % 3));
            for (unsigned e = same() % 3; e > 0; --e)
                c = Edited(c, c.ModifiedMs() + 10, [&](Card& x) { x.SetNote(std::to_string(e)); });
            Put(*side, c);
        }
    }
    std::int64_t clockA = 1000, clockB = 1000 + static_cast<std::int64_t>(rng() % 5);
    Diverge(rng, g.a, clockA, 100);
    Diverge(rng, g.b, clockB, 150);
}

// Every version a copy holds, with the newest time a tombstone gives its identity.
void ExpectKept(const CardCollection& side, const CardCollection& merged) {
    std::map<CardIdentity, std::int64_t> graves;
    for (const Tombstone& t : merged.Tombstones())
        graves[t.identity] = std::max(graves[t.identity], t.deletedMs);
    std::map<CardIdentity, const Card*> result;
    for (int code = 0; code < kCategoryCount; ++code)
        for (const Card* c : merged.List(code))
            result[c->Identity()] = c;
    for (const Card* c : merged.RecycleBin())
        result[c->Identity()] = c;
    auto check = [&](const Card* c) {
        auto it = result.find(c->Identity());
        if (it == result.end()) {
            EXPECT_GT(graves[c->Identity()], c->ModifiedMs()) << "card lost: " << VersionText(*c);
            return;
        }
        const Card& m = *it->second;
        EXPECT_GE(m.ModifiedMs(), c->ModifiedMs());
        std::vector<const Card*> versions{c};
        for (const Card& v : c->History())
            versions.push_back(&v);
        for (const Card* v : versions) {
            const bool kept = SameContent(m, *v) ||
                              std::any_of(m.History().begin(), m.History().end(),
                                          [&](const Card& h) { return SameContent(h, *v); });
            EXPECT_TRUE(kept) << "version lost: " << VersionText(*v);
        }
    };
    for (int code = 0; code < kCategoryCount; ++code)
        for (const Card* c : side.List(code))
            check(c);
    for (const Card* c : side.RecycleBin())
        check(c);
}

// Each card in exactly one list, the bin's cards marked, the categories' not.
void ExpectConsistentLists(const CardCollection& cards) {
    std::set<const Card*> seen;
    for (int code = 0; code < kCategoryCount; ++code) {
        for (const Card* c : cards.List(code)) {
            EXPECT_TRUE(seen.insert(c).second) << "listed twice: " << c->Name();
            EXPECT_EQ(c->Category(), code);
            EXPECT_EQ(c->RecycledMs(), 0);
        }
    }
    for (const Card* c : cards.RecycleBin()) {
        EXPECT_TRUE(seen.insert(c).second) << "listed twice: " << c->Name();
        EXPECT_GT(c->RecycledMs(), 0);
    }
}

TEST(MergeProperty, RandomCopiesLoseNoVersionAndMergeTheSameBothWays) {
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Generated one, two;
        Generate(seed, one);
        Generate(seed, two);
        MergeInto(one.a, one.b, "b", kNow);
        MergeInto(two.b, two.a, "a", kNow);
        ExpectKept(two.a, one.a);
        ExpectKept(one.b, one.a);
        ExpectConsistentLists(one.a);
        ExpectConsistentLists(two.b);
        ASSERT_EQ(CardsOf(one.a), CardsOf(two.b));
        ASSERT_EQ(TombstonesOf(one.a), TombstonesOf(two.b));
        if (HasFailure())
            break;
    }
}

}  // namespace
}  // namespace tessaline

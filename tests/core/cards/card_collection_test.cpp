#include <gtest/gtest.h>

#include "core/cards/card_collection.h"
#include "core/cards/text_folding.h"

namespace tessaline {
namespace {

Card* AddCard(CardCollection& cards, int code, const std::string& name,
              const std::string& note = "") {
    Card card;
    card.SetCategory(static_cast<std::uint8_t>(code));
    card.SetName(name);
    card.SetNote(note);
    Card* c = cards.Adopt(std::move(card));
    cards.AddCardToCategory(code, c);
    return c;
}

std::vector<std::string> Names(const CategoryList& list) {
    std::vector<std::string> out;
    for (const Card* c : list)
        out.push_back(c->Name());
    return out;
}

TEST(CategoryList, RemoveAtIgnoresBadPositions) {
    CategoryList list;
    EXPECT_EQ(list.RemoveAt(0), 0);
    Card a, b, c;
    list.AddCard(&a);
    list.AddCard(&b);
    EXPECT_EQ(list.AddCard(&c), 3);
    EXPECT_EQ(list.RemoveAt(-1), 3);
    EXPECT_EQ(list.RemoveAt(3), 3);
    EXPECT_EQ(list.RemoveAt(0), 2);
    EXPECT_EQ(list.CardAt(0), &b);
    EXPECT_EQ(list.CardAt(1), &c);
}

TEST(CardCollection, ListsStartWithTheirLabelsAndNames) {
    CardCollection cards;
    EXPECT_EQ(cards.List(kBankAccounts).Labels()[3], "Account Number");
    EXPECT_EQ(cards.List(kBankAccounts).DisplayName(), "Bank Accounts");
    EXPECT_EQ(cards.DeletedList().Labels()[0], "Field_1");
}

TEST(CardCollection, AddToCategoryOnlyForCodes0To14) {
    CardCollection cards;
    Card* stray = cards.Adopt(Card{});
    cards.AddCardToCategory(15, stray);
    cards.AddCardToCategory(kDeletedCategory, stray);
    cards.AddCardToCategory(-1, stray);
    EXPECT_EQ(cards.LiveCardCount(), 0);
    EXPECT_EQ(cards.DeletedList().Count(), 0);
    EXPECT_EQ(cards.TotalStoredSize(), 0u);
}

TEST(CardCollection, DeleteMovesTheCardToTheDeletedListFromItsOwnList) {
    CardCollection cards;
    AddCard(cards, kNewsgroups, "a");
    Card* b = AddCard(cards, kNewsgroups, "b");
    AddCard(cards, kNewsgroups, "c");
    // The list position may be stale (e.g. the user was looking at search results).
    b->SetListPosition(0);
    cards.DeleteCard(b);
    EXPECT_EQ(Names(cards.List(kNewsgroups)), (std::vector<std::string>{"a", "c"}));
    ASSERT_EQ(cards.DeletedList().Count(), 1);
    EXPECT_TRUE(b->Deleted());
    // Deleted cards still count for the stored size, though no list shows them.
    CardCollection onlyDeleted;
    Card* d = AddCard(onlyDeleted, kWwwSites, "gone");
    onlyDeleted.DeleteCard(d);
    EXPECT_EQ(onlyDeleted.LiveCardCount(), 0);
    EXPECT_EQ(onlyDeleted.TotalStoredSize(), 33u);
}

// A file whose only cards are in the recycle bin, or that only remembers cards deleted for
// good, is not empty: Save must stay possible.
TEST(CardCollection, CardsInTheRecycleBinAndTombstonesCountAsHeld) {
    CardCollection empty;
    EXPECT_FALSE(empty.HoldsCards());

    CardCollection recycled;
    Card* card = recycled.Adopt(Card{});
    card->SetRecycledMs(1);
    recycled.RecycleBin().AddCard(card);
    EXPECT_EQ(recycled.TotalStoredSize(), 0u);
    EXPECT_TRUE(recycled.HoldsCards());

    CardCollection remembered;
    remembered.Tombstones().push_back(Tombstone{CardIdentity{1}, 5});
    EXPECT_TRUE(remembered.HoldsCards());

    CardCollection listed;
    AddCard(listed, kNewsgroups, "a");
    EXPECT_TRUE(listed.HoldsCards());
}

TEST(CardCollection, ChangeCategoryAppendsToTheNewList) {
    CardCollection cards;
    Card* a = AddCard(cards, kWwwSites, "a");
    AddCard(cards, kMiscellaneous, "m");
    cards.ChangeCategory(a, kMiscellaneous);
    EXPECT_EQ(cards.List(kWwwSites).Count(), 0);
    EXPECT_EQ(Names(cards.List(kMiscellaneous)), (std::vector<std::string>{"m", "a"}));
    EXPECT_EQ(a->Category(), kMiscellaneous);
}

TEST(CardCollection, GatherFollowsItsOrderAndDoublesWithoutEmptying) {
    CardCollection cards;
    AddCard(cards, kLoginAccounts, "login");
    AddCard(cards, kEmailAccounts, "mail");
    AddCard(cards, kWwwSites, "www");
    Card* d = AddCard(cards, kWwwForms, "deleted");
    cards.DeleteCard(d);
    EXPECT_EQ(cards.GatherAllCards(), 3);
    std::vector<std::string> names;
    for (const Card* c : cards.AllCards())
        names.push_back(c->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"www", "mail", "login"}));
    EXPECT_EQ(cards.GatherAllCards(), 6);
}

TEST(CardCollection, SearchMatchesAnyTextIgnoringCase) {
    CardCollection cards;
    Card* byNote = AddCard(cards, kWwwSites, "one", "My SeCrEt note");
    Card* byPassword = AddCard(cards, kBankAccounts, "two");
    byPassword->SetPassword("xxsecretxx");
    Card* byUmlaut = AddCard(cards, kMiscellaneous, "\xC4rger");  // "Ärger" in Windows-1252
    AddCard(cards, kMiscellaneous, "no match");
    Card* deleted = AddCard(cards, kWwwSites, "secret but deleted");
    cards.DeleteCard(deleted);
    Card* dated = AddCard(cards, kWwwSites, "dated");
    dated->SetDateText("secret");
    dated->SetCategoryNameText("secret");

    // Passwords only when asked for: a search typed where others can see it must not
    // tell what a password holds.
    cards.GatherAndSearch("secret");
    ASSERT_EQ(cards.SearchResults().Count(), 1);
    EXPECT_EQ(cards.SearchResults().CardAt(0), byNote);
    cards.GatherAndSearch("secret", true);
    const CategoryList& found = cards.SearchResults();
    ASSERT_EQ(found.Count(), 2);
    EXPECT_EQ(found.CardAt(0), byNote);
    EXPECT_EQ(found.CardAt(1), byPassword);

    cards.GatherAndSearch("\xE4rg");  // "ärg"
    ASSERT_EQ(cards.SearchResults().Count(), 1);
    EXPECT_EQ(cards.SearchResults().CardAt(0), byUmlaut);

    cards.GatherAndSearch("nothing like it");
    EXPECT_EQ(cards.SearchResults().Count(), 0);
}

TEST(CardCollection, SearchComparesWholeLongTexts) {
    CardCollection cards;
    Card* c = AddCard(cards, kWwwSites, std::string(300, 'a') + "needle");
    c->SetNote(std::string(5000, 'b') + "haystack-end");
    cards.GatherAndSearch("NEEDLE");
    EXPECT_EQ(cards.SearchResults().Count(), 1);
    cards.GatherAndSearch("haystack-END");
    EXPECT_EQ(cards.SearchResults().Count(), 1);
}

// Tags and the values of unprotected custom fields are searched like the other texts; a
// protected value, a field's name, the one-time-password secret and earlier versions are not.
TEST(CardCollection, SearchCoversTagsAndUnprotectedCustomValues) {
    CardCollection cards;
    Card* tagged = AddCard(cards, kWwwSites, "one");
    tagged->SetTags({"work", "Quarterly-Report"});
    Card* custom = AddCard(cards, kBankAccounts, "two");
    custom->SetCustomFields({{"Branch", "Harbour Street", false}});
    Card* hidden = AddCard(cards, kBankAccounts, "three");
    hidden->SetCustomFields({{"Recovery code", "harbour-7731", true}});
    Card* named = AddCard(cards, kMiscellaneous, "four");
    named->SetCustomFields({{"report harbour", "x", false}});
    Card* otp = AddCard(cards, kMiscellaneous, "five");
    otp->SetOtpUri("otpauth://totp/harbour?secret=REPORT");
    Card* older = AddCard(cards, kMiscellaneous, "six");
    Card earlier;
    earlier.SetName("harbour report");
    earlier.SetTags({"report"});
    older->SetHistory({earlier});

    const struct {
        const char* text;
        std::vector<const Card*> found;
    } cases[] = {
        {"report", {tagged}}, {"WORK", {tagged}}, {"harbour", {custom}},
        {"7731", {}},         {"recovery", {}},   {"secret=", {}},
    };
    for (const auto& c : cases) {
        cards.GatherAndSearch(c.text);
        std::vector<const Card*> found;
        for (const Card* card : cards.SearchResults())
            found.push_back(card);
        EXPECT_EQ(found, c.found) << c.text;
    }
}

}  // namespace
}  // namespace tessaline

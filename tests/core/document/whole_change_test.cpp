// A change whose cards are found by looking (a merge) is undone and redone whole.

#include "core/document/whole_change.h"

#include <gtest/gtest.h>

#include "core/cards/categories.h"
#include "core/document/document_model.h"
#include "core/platform/profile.h"
#include "support/card_fixtures.h"
#include "support/scripted_answers.h"

namespace tessaline {
namespace {

using testing::AddCard;
using testing::Describe;

class WholeChangeTest : public ::testing::Test {
protected:
    // The lists in order, the recycle bin and the tombstones, as text.
    std::vector<std::string> State() {
        std::vector<std::string> out = Describe(doc.Cards());
        for (const Card* c : doc.Cards().RecycleBin())
            out.push_back("bin|" + c->Name());
        for (const Tombstone& t : doc.Cards().Tombstones())
            out.push_back("tombstone|" + std::to_string(t.identity[0]) + "|" +
                          std::to_string(t.deletedMs));
        return out;
    }

    testing::ScriptedAnswers ui;
    MemoryProfile profile;
    DocumentModel doc{ui, profile, nullptr};
};

TEST_F(WholeChangeTest, EveryKindOfChangeIsOneActionUndoneAndRedone) {
    CardCollection& cards = doc.Cards();
    AddCard(cards, {.code = 0, .name = "a", .password = "1"});
    Card* b = AddCard(cards, {.code = 0, .name = "b", .password = "2"});
    Card* c = AddCard(cards, {.code = 5, .name = "c", .password = "3"});
    AddCard(cards, {.code = 5, .name = "d", .password = "4"});
    const std::vector<std::string> before = State();

    ASSERT_TRUE(RecordWholeChange(doc, "Merge", [&] {
        b->SetPassword("changed");
        // c to the recycle bin, a new card at the front of category 5, a tombstone.
        cards.RemoveCardFromCategory(5, cards.List(5).IndexOf(c));
        c->SetRecycledMs(5);
        cards.RecycleBin().InsertAt(0, c);
        Card made;
        made.SetName("new");
        made.SetCategory(5);
        cards.List(5).InsertAt(0, cards.Adopt(std::move(made)));
        Tombstone gone;
        gone.identity[0] = 7;
        gone.deletedMs = 9;
        cards.Tombstones().push_back(gone);
    }));
    const std::vector<std::string> after = State();
    EXPECT_NE(after, before);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.CardUndo().UndoText(), "Undo Merge");
    ASSERT_EQ(doc.CardUndo().UndoCount(), 1u);

    ASSERT_TRUE(doc.UndoCardChange());
    EXPECT_EQ(State(), before);
    ASSERT_TRUE(doc.RedoCardChange());
    EXPECT_EQ(State(), after);
}

TEST_F(WholeChangeTest, NothingChangedRecordsNothing) {
    AddCard(doc.Cards(), {.code = 0, .name = "a", .password = "1"});
    EXPECT_FALSE(RecordWholeChange(doc, "Merge", [] {}));
    // A card made and left in no list is no change either.
    EXPECT_FALSE(RecordWholeChange(doc, "Merge", [&] { doc.Cards().Adopt(Card{}); }));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CardUndo().CanUndo());
}

}  // namespace
}  // namespace tessaline

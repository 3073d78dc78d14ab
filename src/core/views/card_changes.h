#pragma once
// The card commands on a document: each one is a CardChange, so every change the user
// makes (editor, card commands, the generator's Use, imports, the recycle bin, earlier
// versions) stamps the card, keeps the version it replaces in the card's history and can
// be undone and redone. The window and the command line both call these.
//
// The recycle bin and the handheld: Delete moves a card to the recycle bin, whatever the
// file. Only when a card leaves the bin for good does the handheld's rule apply: a card
// the handheld knows (it has a record ID) then goes to the deleted cards with its deleted
// mark and only what sync needs, as Delete always did; any other card is emptied and
// leaves no more than its tombstone.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cards/card_versions.h"
#include "core/views/card_commands.h"

namespace tessaline {

class DocumentModel;

// What Undo and Redo call a change of one card: what "NAME", the name as shown.
std::string CardActionName(std::string_view what, const Card& card);

// New Card from the editor's fields, into the selector's category; more (when given) sets
// what the editor's fields do not hold (tags, custom fields) before the card is recorded.
// Null when the text names no category.
Card* NewCard(DocumentModel& doc, std::string_view selectorText, const CardEditorFields& fields,
              const IProfile& profile, ChangeTime now, const std::function<void(Card&)>& more = {});
// Edit Card: stores the editor's fields when anything differs. True when the card changed.
bool EditCard(DocumentModel& doc, Card& card, const CardEditorFields& fields,
              const IProfile& profile, ChangeTime now);
// Any other change of a card's contents (optional fields, the command line's edit): change
// runs on the card; when the contents then differ, the card is stamped and the change
// recorded under actionName. A card whose category change set moves to the end of that
// category's list. True when the card changed.
bool ChangeCard(DocumentModel& doc, Card& card, const std::function<void(Card&)>& change,
                const IProfile& profile, ChangeTime now, std::string actionName);
// "Use" of the password generator on the card. False without a card.
bool UseGeneratedPassword(DocumentModel& doc, Card* card, const std::string& password,
                          const IProfile& profile, ChangeTime now);
// Change Category (the card keeps its identity and its date text).
MoveResult MoveCard(DocumentModel& doc, Card* card, int targetCode, IUserAnswers& ui,
                    ChangeTime now);
// Paste Card: the copy becomes a new card (its own identity, made now, no history).
Card* PasteCard(DocumentModel& doc, CardClipboard& clipboard, std::string_view selectorText,
                IUserAnswers& ui, ChangeTime now);
// Adds imported cards at the end of their categories (one action); returns how many.
int ImportCards(DocumentModel& doc, std::vector<Card>& cards, ChangeTime now);

// Delete Card, asking first as Delete always did: the card goes to the recycle bin.
bool DeleteCardToBin(DocumentModel& doc, std::string_view selectorText, Card* card,
                     IUserAnswers& ui, ChangeTime now);
// Moves a card in a category to the recycle bin without asking. False for a card in none.
bool MoveToRecycleBin(DocumentModel& doc, Card* card, ChangeTime now);
// Restore: a card of the recycle bin goes back to the end of its category. Leaving the bin
// is a change of the card like going there: its modified time becomes now, so that a merge
// with a copy that still has the card in the bin knows which came last.
bool RestoreFromRecycleBin(DocumentModel& doc, Card* card, ChangeTime now = ChangeTimeNow());
// Delete Permanently: a card in the recycle bin or a category goes for good (see above),
// leaving a tombstone.
bool DeletePermanently(DocumentModel& doc, Card* card, ChangeTime now);
// Empty Recycle Bin: every card in it goes for good (one action). Returns how many.
int EmptyRecycleBin(DocumentModel& doc, ChangeTime now);

// Makes the card's earlier version at index (0 = the oldest) current; the current one goes
// to the history. A version of another category moves the card to the end of that list.
bool RestoreEarlierVersion(DocumentModel& doc, Card* card, std::size_t index,
                           const IProfile& profile, ChangeTime now);

}  // namespace tessaline

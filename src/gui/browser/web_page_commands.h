#pragma once
// Load Web Page, Get Web Page and Fill Login as the main window runs them on its active
// card list.

#include <functional>
#include <memory>
#include <string>

#include "core/cards/card_collection.h"
#include "gui/views/card_edit_commands.h"

namespace tessaline {

class BrowserCommands;
class Card;
struct WebPageInfo;
class CardDocument;
class CardListView;
class IProfile;
class IUserAnswers;

// Get Web Page (32820, 32821): reads the page the browser shows, then opens the New Card
// dialog of the active list with its title as name and its address (refused, with the
// New Card messages, while the list shows "Show All" or "Search Results"). Without an
// active list nothing more happens. Gives the new card, or none.
Card* GetWebPageIntoNewCard(BrowserCommands& commands, CardDocument* activeDocument,
                            CardListView* activeView, IUserAnswers& ui, IProfile& profile,
                            const CardEditorRunner& editor = {});
// The second half of Get Web Page, once `page` was read: `typedPassword` reads the
// password typed into the page when the user asks for it.
Card* NewCardFromWebPage(const WebPageInfo& page, std::function<std::string()> typedPassword,
                         CardDocument* activeDocument, CardListView* activeView, IUserAnswers& ui,
                         IProfile& profile, const CardEditorRunner& editor = {});

// Copies of the cards a browser call works on, apart from the document, so that the user
// may go on editing it while the call runs; wiped when the call is done with them.
struct CardsForBrowserCall {
    CardCollection cards;            // the listed cards that have an address, in their lists
    const Card* selected = nullptr;  // the selected card, kept apart from the lists
};
// The selected card of the active list, and with `withLists` every card of the active
// document that has an address.
std::unique_ptr<CardsForBrowserCall> CopyCardsForBrowserCall(CardDocument* activeDocument,
                                                             CardListView* activeView,
                                                             bool withLists);

}  // namespace tessaline

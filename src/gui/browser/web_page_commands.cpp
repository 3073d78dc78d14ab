#include "gui/browser/web_page_commands.h"

#include "core/browser/browser_commands.h"
#include "core/cards/card.h"
#include "gui/document/card_document.h"
#include "gui/text/text_codec.h"
#include "gui/views/card_list_view.h"

namespace tessaline {

Card* GetWebPageIntoNewCard(BrowserCommands& commands, CardDocument* activeDocument,
                            CardListView* activeView, IUserAnswers& ui, IProfile& profile,
                            const CardEditorRunner& editor) {
    const WebPageInfo page = commands.GetWebPage();
    return NewCardFromWebPage(
        page, [&commands] { return commands.TypedPagePassword(); }, activeDocument, activeView, ui,
        profile, editor);
}

Card* NewCardFromWebPage(const WebPageInfo& page, std::function<std::string()> typedPassword,
                         CardDocument* activeDocument, CardListView* activeView, IUserAnswers& ui,
                         IProfile& profile, const CardEditorRunner& editor) {
    if (!activeDocument || !activeView)
        return nullptr;
    const WebPageLogin login{page.hasLoginForm, page.typedUserId, std::move(typedPassword)};
    return OnNewCardFromWebPage(*activeDocument, *activeView, ui, profile, DisplayText(page.title),
                                DisplayText(page.address), editor, login);
}

std::unique_ptr<CardsForBrowserCall> CopyCardsForBrowserCall(CardDocument* activeDocument,
                                                             CardListView* activeView,
                                                             bool withLists) {
    auto copies = std::make_unique<CardsForBrowserCall>();
    if (activeView && activeView->SelectedCard())
        copies->selected = copies->cards.Adopt(*activeView->SelectedCard());
    if (withLists && activeDocument) {
        const CardCollection& cards = activeDocument->Cards();
        for (int code = 0; code < kCategoryCount; ++code)
            for (const Card* card : cards.List(code))
                // A card without an address never matches a page.
                if (card && !card->Address().empty())
                    copies->cards.AddCardToCategory(code, copies->cards.Adopt(*card));
    }
    return copies;
}

}  // namespace tessaline

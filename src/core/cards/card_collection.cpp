#include "core/cards/card_collection.h"

#include <algorithm>

#include "core/base/secure_wipe.h"
#include "core/cards/card_walk.h"
#include "core/cards/text_folding.h"

namespace tessaline {

namespace {

bool ValidCode(int code) {
    return code >= 0 && code < kCategoryCount;
}

// Whether the folded text occurs in the field. field is a buffer the caller reuses.
bool ContainsFolded(const std::string& bytes, std::u32string_view foldedText,
                    std::u32string& field) {
    FoldStoredText(bytes, field);
    return std::search(field.begin(), field.end(), foldedText.begin(), foldedText.end()) !=
           field.end();
}

bool Matches(const Card& card, std::u32string_view foldedText, bool withPasswords,
             std::u32string& field) {
    if (ContainsFolded(card.Name(), foldedText, field) ||
        ContainsFolded(card.Address(), foldedText, field) ||
        ContainsFolded(card.UserId(), foldedText, field) ||
        (withPasswords && ContainsFolded(card.Password(), foldedText, field)) ||
        ContainsFolded(card.Note(), foldedText, field))
        return true;
    for (const std::string& tag : card.Tags()) {
        if (ContainsFolded(tag, foldedText, field))
            return true;
    }
    // A protected value is masked like the password everywhere it is shown: a search must
    // not tell which card holds it.
    for (const CustomField& custom : card.CustomFields()) {
        if (!custom.isProtected && ContainsFolded(custom.value, foldedText, field))
            return true;
    }
    return false;
}

}  // namespace

CardCollection::CardCollection() {
    for (int code = 0; code < kCategoryCount; ++code) {
        CategoryLabels labels;
        LabelsByCode(code, labels);
        CategoryList& list = List(code);
        list.SetLabels(labels);
        // The first two and the last list have always carried no display name.
        if (code != kWwwSites && code != kWwwForms && code != kMiscellaneous) {
            list.SetDisplayName(CategoryDisplayName(code));
        }
    }
}

Card* CardCollection::Adopt(Card card) {
    owned_.push_back(std::make_unique<Card>(std::move(card)));
    return owned_.back().get();
}

void CardCollection::AddCardToCategory(int code, Card* card) {
    if (ValidCode(code))
        List(code).AddCard(card);
}

void CardCollection::RemoveCardFromCategory(int code, int position) {
    if (ValidCode(code))
        List(code).RemoveAt(position);
}

void CardCollection::AddToDeletedList(Card* card) {
    deleted_.AddCard(card);
}

void CardCollection::SetDeletedMark(Card* card) {
    if (card)
        card->SetDeleted(true);
}

void CardCollection::DeleteCard(Card* card) {
    if (!card)
        return;
    const int code = card->Category();
    if (!ValidCode(code))
        return;
    const int position = List(code).IndexOf(card);
    if (position < 0)
        return;
    SetDeletedMark(card);
    AddToDeletedList(card);
    RemoveCardFromCategory(code, position);
}

void CardCollection::ChangeCategory(Card* card, int newCode) {
    if (!card || !ValidCode(newCode))
        return;
    const int oldCode = card->Category();
    if (ValidCode(oldCode)) {
        const int position = List(oldCode).IndexOf(card);
        if (position >= 0)
            RemoveCardFromCategory(oldCode, position);
    }
    card->SetCategory(static_cast<std::uint8_t>(newCode));
    AddCardToCategory(newCode, card);
}

int CardCollection::GatherAllCards() {
    for (int code : kGatherOrder) {
        const CategoryList& list = List(code);
        allCards_.insert(allCards_.end(), list.begin(), list.end());
    }
    return static_cast<int>(allCards_.size());
}

void CardCollection::Search(std::string_view text, bool withPasswords) {
    searchResults_.Empty();
    std::u32string folded = FoldedStoredText(text);
    // One buffer for every field of every card; it held passwords, so it is wiped.
    std::u32string field;
    field.reserve(256);
    VisitCardsFetchingAhead(allCards_, [&](Card& card) {
        if (Matches(card, folded, withPasswords, field))
            searchResults_.AddCard(&card);
        return true;
    });
    WipeFolded(field);
    WipeFolded(folded);
}

void CardCollection::GatherAndSearch(std::string_view text, bool withPasswords) {
    EmptyAllCards();
    GatherAllCards();
    Search(text, withPasswords);
}

std::uint64_t CardCollection::TotalStoredSize() const {
    std::uint64_t total = 0;
    for (const CategoryList& list : lists_) {
        for (const Card* card : list)
            total += card->StoredSize();
    }
    for (const Card* card : deleted_)
        total += card->StoredSize();
    return total;
}

std::uint64_t CardCollection::KeptStoredSize() const {
    std::uint64_t total = 0;
    for (const std::unique_ptr<Card>& card : owned_)
        total += card->StoredSize();
    return total;
}

int CardCollection::LiveCardCount() const {
    int n = 0;
    for (const CategoryList& list : lists_)
        n += list.Count();
    return n;
}

CardCollection::~CardCollection() {
    WipeCardTexts(*this);
}

void WipeCardTexts(CardCollection& cards) {
    cards.ForEachOwnedCard(
        [](Card& card) { card.ForEachText([](std::string& text) { SecureWipe(text); }); });
}

}  // namespace tessaline

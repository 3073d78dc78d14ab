#pragma once
// A change made to a document's cards by code that does not say which cards it touches
// (a merge of another file's cards): the cards are looked at before and after, and what
// changed is recorded as one action the user can undo, as CardChange records any other.
// Cards that stayed as they were are not in the action.

#include <functional>
#include <string>

namespace tessaline {

class DocumentModel;

// Runs change on doc's cards and records what it did under name ("Merge"). True when
// something changed (the document is then modified); false leaves the undo list and the
// modified flag as they were. change may add cards, change them, move them between lists
// and add tombstones; it must not free cards (the collection keeps every card it adopted).
bool RecordWholeChange(DocumentModel& doc, std::string name, const std::function<void()>& change);

}  // namespace tessaline

#pragma once
// What merging another file into a document says. %1, %2: as marked.

namespace tessaline::msg {

// What Undo and Redo call a merge.
inline constexpr const char* kMergeAction = "Merge";
inline constexpr const char* kMergeFromTitle = "Merge From";
inline constexpr const char* kMergeFilter =
    "Data Files (*.tse;*.tsf)|*.tse;*.tsf|All Files (*)|*||";

// The other file cannot be merged. %1: its name.
inline constexpr const char* kMergeSameFile =
    "%1 is the file this document was read from; choose another file to merge.";
inline constexpr const char* kMergeCannotRead = "%1 cannot be merged: %2";
inline constexpr const char* kMergeNotOpened = "%1 was not opened, so nothing was merged from it.";
inline constexpr const char* kMergeDamaged =
    "Only part of %1 could be read, so nothing was merged from it.";
// %1: the other file, %2: the document.
inline constexpr const char* kMergeEncryptedIntoPlain =
    "%1 is encrypted and %2 is not: merged, its cards would be saved without encryption. Set "
    "a password for %2 first, then merge.";
inline constexpr const char* kMergeIntoReadOnly =
    "%1 could be read only in part, so nothing is merged into it. Save what was read under "
    "another name first.";

// The open file changed on disk (a sync program wrote it).
inline constexpr const char* kOneCardCame = "1 card came from another device";
inline constexpr const char* kCardsCame = "%1 cards came from another device";
inline constexpr const char* kDiskChangeWrongPassword =
    "%1 was changed elsewhere and no longer opens with this document's password; it was not "
    "merged.";
inline constexpr const char* kDiskChangeDamaged =
    "%1 was changed by another program but cannot be read whole; it was not merged.";

// The copies a sync program left beside the file. %1: how many, %2: the file's name.
inline constexpr const char* kConflictCopies =
    "Your sync program left %1 conflicting copies of %2. Merge them into it?";
inline constexpr const char* kConflictCopy =
    "Your sync program left 1 conflicting copy of %2. Merge it into %2?";
// %1: the copy, %2: why it could not go.
inline constexpr const char* kCopyNotTrashed =
    "%1 was merged but could not be moved to the trash (%2); it was left where it is.";

}  // namespace tessaline::msg

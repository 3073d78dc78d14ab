#pragma once
// The copies sync programs leave beside a file both sides changed: Syncthing's
// "NAME.sync-conflict-DATE-TIME-DEVICE.EXT", Nextcloud's and ownCloud's
// "NAME (conflicted copy DATE TIME).EXT" and "NAME_conflict-DATE-TIME.EXT", and Dropbox's
// "NAME (USER's conflicted copy DATE).EXT". Each holds the other side's version of the file.

#include <string>
#include <vector>

namespace tessaline {

// Whether copyName (a file name, no folder) is one of those copies of the file named
// fileName (no folder either). The file itself is not a copy of itself.
bool IsSyncConflictCopyName(const std::string& copyName, const std::string& fileName);

// The conflict copies of the file at path that lie beside it now: regular files only (not
// links, which could lead anywhere), sorted by name. Empty when the folder cannot be read.
std::vector<std::string> SyncConflictCopiesOf(const std::string& path);

}  // namespace tessaline

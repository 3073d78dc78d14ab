#pragma once
// The desktop's trash, laid out as file managers on Linux desktops expect it: a file is
// moved (renamed, never copied) into a trash folder's files/, beside an info/NAME.trashinfo
// that says where it came from and when, so that the file manager can put it back.
//
// The user's own trash is $XDG_DATA_HOME/Trash (~/.local/share/Trash without the variable);
// a file on another filesystem goes to that filesystem's $topdir/.Trash-$UID. Nothing is
// ever deleted: a file that cannot be moved stays where it is.

#include <ctime>
#include <string>

namespace tessaline {

struct TrashOutcome {
    bool moved = false;
    std::string trashedAs;  // where the file is now, when moved
    std::string why;        // why not, when not moved
};

// Moves the file at path to the trash. now is the deletion time the info file records.
TrashOutcome MoveToTrash(const std::string& path, std::time_t now = std::time(nullptr));

// The text of the info file: "[Trash Info]", the path (percent-encoded as a URL path) and
// the deletion date in local time.
std::string TrashInfoText(const std::string& pathInInfo, std::time_t deleted);

}  // namespace tessaline

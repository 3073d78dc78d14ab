#include "core/file/sync_conflict_copies.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace tessaline {

namespace {

bool StartsWith(std::string_view text, std::string_view head) {
    return text.size() >= head.size() && text.substr(0, head.size()) == head;
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// What lies between head and tail when text is head + something + tail, with something
// not empty; nothing otherwise.
bool Between(std::string_view text, std::string_view head, std::string_view tail,
             std::string_view& middle) {
    if (text.size() <= head.size() + tail.size() || !StartsWith(text, head) ||
        !EndsWith(text, tail))
        return false;
    middle = text.substr(head.size(), text.size() - head.size() - tail.size());
    return true;
}

}  // namespace

bool IsSyncConflictCopyName(const std::string& copyName, const std::string& fileName) {
    if (copyName == fileName || fileName.empty())
        return false;
    // The marker goes between the name and its extension; a name without one ends with it.
    const std::size_t dot = fileName.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string_view stem =
        hasExtension ? std::string_view(fileName).substr(0, dot) : std::string_view(fileName);
    const std::string_view extension =
        hasExtension ? std::string_view(fileName).substr(dot) : std::string_view();
    const std::string_view copy(copyName);
    std::string_view middle;
    // Syncthing: NAME.sync-conflict-20240102-030405-ABCDEFG.EXT
    if (Between(copy, std::string(stem) + ".sync-conflict-", extension, middle))
        return true;
    // ownCloud and older Nextcloud: NAME_conflict-20240102-030405.EXT
    if (Between(copy, std::string(stem) + "_conflict-", extension, middle))
        return true;
    // Nextcloud: NAME (conflicted copy 2024-01-02 030405).EXT;
    // Dropbox:   NAME (Jane's conflicted copy 2024-01-02).EXT, NAME (conflicted copy).EXT
    if (Between(copy, std::string(stem) + " (", std::string(")") + std::string(extension),
                middle)) {
        constexpr std::string_view kMarker = "conflicted copy";
        const std::size_t at = middle.find(kMarker);
        if (at == std::string_view::npos)
            return false;
        const bool startsWord = at == 0 || middle[at - 1] == ' ';
        const std::size_t after = at + kMarker.size();
        const bool endsWord = after == middle.size() || middle[after] == ' ';
        return startsWord && endsWord;
    }
    return false;
}

std::vector<std::string> SyncConflictCopiesOf(const std::string& path) {
    namespace fs = std::filesystem;
    std::vector<std::string> copies;
    const fs::path file(path);
    const std::string fileName = file.filename().string();
    fs::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return copies;
    // Stepped with an error code: a folder that goes away meanwhile ends the listing.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (!IsSyncConflictCopyName(name, fileName))
            continue;
        struct stat st;
        if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
            copies.push_back(entry.path().string());
    }
    std::ranges::sort(copies);
    return copies;
}

}  // namespace tessaline

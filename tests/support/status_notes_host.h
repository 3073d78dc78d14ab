#pragma once
// A document host that does nothing but keep what the status bar was told, in order.

#include <string>
#include <vector>

#include "core/document/document_host.h"

namespace tessaline::testing {

class StatusNotesHost : public IDocumentHost {
public:
    std::vector<std::string> notes;
    std::string CurrentCategoryText() const override { return "WWW Sites"; }
    void SelectCategoryStartingWith(const std::string&) override {}
    void RemoveSearchResultsEntry() override {}
    void RestartAutoSaveTimer() override {}
    void ShowEncryptionState() override {}
    void AddToRecentFiles(const std::string&) override {}
    void ShowStatusText(const std::string& text) override { notes.push_back(text); }
};

}  // namespace tessaline::testing

#include "gui/app/all_command_groups.h"

#include "gui/app/browser_command_group.h"
#include "gui/app/card_command_group.h"
#include "gui/app/file_command_group.h"
#include "gui/app/history_command_group.h"
#include "gui/app/lock_command_group.h"
#include "gui/app/main_window.h"
#include "gui/app/tool_command_group.h"

namespace tessaline {

void WireFrameCommands(MainWindow& frame, IUserAnswers& ui, IProfile& profile,
                       const FrameCommandOptions& options) {
    // Each group is a child of the frame: Qt's ownership ends them with it.
    new CardCommandGroup(frame, ui, profile, options.openAddress);
    new FileCommandGroup(frame, ui, profile);
    new HistoryCommandGroup(frame, ui, profile);
    new LockCommandGroup(frame, ui, profile);
    new ToolCommandGroup(frame, ui, profile);
    new BrowserCommandGroup(frame, ui, profile, options.browserProfileFolder);
    frame.UpdateCommandState();
}

}  // namespace tessaline

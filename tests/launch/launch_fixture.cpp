/*
 * Builds the surroundings of a launch test: a temporary drive C:, two panes with an edit, a list
 * and a static control each on scripted windows, and the contexts over them. The constructor
 * follows the order of dependence, with files and windows before panes, panes before dialogs, and
 * the launch context last because it is made from both. Run passes entries to the command builder
 * with one shared ProgramCallRun and then starts the pending line; Starts reads back what the
 * recorder received.
 */
#include "launch/launch_fixture.h"

#include "launch/program_start.h"
#include "templates/dialog_templates.h"

namespace fenrik {

ActionButton MakeButton(std::string_view commandTemplate, std::string_view switches) {
  ActionButton button;
  button.actionCode = 18;
  button.commandTemplate = std::string(commandTemplate);
  std::size_t start = 0;
  while (start < switches.size()) {
    std::size_t end = switches.find(' ', start);
    if (end == std::string_view::npos) end = switches.size();
    const std::string_view name = switches.substr(start, end - start);
    // Two spaces in a row give an empty name, which counts as known; a misspelt switch fails the
    // test instead of being dropped.
    bool known = name.empty();
    for (const ActionSwitch& entry : kActionSwitches) {
      if (name == entry.name) {
        button.*entry.field = 1;
        known = true;
      }
    }
    EXPECT_TRUE(known) << "no switch named " << name;
    // Steps over the space. For the last name end is the size, so start passes it and the loop
    // ends.
    start = end + 1;
  }
  return button;
}

LaunchFixture::LaunchFixture() {
  files_ = std::make_unique<HostFileSystem>(temp_.AsDrive('C'), "", temp_.path());
  panes_ = std::make_unique<PanesContext>(windows_, *files_);
  panes_->mainWindow = windows_.createMainWindow("Fenrik", {0, 0, 800, 600}, events_);
  for (int pane = 0; pane < 2; ++pane) {
    PaneState& state = panes_->panes[static_cast<std::size_t>(pane)];
    InitPane(state, 0);
    const int x = pane * 400;
    const Handle main = panes_->mainWindow;
    AttachWindows(state, windows_.createControl(main, ControlClass::Edit, "", 0, {x, 0, 390, 20}),
                  windows_.createControl(main, ControlClass::ListBox, "", kControlExtendedSelection,
                                         {x, 30, 390, 400}),
                  windows_.createControl(main, ControlClass::Static, "", 0, {x, 440, 390, 20}));
  }
  dialogs_ = std::make_unique<DialogContext>(windows_, panes_->mainWindow);
  dialogs_->findTemplate = FindDialogTemplate;
  // Reads activePane at each call, so a test may change the active pane after construction.
  dialogs_->activePaneList = [this] {
    return panes_->panes[static_cast<std::size_t>(panes_->activePane)].list;
  };
  SetPath(0, "C:\\DOC");
  SetPath(1, "C:\\OUT");
  context_ = std::make_unique<LaunchContext>(LaunchContext{*panes_, *dialogs_, recorder_});
}

void LaunchFixture::SetPath(int pane, const std::string& path) { SetPathText(*panes_, pane, path); }

void LaunchFixture::UseProcesses(ProcessService& processes) {
  context_ = std::make_unique<LaunchContext>(LaunchContext{*panes_, *dialogs_, processes});
}

std::string LaunchFixture::Host(std::string_view relative) const {
  return temp_.path() + "/" + std::string(relative);
}

std::string LaunchFixture::Shown(std::string_view hostArgument) const {
  const std::string& root = temp_.path();
  // The root must end at a '/' or at the argument's end: with root /tmp/x, /tmp/x/DOC becomes
  // @/DOC but /tmp/xy stays as it is.
  if (hostArgument.substr(0, root.size()) == root &&
      (hostArgument.size() == root.size() || hostArgument[root.size()] == '/')) {
    return "@" + std::string(hostArgument.substr(root.size()));
  }
  return std::string(hostArgument);
}

std::vector<std::vector<std::string>> LaunchFixture::Starts() const {
  std::vector<std::vector<std::string>> starts;
  for (const ProgramStart& start : recorder_.starts) {
    std::vector<std::string> shown;
    for (const std::string& argument : start.arguments) shown.push_back(Shown(argument));
    starts.push_back(std::move(shown));
  }
  return starts;
}

std::vector<int> LaunchFixture::Run(const ActionButton& button,
                                    const std::vector<std::string>& entries) {
  ProgramCallRun run;
  std::vector<int> results;
  for (const std::string& entry : entries) {
    results.push_back(BuildCommandForEntry(*context_, button, run, entry));
    // The result that stops the loop is already in results, and the start below still happens
    // after it.
    if (results.back() != 0) break;
  }
  StartPendingCommand(*context_, button, run);
  return results;
}

}  // namespace fenrik

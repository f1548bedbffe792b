/*
 * Builds the surroundings a command needs and gives the tests short ways to drive it. The
 * constructor makes the temporary drive and one button bank, then Build joins panes, dialogs,
 * hooks and finally the command context over one file system. UseFileSystem runs Build again, so
 * panes loaded or marked earlier are lost. A test then loads panes, marks lines and runs an action
 * through context_; the reading helpers take the outcome from the scripted windows and the pane
 * entries.
 */
#include "commands/command_fixture.h"

#include "commands/action_table.h"
#include "commands/dispatcher.h"
#include "panes/pane_state.h"
#include "panes/panes_context.h"
#include "templates/dialog_templates.h"
#include "util/dos_date.h"

namespace fenrik {

namespace {

// The main window needs a receiver for its events, but the tests call the actions directly, so
// each event is ignored.
class NoEvents final : public WindowEvents {
 public:
  void onCommand(Handle, Notification, const InputState&) override {}
  void onSize(int, int) override {}
  void onClose() override {}
  void onDestroy() override {}
};

NoEvents& Events() {
  static NoEvents events;
  return events;
}

}  // namespace

CommandFixture::CommandFixture() : tree_(temp_.path()) {
  host_ = std::make_unique<HostFileSystem>(temp_.AsDrive('C'), "", temp_.path());
  // One bank must exist from the start, because ClickButton writes into the current one.
  buttons_.banks.slots[0].bank.emplace();
  buttons_.banks.slots[0].name = "Eins";
  Build(*host_);
}

void CommandFixture::Build(FileSystem& files) {
  panes_ = std::make_unique<PanesContext>(windows_, files);
  // UseFileSystem builds again: the window system has one main window for the whole test.
  panes_->mainWindow = windows_.mainWindow() != kNoHandle
                           ? windows_.mainWindow()
                           : windows_.createMainWindow("Fenrik", {0, 0, 800, 600}, Events());
  const Handle main = panes_->mainWindow;
  for (int pane = 0; pane < 2; ++pane) {
    PaneState& state = panes_->panes[static_cast<std::size_t>(pane)];
    InitPane(state, PackDosDateTime(system_.now));
    const int x = pane * 400;
    AttachWindows(state, windows_.createControl(main, ControlClass::Edit, "", 0, {x, 0, 390, 20}),
                  windows_.createControl(main, ControlClass::ListBox, "", kControlExtendedSelection,
                                         {x, 30, 390, 400}),
                  windows_.createControl(main, ControlClass::Static, "", 0, {x, 440, 390, 20}));
    state.filterButton =
        windows_.createControl(main, ControlClass::Button, "F-", 0, {x, 470, 30, 20});
    state.charWidth = 7;
    SetPathText(*panes_, pane, "C:\\");
  }
  dialogs_ = std::make_unique<DialogContext>(windows_, main);
  dialogs_->findTemplate = FindDialogTemplate;
  // The active pane is looked up at each call, so a later SetActive takes effect without another
  // Build.
  dialogs_->activePaneList = [this] {
    return panes_->panes[static_cast<std::size_t>(panes_->activePane)].list;
  };
  shell_ = std::make_unique<RecordingShellHooks>(*panes_);
  // Made last because it takes the panes, dialogs and hooks created above.
  context_ = std::make_unique<CommandContext>(CommandContext{
      *panes_,
      *dialogs_,
      buttons_,
      state_,
      {.windows = windows_, .files = files, .system = system_},
      *shell_});
}

void CommandFixture::UseFileSystem(FileSystem& files) { Build(files); }

void CommandFixture::Load(int pane, const std::string& path) {
  SetPathText(*panes_, pane, path);
  ReloadPane(*panes_, pane);
}

void CommandFixture::MarkNames(int pane, const std::vector<std::string>& names) {
  const PaneState& state = panes_->panes[static_cast<std::size_t>(pane)];
  // Line -1 stands for all lines, which clears the marks of an earlier call.
  windows_.setLineSelected(state.list, -1, false);
  for (const std::string& name : names) {
    bool found = false;
    // A list line and its entry share one index. Removed entries keep their place, so they are
    // skipped and not left out of the numbering.
    for (std::size_t line = 0; line < state.entries.size(); ++line) {
      if (!state.entries[line].removed && state.entries[line].name == name) {
        windows_.setLineSelected(state.list, static_cast<int>(line), true);
        found = true;
      }
    }
    // Does not end the test: the remaining names are still marked.
    if (!found) ADD_FAILURE() << "no entry named " << name;
  }
  // The lines were selected directly in the list, so the status has to be recounted here.
  UpdateStatus(*panes_, pane, 0, 0, Recount::Yes);
}

std::vector<std::string> CommandFixture::Lines(int pane) const {
  return windows_.control(panes_->panes[static_cast<std::size_t>(pane)].list)->lines;
}

std::vector<std::string> CommandFixture::Names(int pane) const {
  std::vector<std::string> names;
  for (const DirEntry& entry : panes_->panes[static_cast<std::size_t>(pane)].entries) {
    if (!entry.removed) names.push_back(entry.name);
  }
  return names;
}

std::vector<std::string> CommandFixture::MarkedNames(int pane) const {
  const PaneState& state = panes_->panes[static_cast<std::size_t>(pane)];
  std::vector<std::string> names;
  for (const int line : windows_.selectedLines(state.list)) {
    // A selected line without an entry behind it is passed over, which keeps the index in range.
    if (line >= 0 && static_cast<std::size_t>(line) < state.entries.size()) {
      names.push_back(state.entries[static_cast<std::size_t>(line)].name);
    }
  }
  return names;
}

std::string CommandFixture::Status(int pane) const {
  return windows_.getText(panes_->panes[static_cast<std::size_t>(pane)].infoField, kWholeText);
}

std::string CommandFixture::PathText(int pane) const { return GetPathText(*panes_, pane); }

// The qualification is needed: a plain RunAction would find this member, which hides the free
// function.
void CommandFixture::RunAction(std::uint8_t code) { fenrik::RunAction(*context_, code); }

void CommandFixture::ClickButton(std::uint8_t code, const InputState& input) {
  // Only the code is replaced, so a caption the test has set stays and reaches the action.
  CurrentBank(buttons_)->actionButtons[0][0].actionCode = code;
  RunActionButton(*context_, 0, 0, input);
}

std::vector<std::string> CommandFixture::BoxTexts() const {
  std::vector<std::string> texts;
  for (const MessageBoxRecord& box : windows_.messageBoxes()) texts.push_back(box.text);
  return texts;
}

}  // namespace fenrik

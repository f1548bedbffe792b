#include "app/window_events.h"

#include "app/action_dispatch.h"
#include "app/config_mode.h"
#include "app/main_window.h"
#include "app/path_buttons.h"
#include "app/window_placement.h"
#include "app/program.h"
#include "commands/copy_move.h"
#include "commands/drag_drop.h"
#include "launch/desktop_open.h"
#include "panes/marking.h"
#include "panes/pane_follow.h"
#include "panes/panes_context.h"

namespace fenrik {

void MainWindowEvents::onCommand(Handle control, Notification notification,
                                 const InputState& input) {
  // A walk lets events through so that its progress window works; anything routed here could
  // change the list under the walk or start a second one.
  if (program_.panes.walkRunning) {
    return;
  }
  // A change of marks holds on to nothing; everything else may keep entries across a dialog,
  // so the changes of others wait for its end.
  const bool command =
      notification != Notification::LbnSelChange && !program_.panes.follow.commandRunning;
  if (command) BeginCommand(program_.panes);
  switch (notification) {
    case Notification::EnKillFocus:
    case Notification::EnReturn:
      PathFieldLeft(control);
      break;
    case Notification::BnClicked:
      ButtonClicked(control, input);
      break;
    case Notification::LbnDblClk:
      if (const int pane = PaneOfList(control); pane >= 0) ListDoubleClicked(pane, input);
      break;
    case Notification::LbnSelChange:
      if (const int pane = PaneOfList(control); pane >= 0) ListSelectionChanged(pane);
      break;
    case Notification::LbnClicked:
      // Also below the last line or in an empty list: the next command must act on the pane
      // the user pointed at.
      if (const int pane = PaneOfList(control); pane >= 0) SetActivePane(program_, pane);
      break;
    case Notification::LbnBack:
      if (const int pane = PaneOfList(control); pane >= 0) {
        SetActivePane(program_, pane);
        ReloadPane(program_.panes, pane, Reload::ToParent);
      }
      break;
  }
  if (command) EndCommand(program_.panes);
  ShowConfigMode(program_);
  // A close that came while the command's walk ran is carried out now that the walk is over.
  if (program_.shell.closeRequested && !program_.panes.walkRunning) onClose();
}

void MainWindowEvents::onSize(int, int) {
  Relayout(program_);  // does nothing until the window's handle is known
}

void MainWindowEvents::onClose() {
  if (program_.panes.waitingForProgram) {
    return;  // the window stays while a started program is awaited
  }
  if (program_.panes.walkRunning) {
    // The walk works on the window's lists: the window closes as soon as the walk has ended.
    program_.shell.closeRequested = true;
    return;
  }
  program_.shell.closeRequested = false;
  if (program_.shell.mainWindow == kNoHandle) return;
  ConfigSaveHook(program_);
  SaveWindowPlacement(program_);
  program_.windows.destroyWindow(program_.shell.mainWindow);
}

void MainWindowEvents::onActivate() { RereadUnfollowedPanes(program_.panes); }

std::string MainWindowEvents::dragOffer(Handle list, int line) {
  const int pane = PaneOfList(list);
  if (pane < 0 || program_.panes.walkRunning) return {};
  return DragOffer(program_.commandContext, pane, line);
}

bool MainWindowEvents::takesDrop(Handle list) {
  // A drop while a walk or a started program holds the window would start a second walk.
  return PaneOfList(list) >= 0 && !program_.panes.walkRunning &&
         !program_.panes.waitingForProgram;
}

void MainWindowEvents::onDrop(Handle list, std::string_view uriList, Handle source,
                              const InputState& input) {
  const int pane = PaneOfList(list);
  if (!takesDrop(list)) return;
  const DropOrigin origin = source == list             ? DropOrigin::SameList
                            : PaneOfList(source) >= 0 ? DropOrigin::OtherList
                                                      : DropOrigin::Outside;
  FileSystem& files = program_.services.files;
  const DropPlan plan =
      PlanDrop(uriList, origin, input.shift, [&files](std::string_view host, std::string& dos) {
        return files.HostToDos(host, dos);
      });
  if (plan.step == DropStep::Ignore) return;
  // A path typed into the pane's field and not yet taken is not where the user dropped: the
  // drop goes to the directory the list shows, and the field shows it again.
  const PaneState& state = program_.panes.panes[static_cast<std::size_t>(pane)];
  if (!state.listedDirectory.empty() &&
      GetPathText(program_.panes, pane) != state.listedDirectory) {
    SetPathText(program_.panes, pane, state.listedDirectory);
  }
  const bool command = !program_.panes.follow.commandRunning;
  if (command) BeginCommand(program_.panes);
  // The user pointed at that pane: it is the one the next command acts on.
  SetActivePane(program_, pane);
  DropCommand(program_.commandContext, pane, plan);
  if (command) EndCommand(program_.panes);
  if (program_.shell.closeRequested && !program_.panes.walkRunning) onClose();
}

void MainWindowEvents::onDestroy() {
  program_.shell.mainWindow = kNoHandle;
  // A verdict that comes now has no window to be told over.
  StopWatchingOpeners(program_.commands.desktopOpeners);
  program_.windows.postQuit(0);
}

void MainWindowEvents::PathFieldLeft(Handle control) {
  const auto& fields = program_.shell.controls.pathFields;
  for (int p = 0; p < kPanes; ++p) {
    if (control == fields[static_cast<std::size_t>(p)]) {
      SetActivePane(program_, p);
      ReloadPane(program_.panes, program_.panes.activePane);
      return;
    }
  }
}

void MainWindowEvents::ButtonClicked(Handle control, const InputState& input) {
  const auto& top = program_.shell.controls.topRow;
  PanesContext& panes = program_.panes;
  auto is = [&](TopRowButton button) { return control == top[button]; };
  if (is(kLeftParent) || is(kRightParent)) {
    SetActivePane(program_, is(kLeftParent) ? 0 : 1);
    ReloadPane(panes, program_.panes.activePane, Reload::ToParent);
  } else if (is(kLeftFilter) || is(kRightFilter)) {
    const int pane = is(kLeftFilter) ? 0 : 1;
    SetFilterOn(panes, pane, !panes.panes[static_cast<std::size_t>(pane)].filterOn);
    ReloadPane(panes, pane);
  } else if (is(kSwapPanes)) {
    SwapPanes(panes, 0, 1);
  } else if (is(kCopyToLeft)) {
    CopyPaneList(panes, 0, 1);
  } else if (is(kCopyToRight)) {
    CopyPaneList(panes, 1, 0);
  } else if (is(kLeftActive) || is(kRightActive)) {
    SetActivePane(program_, is(kLeftActive) ? 0 : 1);
  } else if (control != kNoHandle && !PathButtonClicked(program_, control, input)) {
    ActionButtonClicked(program_, control, input);
  }
}

void MainWindowEvents::ListDoubleClicked(int pane, const InputState& input) {
  SetActivePane(program_, pane);
  if (!SelectedIsDir(program_.panes, pane)) {
    LaunchSelectedEntry(program_);
  } else if (input.rightButton) {
    OpenSelectedInOtherPane(program_);
  } else {
    ReloadPane(program_.panes, pane, Reload::IntoSelected);
  }
}

void MainWindowEvents::ListSelectionChanged(int pane) {
  SetActivePane(program_, pane);
  MarksChangedByUser(program_.panes, pane);
}

int MainWindowEvents::PaneOfList(Handle handle) const {
  const auto& lists = program_.shell.controls.lists;
  for (int p = 0; p < kPanes; ++p) {
    if (handle != kNoHandle && handle == lists[static_cast<std::size_t>(p)]) return p;
  }
  return -1;
}

void OpenSelectedInOtherPane(Program& program) {
  const int active = program.panes.activePane;
  const std::string path = SelectedPath(program.panes, active);
  if (path.empty()) {
    return;
  }
  const int other = 1 - active;
  SetPathText(program.panes, other, path);
  ReloadPane(program.panes, other);
}

}  // namespace fenrik

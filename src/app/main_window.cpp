/*
 * Builds the main window's controls and keeps their places, fonts and pane links up to date.
 * CreateMainWindow comes first and stores the window's handle; until then LayoutMainWindow and
 * Relayout return at once. LayoutMainWindow measures the fonts, has ComputeMainLayout work out the
 * rectangles and then creates or moves the controls, whose handles stay in program.shell.controls.
 * Relayout does the same for controls that already exist, carrying the path texts across and
 * refilling the lists.
 */
#include "app/main_window.h"

#include <string>

#include "app/main_layout.h"
#include "app/program.h"
#include "app/window_events.h"
#include "app/window_placement.h"
#include "panes/pane_state.h"
#include "panes/panes_context.h"

namespace fenrik {
namespace {


constexpr std::uint32_t kPathFieldStyle = kControlBorder | kControlGroupStart | kControlAutoHScroll;
// kControlNoIntegralHeight lets a list keep the exact height the layout computed instead of
// shrinking to whole lines.
constexpr std::uint32_t kListStyle = kControlBorder | kControlVScroll | kControlHScroll |
                                     kControlGroupStart | kControlNotify |
                                     kControlNoIntegralHeight | kControlExtendedSelection;
constexpr std::uint32_t kInfoStyle =
    kControlBorder | kControlGroupStart | kControlNoTabStop | kControlCentered;

// Indexed by TopRowButton, so the order must match that enum: entry 3, kCopyToLeft, is "<---".
const char* const kTopRowCaptions[kTopRowButtons] = {"Parent", "F-",    "Aktiv", "<---",  "<--->",
                                                      "--->",   "Aktiv", "F-",    "Parent"};

// Creates or moves one control and gives it its group's font.
class Placer {
 public:
  Placer(Program& program, bool create) : program_(program), create_(create) {}

  // handle is written when creating and read when moving. Kind, caption and style count only on
  // creation: a move does not bring a changed button caption to the screen.
  void operator()(Handle& handle, ControlClass kind, const std::string& caption,
                  std::uint32_t style, PixelRect rect, int fontSlot) {
    WindowSystem& windows = program_.windows;
    if (create_) {
      handle = windows.createControl(program_.shell.mainWindow, kind, caption, style, rect);
    } else {
      windows.moveControl(handle, rect);
    }
    // Set on a move too, so that a font replaced in its slot reaches the existing controls.
    windows.setFont(handle, program_.shell.fonts[static_cast<std::size_t>(fontSlot)].font);
  }

 private:
  Program& program_;
  bool create_;
};

// Without a current bank the caption is empty, but the button is still created and placed.
std::string PathCaption(Program& program, int button) {
  const ButtonBank* bank = CurrentBank(program);
  return bank ? bank->pathButtons[static_cast<std::size_t>(button)].caption : std::string();
}

std::string ActionCaption(Program& program, int row, int column) {
  const ButtonBank* bank = CurrentBank(program);
  return bank ? bank->actionButtons[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
                    .caption
              : std::string();
}

// Reads the font handle of every slot, so the fonts have to be made before the first layout.
MainLayout ComputeForProgram(Program& program) {
  std::array<int, kFontSlots> heights{};
  for (int i = 0; i < kFontSlots; ++i) {
    heights[static_cast<std::size_t>(i)] =
        program.windows.textMetrics(program.shell.fonts[static_cast<std::size_t>(i)].font).height;
  }
  const PixelRect client = program.windows.clientRect(program.shell.mainWindow);
  return ComputeMainLayout(client.width, client.height, program.shell.metrics, heights);
}

void PlaceAll(Program& program, const MainLayout& layout, bool create) {
  MainWindowControls& c = program.shell.controls;
  Placer place(program, create);
  for (int i = 0; i < kTopRowButtons; ++i) {
    place(c.topRow[i], ControlClass::Button, kTopRowCaptions[i],
          i == kLeftParent ? kControlGroupStart : kControlNone, layout.topRow[i], kFontTopRow);
  }
  for (int p = 0; p < kPanes; ++p) {
    place(c.pathFields[p], ControlClass::Edit, "", kPathFieldStyle, layout.pathFields[p],
          kFontPathFields);
  }
  for (int p = 0; p < kPanes; ++p) {
    place(c.lists[p], ControlClass::ListBox, "", kListStyle, layout.lists[p],
          p == 0 ? kFontLeftList : kFontRightList);
  }
  // Both panes show the same captions, since a bank holds one set of path buttons.
  for (int p = 0; p < kPanes; ++p) {
    for (int i = 0; i < kPathButtons; ++i) {
      place(c.pathButtons[p][i], ControlClass::Button, PathCaption(program, i),
            i == 0 ? kControlGroupStart : kControlNone, layout.pathButtons[p][i], kFontPathButtons);
    }
  }
  // Column 0 carries the group flag, so each row of action buttons is a group of its own.
  for (int r = 0; r < kActionRows; ++r) {
    for (int col = 0; col < kActionColumns; ++col) {
      place(c.actionButtons[r][col], ControlClass::Button, ActionCaption(program, r, col),
            col == 0 ? kControlGroupStart : kControlNone, layout.actionButtons[r][col],
            kFontActionButtons);
    }
  }
  for (int p = 0; p < kPanes; ++p) {
    place(c.infoFields[p], ControlClass::Static, "", kInfoStyle, layout.infoFields[p],
          kFontInfoFields);
  }
}

}  // namespace

bool CreateMainWindow(Program& program) {
  const Handle window = program.windows.createMainWindowAt(
      kMainWindowCaption, StoredWindowPlacement(program), *program.events);
  // Nothing has been stored yet, so a failure leaves the program's handles as they were.
  if (window == kNoHandle) {
    return false;
  }
  program.windows.setMinimumTrackingSize(window, kMinimumWindowWidth, kMinimumWindowHeight);
  program.shell.mainWindow = window;
  program.panes.mainWindow = window;
  program.dialogs.owner = window;
  return true;
}

// create is true for the first layout only: another creation would overwrite the stored handles
// with those of new controls.
void LayoutMainWindow(Program& program, bool create) {
  if (program.shell.mainWindow == kNoHandle) {
    return;
  }
  PlaceAll(program, ComputeForProgram(program), create);
  MainWindowControls& c = program.shell.controls;
  const int listSlots[kPanes] = {kFontLeftList, kFontRightList};
  for (int p = 0; p < kPanes; ++p) {
    PaneState& pane = program.panes.panes[static_cast<std::size_t>(p)];
    const FontHandle font = program.shell.fonts[static_cast<std::size_t>(listSlots[p])].font;
    // Measured at each layout, moves included, because the list's font may have changed.
    pane.charWidth = program.windows.textMetrics(font).averageCharWidth;
    pane.lineLength = 0;
    program.windows.limitText(c.pathFields[p], kMaxPathLength);
    pane.filterButton = c.topRow[p == 0 ? kLeftFilter : kRightFilter];
    // Creation gives both filter buttons "F-"; a filter already on shows as "F+" only through this
    // line.
    program.windows.setText(pane.filterButton, pane.filterOn ? "F+" : "F-");
    AttachWindows(pane, c.pathFields[p], c.lists[p], c.infoFields[p]);
  }
}

void Relayout(Program& program) {
  if (program.shell.mainWindow == kNoHandle) {
    return;
  }
  // The whole text is kept: a path cut at a fixed length would name another directory.
  std::array<std::string, kPanes> texts;
  // Read before the controls are touched and set again once the panes are attached anew.
  for (int p = 0; p < kPanes; ++p) {
    texts[static_cast<std::size_t>(p)] = GetPathText(program.panes, p);
  }
  LayoutMainWindow(program, false);
  for (int p = 0; p < kPanes; ++p) {
    SetPathText(program.panes, p, texts[static_cast<std::size_t>(p)]);
  }
  // Filling a list clears its marks, which a running walk is working through; the command
  // that runs the walk fills the lists again when it is done.
  if (!program.panes.walkRunning) {
    FillList(program.panes, 1);
    FillList(program.panes, 0);
    // Recounted after both fills, because these clear the marks.
    UpdateStatus(program.panes, 1, 0, 0, Recount::Yes);
    UpdateStatus(program.panes, 0, 0, 0, Recount::Yes);
  }
  SetActivePane(program, program.panes.activePane);
  program.windows.invalidate(program.shell.mainWindow);
}

// Sets both buttons each time, so the earlier pane's button is released: pane 1 gives left up,
// right pushed.
void SetActivePane(Program& program, int pane) {
  program.panes.activePane = pane;
  const MainWindowControls& c = program.shell.controls;
  program.windows.setPushed(c.topRow[kLeftActive], pane == 0);
  program.windows.setPushed(c.topRow[kRightActive], pane == 1);
}

}  // namespace fenrik

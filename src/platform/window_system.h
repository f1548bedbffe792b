// The window-system service: the only way the core reaches the screen, the keyboard and the
// mouse. One implementation renders real widgets (src/platform/qt); the scripted one in
// tests/support plays the user in memory.
//
// Conventions that hold for every operation:
// - Everything runs on the one user-interface thread. Events reach the core only from inside
//   runMessageLoop, pump, waitAndPump, pumpExcludingInput, runModal and the boxes below, so the
//   core is never re-entered at an arbitrary point.
// - Texts are UTF-8. "Characters" in limits are Unicode code points, never bytes, and a text is
//   never cut inside a character. Line breaks in message texts are "\r\n".
// - Rectangles are pixels: screen coordinates unless the operation says client coordinates.
// - A handle that does not name a live window of the requested kind makes a query answer
//   "nothing" (empty text, 0, false, an empty rectangle) and a command do nothing. It is a
//   programming error, never a crash.
//
// Sections: handles and records; the events sink; dialogs; the service itself (main window,
// controls, lists, dialogs, boxes, fonts, cursor, the message loop).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/log_font.h"
#include "platform/viewer_content.h"

namespace fenrik {

// ---- Handles and records ------------------------------------------------------------------

// The main window, every control and every modeless dialog. Handles are never reused while the
// program runs, so a stale handle cannot name a newer window.
using Handle = std::uint32_t;
constexpr Handle kNoHandle = 0;

// A font object made by createFont. 0 is the system font, which is never destroyed.
using FontHandle = std::uint32_t;
constexpr FontHandle kSystemFont = 0;

// A rectangle in pixels. The last pixel column is x + width - 1.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const PixelRect&) const = default;
};

// Where the main window is: its rectangle (frame included) as it is when neither maximised
// nor minimised, and whether it is maximised.
struct WindowPlacement {
  PixelRect normal;
  bool maximized = false;
};

// The key and mouse state captured by the backend when the event happened (not when the core
// handles it): what the user held while clicking.
struct InputState {
  std::uint16_t functionKeys = 0;  // bit k set: F(k+1) is held, k = 0..11
  bool shift = false;
  bool ctrl = false;
  bool capsLockToggled = false;  // Caps Lock is switched on
  bool capsLockHeld = false;     // the Caps Lock key itself is held down
  bool rightButton = false;      // the right mouse button is held (or made the click)

  bool operator==(const InputState&) const = default;
};

constexpr std::uint16_t FunctionKeyBit(int number) {  // number 1..12
  return static_cast<std::uint16_t>(1u << (number - 1));
}

// What a control reports to the main window.
enum class Notification : std::uint8_t {
  BnClicked,     // a push button was clicked (mouse, Space, Enter on a focused button)
  EnKillFocus,   // an edit field lost the keyboard focus (Tab, a click elsewhere, setFocus)
  LbnSelChange,  // the selection of a list changed by user input
  LbnDblClk,     // a list line was double-clicked, or Enter was pressed in a list
  EnReturn,      // Enter was pressed in an edit field; the focus stays in the field
  LbnClicked,    // a mouse button went down anywhere in a list, on a line or below the last
  LbnBack,       // Backspace was pressed in a list
};

// Lines first to last of a list (inclusive) whose selection changed, and what it is now.
struct LineRun {
  int first = 0;
  int last = 0;
  bool selected = false;

  bool operator==(const LineRun&) const = default;
};

// Lines taken out of a list and lines put in, in one step (WindowSystem::patchListLines).
struct LinePatch {
  std::vector<int> removed;  // line numbers before the patch, ascending
  struct Insert {
    int line = 0;  // line number after the patch, ascending
    std::string text;
    bool selected = false;
  };
  std::vector<Insert> inserted;
  int currentLine = -1;  // the caret after the patch (-1: none)
};

enum class ControlClass : std::uint8_t { Button, Edit, ListBox, Static };

// Style bits of a child control of the main window. Every control is a visible child; a button
// is always a push button.
enum ControlStyle : std::uint32_t {
  kControlNone = 0,
  kControlGroupStart = 1u << 0,  // starts a keyboard group; a group start is also a tab stop
  kControlBorder = 1u << 1,
  kControlAutoHScroll = 1u << 2,        // Edit: scrolls horizontally while typing
  kControlCentered = 1u << 3,           // Static: centred text
  kControlVScroll = 1u << 4,            // ListBox: vertical scroll bar
  kControlHScroll = 1u << 5,            // ListBox: horizontal scroll bar (see the extent)
  kControlNotify = 1u << 6,             // ListBox: reports its Lbn notifications
  kControlNoIntegralHeight = 1u << 7,   // ListBox: exactly the given height, partial last line
  kControlExtendedSelection = 1u << 8,  // ListBox: several lines selectable (Shift, Ctrl, drag)
  kControlNoTabStop = 1u << 9,          // a group start that the Tab key skips (info fields)
};

// RetrySkipCancel: "Wiederholen", "Überspringen", "Alle überspringen", "Abbrechen".
enum class MessageButtons : std::uint8_t { Ok, RetryCancel, YesNo, RetrySkipCancel };
enum class MessageIcon : std::uint8_t { None, Stop };
// Failed: the box could not be shown; callers treat it like Cancel (or No).
enum class MessageResult : std::uint8_t { Ok, Cancel, Retry, Yes, No, Failed, Skip, SkipAll };

// One entry of a file-open dialog's type list. patterns: "*.COM;*.EXE"; matched without
// regard to case, "*.*" matches every name, with or without a dot. With executablesOnly the
// entry lists only files the user may run (directories are always listed).
struct FileFilter {
  std::string description;
  std::string patterns;
  bool executablesOnly = false;
};

struct TextMetrics {
  int height = 0;            // the font's text height in pixels (ascent + descent)
  int averageCharWidth = 0;  // the font's average character width in pixels
};

enum class CursorShape : std::uint8_t { Arrow, Wait };

// ---- The events sink of the main window (implemented by the app) --------------------------

class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  // A child control reported something. All children have control id 0; the handle tells
  // them apart. input is the state at the moment of the user's action.
  virtual void onCommand(Handle control, Notification notification, const InputState& input) = 0;
  // The client area got a new size (also once while the window is being created, before
  // createMainWindow has returned: the app ignores what arrives before it knows its handle).
  virtual void onSize(int clientWidth, int clientHeight) = 0;
  // The user asked to close the window (close box, Alt+F4). The window stays until the app
  // calls destroyWindow; not calling it keeps the window open.
  virtual void onClose() = 0;
  // The main window is being destroyed (after destroyWindow). Its controls are gone once this
  // returns; the app normally calls postQuit(0) here.
  virtual void onDestroy() = 0;
  // The main window became the active window again (the user came back to it).
  virtual void onActivate() {}
  // The user began to drag from list, from line (-1: no line is there). The answer is the
  // text/uri-list the drag offers other programs; an empty one starts no drag.
  virtual std::string dragOffer(Handle list, int line) {
    static_cast<void>(list);
    static_cast<void>(line);
    return {};
  }
  // Whether a drop on list would be taken now (not while a walk or a started program holds the
  // window): the backend refuses it otherwise, so the other program keeps what it dragged.
  virtual bool takesDrop(Handle list) {
    static_cast<void>(list);
    return true;
  }
  // A text/uri-list (its bytes as they came) was dropped on list. source is the list of this
  // window the drag began in, kNoHandle for one from another program; input is the key state
  // at the drop. Delivered from the message loop once the drop itself has ended, so the program
  // the files came from is not kept waiting meanwhile.
  virtual void onDrop(Handle list, std::string_view uriList, Handle source,
                      const InputState& input) {
    static_cast<void>(list);
    static_cast<void>(uriList);
    static_cast<void>(source);
    static_cast<void>(input);
  }
};

// ---- Dialogs --------------------------------------------------------------------------------

// What a dialog procedure can do with its open dialog. Items are found by their template id.
// Valid only while the dialog is open (from onInit until the dialog ended or was closed).
class DialogItems {
 public:
  virtual ~DialogItems() = default;

  // The dialog window, to own message boxes and the font dialog opened from within it.
  virtual Handle dialogHandle() const = 0;

  // Text of an edit, static or button item, cut to maxChars characters.
  virtual std::string itemText(int id, std::size_t maxChars = 255) const = 0;
  virtual void setItemText(int id, std::string_view text) = 0;
  // The user cannot type more than maxChars characters into the edit item; text set by
  // setItemText is not cut.
  virtual void limitItemText(int id, std::size_t maxChars) = 0;

  // Check boxes and radio buttons. Checking a radio button by program does not uncheck the
  // others of its group (only a user's click does).
  virtual void checkItem(int id, bool checked) = 0;
  virtual bool isItemChecked(int id) const = 0;

  // Drop-down lists. Entries carry a data value; a sorted list (kStyleSorted) shows entries in
  // alphabetical order whatever the order of adding. selectedDropDownData is -1 when no entry
  // is selected; selecting a data value no entry has clears the selection.
  virtual void resetDropDown(int id) = 0;
  virtual void addDropDownEntry(int id, std::string_view text, std::int32_t data) = 0;
  virtual void selectDropDownByData(int id, std::int32_t data) = 0;
  virtual std::int32_t selectedDropDownData(int id) const = 0;

  // Gives the item the keyboard focus; an edit item's whole text becomes selected, so typing
  // replaces it.
  virtual void focusAndSelectAll(int id) = 0;

  virtual void showItem(int id, bool visible) = 0;
  // New size in pixels; the top-left corner and the stacking order stay; repainted at once.
  virtual void resizeItem(int id, int width, int height) = 0;
  // The item's rectangle in screen pixels (its window rectangle, frame included).
  virtual PixelRect itemRect(int id) const = 0;

  // Moves the dialog's top-left corner (frame included) to screen (x, y); size and stacking
  // order stay.
  virtual void moveDialog(int x, int y) = 0;

  // Ends a modal dialog: runModal returns result once the procedure's handler returns. For a
  // modeless dialog it does nothing (use closeModeless).
  virtual void endDialog(int result) = 0;
};

// The behaviour of one dialog. The backend calls it from within runModal or, for a modeless
// dialog, from within the pumps.
class DialogProcedure {
 public:
  virtual ~DialogProcedure() = default;
  // The items exist with their template texts; the dialog is not shown yet. Before the call the
  // backend has given the focus to the first tab-stop item; the procedure may move it.
  virtual void onInit(DialogItems& items) = 0;
  // A push button, check box or radio button was clicked (the click's check state is already
  // applied), or a key acted as one: Enter is the default button's id, Escape and the close
  // box are kIdCancel (2). Edit changes go to onEditChange; drop-down choices go to
  // onSelectionChange.
  virtual void onCommand(DialogItems& items, int id) = 0;
  // The user chose an entry of drop-down list id (by mouse or keyboard); the choice is already
  // selected. A choice made by the program (selectDropDownByData) is not reported.
  virtual void onSelectionChange(DialogItems&, int) {}
  // The user changed the text of edit item id (typing, pasting, deleting); setItemText does
  // not report. For a dialog that shows what its fields would do as they are typed.
  virtual void onEditChange(DialogItems&, int) {}
};

// ---- The service ------------------------------------------------------------------------------

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // -- Main window --
  // Creates and shows the one top-level window. rect is the whole window, frame included, in
  // screen pixels. events must outlive the window. Keyboard handling among its children works
  // as in a dialog: Tab and Shift+Tab go from tab stop to tab stop in creation order, the arrow
  // keys move within a group. Returns kNoHandle when the window cannot be made.
  virtual Handle createMainWindow(std::string_view caption, PixelRect rect,
                                  WindowEvents& events) = 0;
  // The same, opened maximised when placement says so, with placement.normal as the place it
  // returns to. A backend that cannot open a window maximised maximises it once it is open.
  virtual Handle createMainWindowAt(std::string_view caption, const WindowPlacement& placement,
                                    WindowEvents& events) {
    const Handle window = createMainWindow(caption, placement.normal, events);
    if (window != kNoHandle && placement.maximized) maximize(window);
    return window;
  }
  // The main window's placement now; an empty rectangle for any other handle.
  virtual WindowPlacement placement(Handle window) const {
    return {screenRect(window), false};
  }
  // Maximises the main window.
  virtual void maximize(Handle) {}
  // The rectangles of the screens the windows can be on; empty when they are not known.
  virtual std::vector<PixelRect> screenAreas() const { return {}; }
  // The client area in client coordinates (x = y = 0).
  virtual PixelRect clientRect(Handle window) const = 0;
  // The window rectangle (frame included) of the main window, a control or a dialog, in screen
  // pixels.
  virtual PixelRect screenRect(Handle window) const = 0;
  // The user cannot make the window smaller than this (frame included).
  virtual void setMinimumTrackingSize(Handle window, int width, int height) = 0;
  // Destroys the main window (delivering onDestroy, then destroying all its controls) or a
  // single control.
  virtual void destroyWindow(Handle window) = 0;

  // -- Controls (children of the main window, control id 0) --
  // rect is in the parent's client coordinates. Returns kNoHandle on failure. The new control
  // has the system font.
  virtual Handle createControl(Handle parent, ControlClass kind, std::string_view caption,
                               std::uint32_t style, PixelRect rect) = 0;
  // Moves and resizes without repainting; the text stays.
  virtual void moveControl(Handle control, PixelRect rect) = 0;
  // Gives the control a font (kSystemFont for the system font) without redrawing it. The font
  // must live as long as a control uses it.
  virtual void setFont(Handle control, FontHandle font) = 0;
  // The control's text cut to maxChars characters (button caption, edit text, static text).
  virtual std::string getText(Handle control, std::size_t maxChars) const = 0;
  virtual void setText(Handle control, std::string_view text) = 0;
  // The user cannot type more than maxChars characters into the edit; setText is not cut.
  virtual void limitText(Handle edit, std::size_t maxChars) = 0;
  // Shows a push button pressed in (true) or released.
  virtual void setPushed(Handle button, bool pushed) = 0;
  // Repaints the window (the main window: its whole client area, background included) at the
  // next pump.
  virtual void invalidate(Handle window) = 0;
  // Paints the window and its controls now, before work that handles no events (the first
  // reading of both panes), so the user sees the window at once. Waits at most about a second
  // for the window to be on the screen meanwhile, handling only repaints and housekeeping: the
  // user's keys and clicks stay queued, and a request to close the window waits for the loop.
  virtual void paintNow(Handle window) = 0;
  // Moves the keyboard focus; an edit of the main window that loses it reports EnKillFocus
  // before this returns.
  virtual void setFocus(Handle control) = 0;
  // The control that has the keyboard focus, or kNoHandle.
  virtual Handle focus() const = 0;

  // -- List controls (ListBox) -- Line k always shows entry k; lines count from 0.
  // Replaces all lines at once and redraws once: the selection is cleared, the current line is
  // none, the view scrolls to the top. Must stay fast for 100,000 lines.
  virtual void setListLines(Handle list, std::vector<std::string> lines) = 0;
  virtual int lineCount(Handle list) const = 0;
  // Replaces one line's text; its selection state stays. line out of range: nothing.
  virtual void setLineText(Handle list, int line, std::string_view text) = 0;
  // Whether a line is selected (marked). Out of range: false.
  virtual bool isLineSelected(Handle list, int line) const = 0;
  // Selects or deselects one line, or every line with line = -1. No notification is sent.
  virtual void setLineSelected(Handle list, int line, bool selected) = 0;
  // The selected lines in ascending order.
  virtual std::vector<int> selectedLines(Handle list) const = 0;
  // The line with the focus rectangle (the caret), or -1 when the list has none.
  virtual int currentLine(Handle list) const = 0;
  // Moves the caret to a line (-1: none) and scrolls it into view; the selection stays.
  virtual void setCurrentLine(Handle list, int line) = 0;
  // The width in pixels over which the list scrolls horizontally (0: no horizontal scrolling).
  virtual void setHorizontalExtent(Handle list, int pixels) = 0;
  // The selection changes the user made since the last call, in the order made: only lines
  // whose state really changed, so that a pane can keep its counters in step without reading
  // every line's mark. Every LbnSelChange follows at least one run. The program's own changes
  // (setLineSelected) are not included; setListLines drops what is pending.
  virtual std::vector<LineRun> takeSelectionChanges(Handle list) = 0;
  // Removes patch.removed, then inserts patch.inserted, and puts the caret on
  // patch.currentLine, redrawing once. Every other line keeps its selection, and the view keeps
  // showing the line it showed at its top (or the one after it, when that line went): what the
  // user looks at does not jump. Costs the list's length, not one redraw per line.
  virtual void patchListLines(Handle list, const LinePatch& patch) = 0;

  // -- Dialogs (templates as data) --
  // Shows the dialog modally over owner (the owner takes no input meanwhile) and returns the
  // result given to endDialog. Without a template (nullptr), or when the dialog cannot be made,
  // nothing is shown and the result is -1: callers count that as cancelled. The template's
  // position is relative to the owner's client area; onInit may move the dialog.
  virtual int runModal(const DialogTemplate* dialog, Handle owner, DialogProcedure& procedure) = 0;
  // Creates a modeless dialog over owner, calls onInit, shows it and paints it at once.
  // Its commands reach procedure from within the pumps. kNoHandle when it cannot be made.
  // procedure must outlive the dialog.
  virtual Handle openModeless(const DialogTemplate* dialog, Handle owner,
                              DialogProcedure& procedure) = 0;
  // The items of an open modeless dialog, or nullptr. Valid until closeModeless.
  virtual DialogItems* modelessItems(Handle dialog) = 0;
  // Destroys a modeless dialog; its procedure is not called any more.
  virtual void closeModeless(Handle dialog) = 0;

  // -- Viewer --
  // Opens a window of its own (owned by owner, closed with it) that shows content and passes
  // the user's keys to it; Escape or the close box closes it and destroys content. The program
  // goes on meanwhile; several viewers may be open. False when no window can be made (content
  // is then destroyed). The default makes none.
  virtual bool openViewer(Handle owner, std::unique_ptr<ViewerContent> content) {
    static_cast<void>(owner);
    content.reset();
    return false;
  }

  // -- Boxes --
  // A modal message box over owner (kNoHandle: over no window). text may hold "\r\n".
  virtual MessageResult messageBox(Handle owner, std::string_view text, std::string_view caption,
                                   MessageButtons buttons, MessageIcon icon) = 0;
  // A modal file-open dialog with the given title and type list (the first entry preselected;
  // an empty list shows every file). initialName is the starting file name or path. Returns
  // the chosen file's full host path (at most maxChars characters, else the choice is refused),
  // or nothing when the user cancels. No read-only check box.
  virtual std::optional<std::string> openFileDialog(Handle owner, std::string_view title,
                                                    const std::vector<FileFilter>& filters,
                                                    std::string_view initialName,
                                                    std::size_t maxChars) = 0;
  // The font dialog over owner, starting from font; screen fonts only, no effects or colour.
  // On confirmation font is replaced (face, height, weight, italic, pitch) and the result is
  // true; on cancel font is unchanged.
  virtual bool chooseFont(Handle owner, LogFont& font) = 0;
  // Milliseconds spent so far waiting for the user's answer: in runModal, the boxes and the
  // file and font dialogs, each from its opening to its end (one opened within another counts
  // once), on the steady clock. Work that shows a window only once it has run a while (a
  // walk's progress window) leaves this time out: a question answered after three seconds is
  // no reason to show the window.
  virtual std::int64_t userWaitMilliseconds() const = 0;

  // -- Fonts and cursor --
  // A font object from a description; an unset description (IsUnset) or a failure gives
  // kSystemFont. Destroying kSystemFont does nothing.
  virtual FontHandle createFont(const LogFont& font) = 0;
  virtual void destroyFont(FontHandle font) = 0;
  // Metrics of a font as drawn in the main window.
  virtual TextMetrics textMetrics(FontHandle font) const = 0;
  // The mouse cursor over all of the program's windows, until changed again.
  virtual void setCursor(CursorShape shape) = 0;

  // -- The message loop --
  // Handles events until postQuit; returns its code.
  virtual int runMessageLoop() = 0;
  // Makes runMessageLoop return code once the current handler returns.
  virtual void postQuit(int code) = 0;
  // Handles every event already queued (repaints, clicks, keys), then returns at once.
  virtual void pump() = 0;
  // As pump, called by a walk at every entry: a window system may let the call pass without
  // handling anything when it last handled its events only moments ago, too short a time for
  // a click to wait noticeably or for the screen to change. The default always pumps.
  virtual void pumpWhenDue() { pump(); }
  // True when pumpWhenDue would handle the events now. A walk formats what its window shows
  // only then: in between nobody sees it. The default always pumps.
  virtual bool pumpDue() const { return true; }
  // Called before this window system handles events (a pump, a modal dialog or box, whose
  // loops paint every window): a walk hands its window the state it kept back, so whatever
  // is painted, and the window behind a question, is current. An empty hook removes it.
  void setBeforeEvents(std::function<void()> hook) { beforeEvents_ = std::move(hook); }
  // Waits until at least one event arrives, handles it and whatever else is queued.
  virtual void waitAndPump() = 0;
  // Waits at most timeoutMs milliseconds (returning earlier when something was handled),
  // handling repaints and window-system housekeeping and dropping the user's keys and clicks
  // aimed at the main window: they are never acted upon, not even later. A request to close the
  // main window is kept for the first loop after the wait. Used in a loop while a started
  // program runs: the window stays painted but takes no commands meanwhile.
  virtual void pumpExcludingInput(int timeoutMs) = 0;

  // -- Outside events --
  // Calls ready from the message loop (and the pumps) whenever the descriptor (a host file
  // descriptor) can be read, until it is watched again: an empty ready stops watching it, a
  // new one takes the place of the old. Several descriptors may be watched, each with its own
  // ready; one may stop or change its own watch from within its ready. The default watches
  // nothing.
  virtual void watchDescriptor(int descriptor, std::function<void()> ready) {
    static_cast<void>(descriptor);
    static_cast<void>(ready);
  }
  // Calls due once from the message loop (and the pumps) after milliseconds have passed. Never
  // repeats by itself. The default never calls it.
  virtual void startSingleShot(int milliseconds, std::function<void()> due) {
    static_cast<void>(milliseconds);
    static_cast<void>(due);
  }

 protected:
  // For implementations: call before handling events (see setBeforeEvents).
  void beforeEvents() {
    if (beforeEvents_) beforeEvents_();
  }

 private:
  std::function<void()> beforeEvents_;
};

}  // namespace fenrik

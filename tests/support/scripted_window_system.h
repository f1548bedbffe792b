// The window system in memory, for headless tests: the test plays the user. It queues answers
// for boxes and scripts for dialogs, clicks controls with a chosen InputState, schedules events
// at the n-th pump, and reads back every box, dialog, control and list.
//
// What it does not simulate (a passing test does not prove these):
// - painting, invalidation beyond counting it, scrolling, and the horizontal extent's effect;
// - keyboard navigation (Tab, arrows, Enter on a list line) and mouse hit-testing: the test
//   clicks a handle directly; a click on a hidden or covered control still arrives;
// - the modality of dialogs: a modal dialog runs its whole script at once, before runModal
//   returns, and nothing scheduled for a pump happens meanwhile;
// - time: pumpExcludingInput only adds its timeout to waitedMilliseconds(), and the time the
//   user takes to answer is what the test adds (addUserWait);
// - a close request that falls due in pumpExcludingInput is dropped with the other input,
//   where the Qt backend keeps it for the first loop after the wait;
// - real fonts: metrics are whatever the test set (system font 16 / 7 by default), and a
//   font dialog or file-open dialog answers only from its queue (nothing queued: cancel);
// - drag and drop: dragFrom and dropOn hand the program the texts directly; nothing is dragged
//   between windows or programs;
// - the main window's frame is fixed: 4 pixels left, right and bottom, 23 at the top, so a
//   600 × 400 window has a 592 × 373 client area.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_system.h"
#include "support/scripted_dialogs.h"

namespace fenrik {

struct MessageBoxRecord {
  Handle owner = kNoHandle;
  std::string text;
  std::string caption;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  MessageResult answer = MessageResult::Ok;
  bool whileModeless = false;  // a modeless dialog (a walk's progress window) was open
};

struct DialogRecord {
  std::string name;
  Handle handle = kNoHandle;
  Handle owner = kNoHandle;
  bool modeless = false;
  DialogView opened;                    // right after onInit
  std::vector<DialogView> afterAction;  // one per scripted action (modal) or click (modeless)
  DialogView last;                      // when it ended or was closed
  int result = -1;                      // modal: the result runModal returned
  bool closed = false;
  bool scriptRanOut = false;  // the actions did not end it: the scripted Escape did
  std::vector<std::string> scriptErrors;
};

struct FileDialogRecord {
  Handle owner = kNoHandle;
  std::string title;
  std::vector<FileFilter> filters;
  std::string initialName;
  std::size_t maxChars = 0;
};

// What the window showed when paintNow painted it.
struct PaintNowRecord {
  Handle window = kNoHandle;
  CursorShape cursor = CursorShape::Arrow;
  int listFills = 0;  // setListLines calls before the paint
};

struct FontDialogRecord {
  Handle owner = kNoHandle;
  LogFont initial;
};

struct ScriptedControl {
  Handle parent = kNoHandle;
  ControlClass kind = ControlClass::Static;
  std::uint32_t style = kControlNone;
  PixelRect rect;  // parent's client coordinates
  std::string text;
  FontHandle font = kSystemFont;
  std::size_t limit = kNoTextLimit;
  bool pushed = false;
  int moves = 0;
  int invalidations = 0;
  std::vector<std::string> lines;
  std::vector<bool> selected;
  int currentLine = -1;
  int horizontalExtent = 0;
  std::vector<LineRun> changes;  // the scripted user's, not yet taken
};

class ScriptedWindowSystem final : public WindowSystem {
 public:
  ScriptedWindowSystem() = default;
  ScriptedWindowSystem(const ScriptedWindowSystem&) = delete;
  ScriptedWindowSystem& operator=(const ScriptedWindowSystem&) = delete;

  // ---- The scripted user ----
  void setSystemFontMetrics(TextMetrics metrics) { systemMetrics_ = metrics; }
  // Fonts created from a description with this height measure metrics; others measure as the
  // system font.
  void setFontMetricsForHeight(std::int16_t logFontHeight, TextMetrics metrics);
  // Fixed-pitch fonts (pitch bits 1) whose height has no metrics of its own measure metrics.
  void setFixedPitchMetrics(TextMetrics metrics) { fixedPitchMetrics_ = metrics; }
  // Resizes the client area and delivers onSize.
  void resizeMainWindow(int clientWidth, int clientHeight);
  // The user moves, resizes or maximises the window (onSize when the size changes).
  void placeMainWindow(const WindowPlacement& placement);
  // The screens the window system reports (one of 1024 × 768 at 0,0 unless set).
  void setScreens(std::vector<PixelRect> screens) { screens_ = std::move(screens); }
  void closeMainWindow();  // the close box: onClose
  void clickButton(Handle button, InputState input = {});
  // Replaces an edit's text as typing would (cut at its limit) and gives it the focus.
  void typeInto(Handle edit, std::string_view text);
  // Moves the focus away from an edit: EnKillFocus with input.
  void leaveField(Handle edit, InputState input = {});
  // The user's selection becomes exactly lines (the last is the caret): LbnSelChange.
  void selectLines(Handle list, const std::vector<int>& lines, InputState input = {});
  // Selects the line alone, LbnSelChange, then LbnDblClk.
  void doubleClickLine(Handle list, int line, InputState input = {});
  // A mouse press in the list where it changes no selection (below the last line): LbnClicked.
  void clickInList(Handle list, InputState input = {});
  // Backspace in a list: LbnBack.
  void pressBackspaceIn(Handle list, InputState input = {});
  // A drag begins in list on line (-1: where no line is): the text/uri-list it offers, as the
  // program answers (empty: no drag starts).
  std::string dragFrom(Handle list, int line);
  // A text/uri-list is dropped on list, from source (a list of this window, or kNoHandle for
  // another program), with the keys of input held. The drop arrives at once, not from a later
  // loop as in the Qt backend.
  void dropOn(Handle list, std::string_view uriList, Handle source = kNoHandle,
              InputState input = {});
  // Enter in an edit: EnReturn; the edit keeps (or gets) the focus.
  void pressEnterIn(Handle edit, InputState input = {});
  // Runs event at the n-th pump (counting pump, waitAndPump and pumpExcludingInput from 1).
  // User input (aimed at the main window) that falls due in pumpExcludingInput is dropped.
  void atPump(int n, std::function<void()> event, bool userInput = true);
  // Clicks item id of the open modeless dialog named templateName at the n-th pump.
  void clickModelessAtPump(std::string_view templateName, int n, int id);
  // The next modal dialog of that template name runs these actions, then (if still open) the
  // Escape key. A dialog without a queued script gets only the Escape key.
  void queueDialog(std::string_view templateName, std::vector<DialogAction> actions);
  // Answers for the next boxes, in order. Nothing queued: Ok, Cancel or No, by the buttons.
  void queueMessageBoxAnswer(MessageResult answer) { boxAnswers_.push_back(answer); }
  // Called with the text of every box as it comes up, before it is answered: a test may
  // change the disk while the user looks at it.
  void setMessageBoxHook(std::function<void(std::string_view)> hook) { boxHook_ = hook; }
  // The same for every modal dialog, with its template's name, before its script runs.
  void setModalHook(std::function<void(std::string_view)> hook) { modalHook_ = hook; }
  void queueFileChoice(std::optional<std::string> path) { fileChoices_.push_back(path); }
  void queueFontChoice(std::optional<LogFont> font) { fontChoices_.push_back(font); }
  // The user took ms to answer a box or dialog: a test whose clock jumps while one is up adds
  // the same here (userWaitMilliseconds), as the real window system measures it.
  void addUserWait(std::int64_t ms) { userWait_ += ms; }
  // What pumpDue answers from now on (true at first): false stands for a window system that
  // handled its events only moments ago.
  void setPumpDue(bool due) { pumpDue_ = due; }

  // ---- Reading back ----
  const std::vector<MessageBoxRecord>& messageBoxes() const { return boxes_; }
  const std::deque<DialogRecord>& dialogs() const { return dialogs_; }
  const DialogRecord* lastDialog(std::string_view name) const;
  // The present state of an open modeless dialog of that name, or nothing.
  std::optional<DialogView> openDialogView(std::string_view name) const;
  const std::vector<FileDialogRecord>& fileDialogs() const { return fileDialogs_; }
  // The contents of the viewers opened so far, in order, with the owner each was opened over;
  // a test plays the viewer window's user on them. A viewer is never closed here.
  struct ViewerRecord {
    Handle owner = kNoHandle;
    std::unique_ptr<ViewerContent> content;
  };
  std::vector<ViewerRecord>& viewers() { return viewers_; }
  const std::vector<FontDialogRecord>& fontDialogs() const { return fontDialogs_; }
  const std::vector<PaintNowRecord>& paintsNow() const { return paintsNow_; }
  int listFills() const { return listFills_; }  // setListLines calls so far
  int missingTemplates() const { return missingTemplates_; }
  Handle mainWindow() const { return main_; }
  const ScriptedControl* control(Handle handle) const;
  const std::vector<Handle>& controlOrder() const { return controlOrder_; }
  PixelRect minimumTrackingSize() const { return minimumTracking_; }
  CursorShape cursor() const { return cursor_; }
  int pumps() const { return pumps_; }
  int waitedMilliseconds() const { return waitedMilliseconds_; }
  std::optional<int> quitCode() const { return quitCode_; }
  int liveFonts() const { return static_cast<int>(fonts_.size()); }
  const LogFont* fontDescription(FontHandle font) const;

  // ---- WindowSystem ----
  Handle createMainWindow(std::string_view caption, PixelRect rect, WindowEvents& events) override;
  WindowPlacement placement(Handle window) const override;
  void maximize(Handle window) override;
  std::vector<PixelRect> screenAreas() const override { return screens_; }
  PixelRect clientRect(Handle window) const override;
  PixelRect screenRect(Handle window) const override;
  void setMinimumTrackingSize(Handle window, int width, int height) override;
  void destroyWindow(Handle window) override;
  Handle createControl(Handle parent, ControlClass kind, std::string_view caption,
                       std::uint32_t style, PixelRect rect) override;
  void moveControl(Handle control, PixelRect rect) override;
  void setFont(Handle control, FontHandle font) override;
  std::string getText(Handle control, std::size_t maxChars) const override;
  void setText(Handle control, std::string_view text) override;
  void limitText(Handle edit, std::size_t maxChars) override;
  void setPushed(Handle button, bool pushed) override;
  void invalidate(Handle window) override;
  void paintNow(Handle window) override;
  void setFocus(Handle control) override;
  Handle focus() const override { return focus_; }
  void setListLines(Handle list, std::vector<std::string> lines) override;
  void patchListLines(Handle list, const LinePatch& patch) override;
  // The outside events: the descriptors watched and the single-shot timers started, which a
  // test runs when it wants (a timer's time is not waited for).
  void watchDescriptor(int descriptor, std::function<void()> ready) override {
    if (descriptor < 0) return;
    if (ready) {
      descriptorsReady_[descriptor] = std::move(ready);
    } else {
      descriptorsReady_.erase(descriptor);
    }
  }
  void startSingleShot(int milliseconds, std::function<void()> due) override {
    singleShots_.push_back({milliseconds, std::move(due)});
  }
  bool watches(int descriptor) const { return descriptorsReady_.contains(descriptor); }
  // Calls every watched descriptor's handler, and no timer.
  void deliverDescriptors();
  // Calls every watched descriptor's handler (as when it became readable) and then every timer
  // due, also those started meanwhile, at most mostTimers of them (the rest stay due). Returns
  // the delays of the timers that ran.
  std::vector<int> deliverOutsideEvents(std::size_t mostTimers = SIZE_MAX);
  int listPatches() const { return listPatches_; }  // patchListLines calls so far
  int lineCount(Handle list) const override;
  void setLineText(Handle list, int line, std::string_view text) override;
  bool isLineSelected(Handle list, int line) const override;
  void setLineSelected(Handle list, int line, bool selected) override;
  std::vector<int> selectedLines(Handle list) const override;
  int currentLine(Handle list) const override;
  void setCurrentLine(Handle list, int line) override;
  void setHorizontalExtent(Handle list, int pixels) override;
  std::vector<LineRun> takeSelectionChanges(Handle list) override;
  int runModal(const DialogTemplate* dialog, Handle owner, DialogProcedure& procedure) override;
  Handle openModeless(const DialogTemplate* dialog, Handle owner,
                      DialogProcedure& procedure) override;
  DialogItems* modelessItems(Handle dialog) override;
  void closeModeless(Handle dialog) override;
  bool openViewer(Handle owner, std::unique_ptr<ViewerContent> content) override {
    viewers_.push_back({owner, std::move(content)});
    return true;
  }
  MessageResult messageBox(Handle owner, std::string_view text, std::string_view caption,
                           MessageButtons buttons, MessageIcon icon) override;
  std::optional<std::string> openFileDialog(Handle owner, std::string_view title,
                                            const std::vector<FileFilter>& filters,
                                            std::string_view initialName,
                                            std::size_t maxChars) override;
  bool chooseFont(Handle owner, LogFont& font) override;
  std::int64_t userWaitMilliseconds() const override { return userWait_; }
  FontHandle createFont(const LogFont& font) override;
  void destroyFont(FontHandle font) override;
  TextMetrics textMetrics(FontHandle font) const override;
  void setCursor(CursorShape shape) override { cursor_ = shape; }
  int runMessageLoop() override;
  void postQuit(int code) override { quitCode_ = code; }
  void pump() override;
  void waitAndPump() override;
  void pumpExcludingInput(int timeoutMs) override;
  bool pumpDue() const override { return pumpDue_; }

 private:
  struct Scheduled {
    int pump = 0;
    std::function<void()> event;
    bool userInput = true;
  };
  struct Modeless {
    std::unique_ptr<ScriptedDialog> dialog;
    DialogProcedure* procedure = nullptr;
    std::size_t record = 0;
  };

  ScriptedControl* find(Handle handle);
  ScriptedControl* findList(Handle handle);
  const ScriptedControl* findList(Handle handle) const;
  PixelRect clientOrigin(Handle window) const;
  PixelRect placeDialog(const DialogTemplate& dialog, Handle owner) const;
  std::vector<DialogAction> takeScript(std::string_view name);
  void runScript(ScriptedDialog& dialog, DialogProcedure& procedure, DialogRecord& record);
  void notify(Handle control, Notification notification, InputState input);
  void runDue(bool includeInput);

  WindowEvents* events_ = nullptr;
  Handle main_ = kNoHandle;
  PixelRect mainRect_;
  bool maximized_ = false;
  std::vector<PixelRect> screens_{{0, 0, 1024, 768}};
  PixelRect minimumTracking_;
  Handle nextHandle_ = 1;
  std::map<Handle, ScriptedControl> controls_;
  std::vector<Handle> controlOrder_;
  Handle focus_ = kNoHandle;
  std::map<Handle, ScriptedDialog*> openModal_;
  std::map<Handle, Modeless> modeless_;
  std::deque<DialogRecord> dialogs_;
  std::vector<std::pair<std::string, std::vector<DialogAction>>> scripts_;
  std::deque<MessageResult> boxAnswers_;
  std::function<void(std::string_view)> boxHook_;
  std::function<void(std::string_view)> modalHook_;
  std::vector<MessageBoxRecord> boxes_;
  std::deque<std::optional<std::string>> fileChoices_;
  std::vector<FileDialogRecord> fileDialogs_;
  std::vector<ViewerRecord> viewers_;
  std::deque<std::optional<LogFont>> fontChoices_;
  std::vector<FontDialogRecord> fontDialogs_;
  std::vector<PaintNowRecord> paintsNow_;
  int listFills_ = 0;
  int listPatches_ = 0;
  std::map<int, std::function<void()>> descriptorsReady_;
  struct SingleShot {
    int milliseconds = 0;
    std::function<void()> due;
  };
  std::vector<SingleShot> singleShots_;
  TextMetrics systemMetrics_{16, 7};
  std::map<std::int16_t, TextMetrics> metricsByHeight_;
  std::optional<TextMetrics> fixedPitchMetrics_;
  std::map<FontHandle, LogFont> fonts_;
  CursorShape cursor_ = CursorShape::Arrow;
  std::vector<Scheduled> scheduled_;
  int pumps_ = 0;
  bool pumpDue_ = true;
  int idleWaits_ = 0;
  int waitedMilliseconds_ = 0;
  std::int64_t userWait_ = 0;
  std::optional<int> quitCode_;
  int missingTemplates_ = 0;
};

}  // namespace fenrik

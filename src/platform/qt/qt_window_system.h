// The window-system service on Qt 6 Widgets.
//
// Construct it once a QApplication exists, on the user-interface thread, and keep it until the
// program ends. It installs an application-wide event filter (held keys) and Qt's German
// translations (the file and font dialogs speak German like the rest of the program), gives the
// program its icon, and turns off quitting on the last window closed: the program ends through
// postQuit only.
//
// Handles name entries of one table (main window, controls, dialogs) and are never reused.
// Widgets the core destroys are hidden at once and deleted at the next pass of the event loop,
// so a control may destroy itself, or the main window, from within its own notification.
//
// pump() handles every queued event but repaints a window at most once in 100 ms; what it held
// back is painted when the interval ends, from whichever loop runs then (qt_paint_pacer.h).
// pumpWhenDue() handles them at most once in kBusyPumpIntervalMs: a walk calls it at every
// entry, and a pass of the event loop costs several entries' work.
//
// An idle program is never woken: nothing polls. The X connection hands its events to the loop
// as they arrive; the user's input it holds back during a wait that excludes input (paintNow)
// is offered again by a wake-up right after that wait. A close request that a modal dialog or
// message box blocked is kept and carried out from the loop once the last modal window has
// gone (qt_blocked_close.h); the repaints held back during a walk are released by a timer that
// runs only while some are held (qt_paint_pacer.h).
//
// This header includes no Qt header, so it brings none of Qt's keyword macros ("slots",
// "signals", "emit") into the files that include it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/window_system.h"

class QEventLoop;
class QObject;
class QSocketNotifier;
class QFont;
class QTimer;
class QTranslator;
class QWidget;

namespace fenrik {

class BlockedCloseKeeper;
class InputDrop;
class InputTracker;
class KeyNavigator;
class MainWindowWidget;
class PaintPacer;
class TemplateDialog;

// The least time between two passes of the event loop by pumpWhenDue: a click on a walk's
// "Abbruch" waits at most this long (plus one entry's work), which no user notices, and the
// repaints, paced at 100 ms, lose nothing.
constexpr int kBusyPumpIntervalMs = 10;

class QtWindowSystem : public WindowSystem {
 public:
  QtWindowSystem();
  ~QtWindowSystem() override;
  QtWindowSystem(const QtWindowSystem&) = delete;
  QtWindowSystem& operator=(const QtWindowSystem&) = delete;

  // The widget behind a live handle, or nullptr: for tests and screenshots.
  QWidget* widget(Handle handle) const;

  // -- WindowSystem --
  Handle createMainWindow(std::string_view caption, PixelRect rect, WindowEvents& events) override;
  Handle createMainWindowAt(std::string_view caption, const WindowPlacement& placement,
                            WindowEvents& events) override;
  WindowPlacement placement(Handle window) const override;
  void maximize(Handle window) override;
  std::vector<PixelRect> screenAreas() const override;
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
  Handle focus() const override;
  void setListLines(Handle list, std::vector<std::string> lines) override;
  int lineCount(Handle list) const override;
  void setLineText(Handle list, int line, std::string_view text) override;
  bool isLineSelected(Handle list, int line) const override;
  void setLineSelected(Handle list, int line, bool selected) override;
  std::vector<int> selectedLines(Handle list) const override;
  int currentLine(Handle list) const override;
  void setCurrentLine(Handle list, int line) override;
  void setHorizontalExtent(Handle list, int pixels) override;
  std::vector<LineRun> takeSelectionChanges(Handle list) override;
  void patchListLines(Handle list, const LinePatch& patch) override;
  int runModal(const DialogTemplate* dialog, Handle owner, DialogProcedure& procedure) override;
  Handle openModeless(const DialogTemplate* dialog, Handle owner,
                      DialogProcedure& procedure) override;
  DialogItems* modelessItems(Handle dialog) override;
  void closeModeless(Handle dialog) override;
  bool openViewer(Handle owner, std::unique_ptr<ViewerContent> content) override;
  MessageResult messageBox(Handle owner, std::string_view text, std::string_view caption,
                           MessageButtons buttons, MessageIcon icon) override;
  std::optional<std::string> openFileDialog(Handle owner, std::string_view title,
                                            const std::vector<FileFilter>& filters,
                                            std::string_view initialName,
                                            std::size_t maxChars) override;
  bool chooseFont(Handle owner, LogFont& font) override;
  std::int64_t userWaitMilliseconds() const override;
  FontHandle createFont(const LogFont& font) override;
  void destroyFont(FontHandle font) override;
  TextMetrics textMetrics(FontHandle font) const override;
  void setCursor(CursorShape shape) override;
  int runMessageLoop() override;
  void postQuit(int code) override;
  void pump() override;
  void pumpWhenDue() override;
  bool pumpDue() const override;
  void waitAndPump() override;
  void pumpExcludingInput(int timeoutMs) override;
  void watchDescriptor(int descriptor, std::function<void()> ready) override;
  void startSingleShot(int milliseconds, std::function<void()> due) override;

 private:
  enum class WindowKind : std::uint8_t { Main, Control, Modal, Modeless };
  class UserWait;  // counts one wait for the user, see userWaitMilliseconds
  struct Window;   // one entry of the handle table
  struct Widgets;  // the handle table, the main window and the fonts: the Qt side of the state

  const Window* find(Handle handle) const;
  QWidget* controlWidget(Handle handle, ControlClass kind) const;
  class LineListView* list(Handle handle) const;
  QWidget* ownerWidget(Handle owner) const;
  QFont fontOf(FontHandle font) const;
  QWidget* makeControl(Handle handle, ControlClass kind, std::uint32_t style, QWidget* parent);
  void notify(Handle control, Notification notification, bool rightButton);
  TemplateDialog* makeDialog(const DialogTemplate& dialog, Handle owner, Handle handle,
                             DialogProcedure& procedure, bool modal);
  void discard(Handle handle);
  // processEvents without the user's input for at most timeoutMs, then makes sure the input it
  // held back is handled by the next loop (see the definition).
  void processExcludingInput(int timeoutMs);

  std::unique_ptr<InputTracker> input_;
  std::unique_ptr<InputDrop> inputDrop_;  // while a started program runs
  std::unique_ptr<PaintPacer> pacer_;
  std::int64_t pumpedAt_ = 0;  // steady clock in ns when a pump last handled the events
  bool startMaximized_ = false;  // the main window being made opens maximised
  std::unique_ptr<BlockedCloseKeeper> closeKeeper_;  // handed its close when a wait ends
  std::unique_ptr<QTranslator> translator_;
  std::unique_ptr<Widgets> widgets_;
  // The outside events: the watched descriptors' notifiers and the parent of the single-shot
  // timers (they go with it, so none fires into a window system that is gone).
  // A notifier whose watch ended may be the one whose activation is running: it is disabled
  // and kept until no activation runs.
  std::map<int, std::unique_ptr<QSocketNotifier>> watched_;
  std::vector<std::unique_ptr<QSocketNotifier>> retired_;
  int activations_ = 0;
  std::unique_ptr<QObject> timers_;
  Handle next_ = 1;
  Handle main_ = kNoHandle;
  WindowEvents* events_ = nullptr;
  KeyNavigator* navigator_ = nullptr;  // child of the main window
  std::vector<Handle> controlOrder_;
  FontHandle nextFont_ = 1;
  int killFocusReports_ = 0;  // EnKillFocus reports so far, so setFocus can tell if one came
  bool waitCursor_ = false;
  int userWaitDepth_ = 0;              // waits for the user open now, one within another
  std::int64_t userWaitBegan_ = 0;     // steady clock when the outermost one began
  std::int64_t userWaitFinished_ = 0;  // milliseconds of the waits that have ended
  std::vector<QEventLoop*> loops_;
  std::optional<int> pendingQuit_;
};

}  // namespace fenrik

// The main window, its controls, lists, fonts and the pumps of the scripted window system.
// Dialogs and boxes are in scripted_window_boxes.cpp.
#include "support/scripted_window_system.h"

#include "platform/line_patch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace fenrik {

namespace {

// The program is told client sizes while mainRect_ holds the outer size. createMainWindow,
// placeMainWindow and clientRect subtract these four, resizeMainWindow adds them back, and
// clientOrigin uses the left and top ones, so these methods must keep using the same values.
constexpr int kFrameLeft = 4;
constexpr int kFrameTop = 23;
constexpr int kFrameRight = 4;
constexpr int kFrameBottom = 4;

// A test that waits for an event nobody scheduled would otherwise hang forever.
constexpr int kMaxIdleWaits = 10000;

}  // namespace

// The pointer aims into a std::map, so it survives the creation or removal of other controls and
// dies only when its own entry is erased.
ScriptedControl* ScriptedWindowSystem::find(Handle handle) {
  auto it = controls_.find(handle);
  return it == controls_.end() ? nullptr : &it->second;
}

const ScriptedControl* ScriptedWindowSystem::control(Handle handle) const {
  auto it = controls_.find(handle);
  return it == controls_.end() ? nullptr : &it->second;
}

// A handle of another control class counts as no list, so the list methods below ignore it or
// return their empty answer.
ScriptedControl* ScriptedWindowSystem::findList(Handle handle) {
  ScriptedControl* found = find(handle);
  return found && found->kind == ControlClass::ListBox ? found : nullptr;
}

const ScriptedControl* ScriptedWindowSystem::findList(Handle handle) const {
  // The cast is harmless because the non-const overload only looks the handle up and changes
  // nothing.
  return const_cast<ScriptedWindowSystem*>(this)->findList(handle);
}

void ScriptedWindowSystem::setFontMetricsForHeight(std::int16_t logFontHeight,
                                                   TextMetrics metrics) {
  // The height is matched exactly, sign included: metrics set for -13 do not serve a font
  // described with 13. Setting a height again replaces its metrics.
  metricsByHeight_[logFontHeight] = metrics;
}

// ---- Main window ----

Handle ScriptedWindowSystem::createMainWindow(std::string_view, PixelRect rect,
                                              WindowEvents& events) {
  // One main window at a time; destroyWindow clears main_, after which another can be created.
  if (main_ != kNoHandle) return kNoHandle;
  Handle handle = nextHandle_++;
  // Only the address is kept, so the events object must live as long as this window system may
  // still notify it.
  events_ = &events;
  mainRect_ = rect;
  maximized_ = false;
  // main_ is still kNoHandle during this call, so a createControl made from within onSize is
  // refused. mainRect_ is already set.
  events.onSize(rect.width - kFrameLeft - kFrameRight,  // before the caller knows its handle
                rect.height - kFrameTop - kFrameBottom);
  main_ = handle;
  return handle;
}

WindowPlacement ScriptedWindowSystem::placement(Handle window) const {
  if (window == kNoHandle || window != main_) return {};
  return {mainRect_, maximized_};
}

void ScriptedWindowSystem::maximize(Handle window) {
  if (window != kNoHandle && window == main_) maximized_ = true;
}

// A move or a change of maximized_ alone sends no onSize. The sizes are compared before mainRect_
// is overwritten, and the new state is stored before the call, so the handler already reads the
// new placement.
void ScriptedWindowSystem::placeMainWindow(const WindowPlacement& placement) {
  if (main_ == kNoHandle) return;
  const bool resized = placement.normal.width != mainRect_.width ||
                       placement.normal.height != mainRect_.height;
  mainRect_ = placement.normal;
  maximized_ = placement.maximized;
  if (resized && events_ != nullptr) {
    events_->onSize(mainRect_.width - kFrameLeft - kFrameRight,
                    mainRect_.height - kFrameTop - kFrameBottom);
  }
}

PixelRect ScriptedWindowSystem::clientRect(Handle window) const {
  if (window != kNoHandle && window == main_) {
    return {0, 0, mainRect_.width - kFrameLeft - kFrameRight,
            mainRect_.height - kFrameTop - kFrameBottom};
  }
  PixelRect r = screenRect(window);  // controls and dialogs have no frame here
  return {0, 0, r.width, r.height};
}

// The screen position of a window's client area (size: unused).
PixelRect ScriptedWindowSystem::clientOrigin(Handle window) const {
  if (window == main_ && main_ != kNoHandle) {
    return {mainRect_.x + kFrameLeft, mainRect_.y + kFrameTop, 0, 0};
  }
  // Only the main window has a frame, so elsewhere the client area starts at the window's own
  // corner. The mutual recursion with screenRect is short, since createControl accepts no parent
  // but the main window.
  if (window != kNoHandle) return screenRect(window);
  return {};
}

PixelRect ScriptedWindowSystem::screenRect(Handle window) const {
  if (window == kNoHandle) return {};
  if (window == main_) return mainRect_;
  if (const ScriptedControl* found = control(window)) {
    // A control's rect is relative to its parent's client area. With the main window at 100,50 and
    // a control at 10,20, the origin is 104,73 and the control's screen position 114,93.
    PixelRect origin = clientOrigin(found->parent);
    PixelRect r = found->rect;
    return {origin.x + r.x, origin.y + r.y, r.width, r.height};
  }
  if (auto it = openModal_.find(window); it != openModal_.end()) return it->second->rect();
  if (auto it = modeless_.find(window); it != modeless_.end()) return it->second.dialog->rect();
  return {};
}

void ScriptedWindowSystem::setMinimumTrackingSize(Handle window, int width, int height) {
  // The size is only recorded for minimumTrackingSize(); resizeMainWindow and placeMainWindow do
  // not clamp to it.
  if (window == main_) minimumTracking_ = {0, 0, width, height};
}

// Takes the client size and stores the outer one: 592 × 373 becomes 600 × 400. Unlike
// placeMainWindow it sends onSize even when the size stays the same.
void ScriptedWindowSystem::resizeMainWindow(int clientWidth, int clientHeight) {
  if (main_ == kNoHandle) return;
  mainRect_.width = clientWidth + kFrameLeft + kFrameRight;
  mainRect_.height = clientHeight + kFrameTop + kFrameBottom;
  events_->onSize(clientWidth, clientHeight);
}

// The window stays open until the program answers onClose by calling destroyWindow.
void ScriptedWindowSystem::closeMainWindow() {
  if (main_ != kNoHandle) events_->onClose();
}

void ScriptedWindowSystem::destroyWindow(Handle window) {
  if (window != kNoHandle && window == main_) {
    // The program hears of it first, while main_ and the controls still exist, so its handler can
    // still read them.
    events_->onDestroy();
    for (auto it = controls_.begin(); it != controls_.end();) {
      // erase returns the next iterator, as the erased one may not be advanced. The parent is
      // compared with main_, which is why main_ is cleared only after the loop.
      it = it->second.parent == main_ ? controls_.erase(it) : std::next(it);
    }
    main_ = kNoHandle;
    focus_ = kNoHandle;
    return;
  }
  // A single control goes without any notification, even if it was an edit with the focus. Its
  // handle stays in controlOrder_, so control() can return null for an entry there.
  controls_.erase(window);
  if (focus_ == window) focus_ = kNoHandle;
}

// ---- Controls ----

Handle ScriptedWindowSystem::createControl(Handle parent, ControlClass kind,
                                           std::string_view caption, std::uint32_t style,
                                           PixelRect rect) {
  // main_ is kNoHandle while no window exists, so comparing with main_ alone would accept
  // kNoHandle as a parent.
  if (parent == kNoHandle || parent != main_) return kNoHandle;
  Handle handle = nextHandle_++;
  ScriptedControl& created = controls_[handle];
  created.parent = parent;
  created.kind = kind;
  created.style = style;
  created.rect = rect;
  created.text = std::string(caption);
  controlOrder_.push_back(handle);
  return handle;
}

void ScriptedWindowSystem::moveControl(Handle handle, PixelRect rect) {
  if (ScriptedControl* found = find(handle)) {
    found->rect = rect;
    ++found->moves;
  }
}

void ScriptedWindowSystem::setFont(Handle handle, FontHandle font) {
  if (ScriptedControl* found = find(handle)) found->font = font;
}

std::string ScriptedWindowSystem::getText(Handle handle, std::size_t maxChars) const {
  const ScriptedControl* found = control(handle);
  return found ? CutCharacters(found->text, maxChars) : std::string();
}

void ScriptedWindowSystem::setText(Handle handle, std::string_view text) {
  // The program's own text is not cut to the edit's limit; only typeInto applies that.
  if (ScriptedControl* found = find(handle)) found->text = std::string(text);
}

void ScriptedWindowSystem::limitText(Handle edit, std::size_t maxChars) {
  if (ScriptedControl* found = find(edit)) found->limit = maxChars;
}

void ScriptedWindowSystem::setPushed(Handle button, bool pushed) {
  if (ScriptedControl* found = find(button)) found->pushed = pushed;
}

void ScriptedWindowSystem::invalidate(Handle window) {
  // The main window is not in controls_, so invalidating it is not counted.
  if (ScriptedControl* found = find(window)) ++found->invalidations;
}

void ScriptedWindowSystem::paintNow(Handle window) {
  if (window != kNoHandle && (window == main_ || find(window) != nullptr)) {
    // Cursor and fill count are copied now, so a test can tell what was already in place at the
    // moment of this paint.
    paintsNow_.push_back({window, cursor_, listFills_});
  }
}

// Leaving an edit reports EnKillFocus, as a real focus change does, also when the program
// moves the focus.
void ScriptedWindowSystem::setFocus(Handle handle) {
  Handle previous = focus_;
  if (previous == handle || handle == kNoHandle) return;
  if (handle != main_ && control(handle) == nullptr) return;  // no live window of that handle
  // The focus moves before EnKillFocus goes out, so a handler that asks focus() gets the new
  // window. A previous control that has since been destroyed is not found and reports nothing.
  focus_ = handle;
  const ScriptedControl* left = control(previous);
  if (left && left->kind == ControlClass::Edit) notify(previous, Notification::EnKillFocus, {});
}

// ---- Lists ----

void ScriptedWindowSystem::setListLines(Handle list, std::vector<std::string> lines) {
  ScriptedControl* found = findList(list);
  if (!found) return;
  ++listFills_;
  // Changes not yet taken name rows of the old lines and would point at the wrong ones after the
  // refill.
  found->changes.clear();
  found->lines = std::move(lines);
  // selected must stay as long as lines: the list methods check a row against the line count and
  // then index selected with it.
  found->selected.assign(found->lines.size(), false);
  found->currentLine = -1;
}

void ScriptedWindowSystem::patchListLines(Handle list, const LinePatch& patch) {
  ScriptedControl* found = findList(list);
  if (!found) return;
  ++listPatches_;
  // The selection passes through ApplyLinePatch together with the lines, as one char per row, and
  // is then copied back into the bools.
  std::vector<char> marks(found->selected.begin(), found->selected.end());
  ApplyLinePatch(found->lines, marks, patch);
  found->selected.assign(marks.begin(), marks.end());
  found->currentLine = patch.currentLine;
}

void ScriptedWindowSystem::deliverDescriptors() {
  // A handler may end or change its own watch, and others'.
  const std::map<int, std::function<void()>> ready = descriptorsReady_;
  for (const auto& [descriptor, handler] : ready) {
    if (descriptorsReady_.contains(descriptor)) handler();
  }
}

std::vector<int> ScriptedWindowSystem::deliverOutsideEvents(std::size_t mostTimers) {
  deliverDescriptors();
  std::vector<int> delays;
  // Timers run in the order they were started, whatever their delays. One started by a running
  // timer joins the end and runs in this same loop, so a timer that keeps restarting itself needs
  // mostTimers to end it.
  while (!singleShots_.empty() && delays.size() < mostTimers) {
    SingleShot shot = std::move(singleShots_.front());
    // The timer leaves the queue before it runs, because due() may append to singleShots_.
    singleShots_.erase(singleShots_.begin());
    delays.push_back(shot.milliseconds);
    shot.due();
  }
  return delays;
}

int ScriptedWindowSystem::lineCount(Handle list) const {
  const ScriptedControl* found = findList(list);
  return found ? static_cast<int>(found->lines.size()) : 0;
}

void ScriptedWindowSystem::setLineText(Handle list, int line, std::string_view text) {
  ScriptedControl* found = findList(list);
  if (found && line >= 0 && line < lineCount(list)) found->lines[line] = std::string(text);
}

bool ScriptedWindowSystem::isLineSelected(Handle list, int line) const {
  const ScriptedControl* found = findList(list);
  return found && line >= 0 && line < lineCount(list) && found->selected[line];
}

void ScriptedWindowSystem::setLineSelected(Handle list, int line, bool selected) {
  ScriptedControl* found = findList(list);
  if (!found) return;
  // Line -1 stands for every row. Selections made here are the program's own: they are not added
  // to changes and send no LbnSelChange.
  if (line == -1) {
    found->selected.assign(found->lines.size(), selected);
  } else if (line >= 0 && line < lineCount(list)) {
    found->selected[line] = selected;
  }
}

std::vector<int> ScriptedWindowSystem::selectedLines(Handle list) const {
  std::vector<int> lines;
  if (const ScriptedControl* found = findList(list)) {
    for (std::size_t i = 0; i < found->selected.size(); ++i) {
      if (found->selected[i]) lines.push_back(static_cast<int>(i));
    }
  }
  return lines;
}

int ScriptedWindowSystem::currentLine(Handle list) const {
  const ScriptedControl* found = findList(list);
  return found ? found->currentLine : -1;
}

void ScriptedWindowSystem::setCurrentLine(Handle list, int line) {
  ScriptedControl* found = findList(list);
  // -1 is accepted and means no current line. The selection is left as it is.
  if (found && line >= -1 && line < lineCount(list)) found->currentLine = line;
}

void ScriptedWindowSystem::setHorizontalExtent(Handle list, int pixels) {
  if (ScriptedControl* found = findList(list)) found->horizontalExtent = pixels;
}

// ---- The user at the main window ----

void ScriptedWindowSystem::notify(Handle handle, Notification notification, InputState input) {
  // events_ stays set after the main window is destroyed, so main_ is what stops late
  // notifications.
  if (events_ && main_ != kNoHandle) events_->onCommand(handle, notification, input);
}

void ScriptedWindowSystem::clickButton(Handle button, InputState input) {
  const ScriptedControl* found = control(button);
  if (found && found->kind == ControlClass::Button) {
    notify(button, Notification::BnClicked, input);
  }
}

void ScriptedWindowSystem::typeInto(Handle edit, std::string_view text) {
  ScriptedControl* found = find(edit);
  if (!found || found->kind != ControlClass::Edit) return;
  // The edit that loses the focus reports EnKillFocus before the new text is in place.
  setFocus(edit);
  found->text = CutCharacters(text, found->limit);
}

void ScriptedWindowSystem::leaveField(Handle edit, InputState input) {
  // Cleared directly because setFocus ignores kNoHandle and would notify without the caller's
  // input. The notification is sent even if the edit did not have the focus.
  if (focus_ == edit) focus_ = kNoHandle;
  const ScriptedControl* found = control(edit);
  if (found && found->kind == ControlClass::Edit) notify(edit, Notification::EnKillFocus, input);
}

void ScriptedWindowSystem::selectLines(Handle list, const std::vector<int>& lines,
                                       InputState input) {
  ScriptedControl* found = findList(list);
  if (!found) return;
  // The old selection is kept so that only rows that really changed are recorded below.
  const std::vector<bool> before = found->selected;
  found->selected.assign(found->lines.size(), false);
  for (int line : lines) setLineSelected(list, line, true);
  // An empty selection leaves the caret where it was.
  found->currentLine = lines.empty() ? found->currentLine : lines.back();
  for (std::size_t line = 0; line < before.size(); ++line) {
    const bool now = found->selected[line];
    if (now == before[line]) continue;
    const int row = static_cast<int>(line);
    // Neighbouring rows that changed the same way join one run. Going from row 1 selected to rows
    // 2 and 3 gives {1,1,false} and {2,3,true}. Only the newest run is extended, so runs left from
    // earlier calls keep their order.
    if (!found->changes.empty() && found->changes.back().last == row - 1 &&
        found->changes.back().selected == now) {
      found->changes.back().last = row;
    } else {
      found->changes.push_back({row, row, now});
    }
  }
  notify(list, Notification::LbnSelChange, input);
}

std::vector<LineRun> ScriptedWindowSystem::takeSelectionChanges(Handle list) {
  std::vector<LineRun> taken;
  // The swap empties the control's list, so each change is handed out once.
  if (ScriptedControl* found = findList(list)) taken.swap(found->changes);
  return taken;
}

void ScriptedWindowSystem::doubleClickLine(Handle list, int line, InputState input) {
  // selectLines would ignore a handle that is no list, but notify does not check, so the test is
  // needed for the LbnDblClk.
  if (!findList(list)) return;
  selectLines(list, {line}, input);
  notify(list, Notification::LbnDblClk, input);
}

void ScriptedWindowSystem::clickInList(Handle list, InputState input) {
  if (findList(list)) notify(list, Notification::LbnClicked, input);
}

void ScriptedWindowSystem::pressBackspaceIn(Handle list, InputState input) {
  if (findList(list)) notify(list, Notification::LbnBack, input);
}

std::string ScriptedWindowSystem::dragFrom(Handle list, int line) {
  if (!findList(list) || events_ == nullptr || main_ == kNoHandle) return {};
  return events_->dragOffer(list, line);
}

void ScriptedWindowSystem::dropOn(Handle list, std::string_view uriList, Handle source,
                                  InputState input) {
  if (findList(list) && events_ != nullptr && main_ != kNoHandle) {
    events_->onDrop(list, uriList, source, input);
  }
}

void ScriptedWindowSystem::pressEnterIn(Handle edit, InputState input) {
  const ScriptedControl* found = control(edit);
  if (!found || found->kind != ControlClass::Edit) return;
  // Set directly, not through setFocus, so pressing Enter sends EnReturn alone and no EnKillFocus
  // to an edit that had the focus.
  focus_ = edit;
  notify(edit, Notification::EnReturn, input);
}

// ---- Fonts ----

FontHandle ScriptedWindowSystem::createFont(const LogFont& font) {
  // An unset description gets the system font and no entry in fonts_, so liveFonts() does not
  // count it.
  if (IsUnset(font)) return kSystemFont;
  FontHandle handle = nextHandle_++;
  fonts_[handle] = font;
  return handle;
}

// Controls keep the destroyed handle; textMetrics then measures it as the system font.
void ScriptedWindowSystem::destroyFont(FontHandle font) { fonts_.erase(font); }

const LogFont* ScriptedWindowSystem::fontDescription(FontHandle font) const {
  auto it = fonts_.find(font);
  return it == fonts_.end() ? nullptr : &it->second;
}

TextMetrics ScriptedWindowSystem::textMetrics(FontHandle font) const {
  const LogFont* description = fontDescription(font);
  if (!description) return systemMetrics_;
  // Metrics set for the exact height win over the fixed-pitch ones, and the system font's are the
  // last resort.
  auto it = metricsByHeight_.find(description->height);
  if (it != metricsByHeight_.end()) return it->second;
  // Only the two low bits are the pitch: 0x31 leaves 1 and matches, 0x22 leaves 2 and does not.
  if (fixedPitchMetrics_ && (description->pitchAndFamily & 0x03) == 1) return *fixedPitchMetrics_;
  return systemMetrics_;
}

// ---- Pumps ----

void ScriptedWindowSystem::atPump(int n, std::function<void()> event, bool userInput) {
  // n is an absolute pump number, not a distance from now. An event whose number has already
  // passed is due the next time the queue is run.
  scheduled_.push_back({n, std::move(event), userInput});
}

// Runs what is due, in the order it was scheduled; without includeInput the user's input that
// is due is dropped instead. An event may pump again; it is taken out of the queue before it
// runs.
void ScriptedWindowSystem::runDue(bool includeInput) {
  for (std::size_t i = 0; i < scheduled_.size();) {
    // The queue keeps scheduling order, not pump order: if events for pumps 5 and 3 were scheduled
    // in that order and both are due, the one for 5 runs first.
    if (scheduled_[i].pump > pumps_) {
      ++i;
      continue;
    }
    std::function<void()> event = std::move(scheduled_[i].event);
    const bool dropped = scheduled_[i].userInput && !includeInput;
    scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(i));
    if (!dropped) event();
    // The event may have scheduled more or pumped itself, which shifts the positions, so the
    // search starts over from the front.
    i = 0;
  }
}

void ScriptedWindowSystem::pump() {
  beforeEvents();
  // Counted before the queue is run, so an event scheduled for pump 1 runs in the very first pump.
  ++pumps_;
  runDue(true);
}

void ScriptedWindowSystem::waitAndPump() {
  beforeEvents();
  ++pumps_;
  if (scheduled_.empty()) {
    // The count covers the object's whole life and is never reset. Until it exceeds the limit an
    // idle wait simply returns, so a caller's loop can test its condition again.
    if (++idleWaits_ > kMaxIdleWaits) {
      std::fprintf(stderr, "ScriptedWindowSystem: waiting for an event nobody scheduled\n");
      std::abort();
    }
    return;
  }
  int earliest = scheduled_.front().pump;
  for (const Scheduled& s : scheduled_) earliest = std::min(earliest, s.pump);
  // Waiting skips the empty pumps: at pump 3 with the earliest event set for 10, the count goes to
  // 4 and then straight to 10. An overdue event leaves the count alone.
  if (earliest > pumps_) pumps_ = earliest;
  runDue(true);
}

void ScriptedWindowSystem::pumpExcludingInput(int timeoutMs) {
  beforeEvents();
  ++pumps_;
  waitedMilliseconds_ += timeoutMs;
  // Events scheduled with userInput false still run here.
  runDue(false);
}

// The scripted user has nothing more to do once the queue is empty: -1 then.
int ScriptedWindowSystem::runMessageLoop() {
  // A quit code left from an earlier loop would otherwise end this one at once.
  quitCode_.reset();
  // The code is looked at only between waits, so events due in the same pump still run after one
  // of them has called postQuit. It stays readable through quitCode() afterwards.
  while (!quitCode_) {
    if (scheduled_.empty()) return -1;
    waitAndPump();
  }
  return *quitCode_;
}

}  // namespace fenrik

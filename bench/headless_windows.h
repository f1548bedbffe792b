// A window system without a screen for benchmarks of whole commands: controls keep their
// texts, lists their lines and marks, every modal dialog is confirmed at once (the command's
// remembered choices stand for what the user would pick), every box takes its safe answer and
// no progress window is shown, so only the command's own work is timed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace fenrik::bench {

// Lets a command run from its dialog to its end without waiting for a user, and leaves its effects
// on controls readable afterwards. Texts and list marks live in two maps keyed by the handles
// createControl hands out; setListLines sizes the marks, and the selection calls work within that
// size. Dialogs and boxes return at once with fixed answers, and boxes adds up how many were shown
// over the object's life, so a caller can check it after a run.
class HeadlessWindows final : public WindowSystem {
 public:
  // The main window has the fixed handle 1, so a second call returns the same handle and its text
  // is shared.
  Handle createMainWindow(std::string_view, PixelRect, WindowEvents&) override { return 1; }
  PixelRect clientRect(Handle) const override { return {}; }
  PixelRect screenRect(Handle) const override { return {}; }
  void setMinimumTrackingSize(Handle, int, int) override {}
  void destroyWindow(Handle) override {}
  Handle createControl(Handle, ControlClass, std::string_view caption, std::uint32_t,
                       PixelRect) override {
    const Handle handle = next_++;
    texts_[handle] = std::string(caption);
    return handle;
  }
  void moveControl(Handle, PixelRect) override {}
  void setFont(Handle, FontHandle) override {}
  std::string getText(Handle control, std::size_t) const override {
    const auto found = texts_.find(control);
    return found != texts_.end() ? found->second : std::string();
  }
  void setText(Handle control, std::string_view text) override {
    texts_[control] = std::string(text);
  }
  void limitText(Handle, std::size_t) override {}
  void setPushed(Handle, bool) override {}
  void invalidate(Handle) override {}
  void paintNow(Handle) override {}
  void setFocus(Handle) override {}
  Handle focus() const override { return kNoHandle; }
  // Keeps the number of lines and drops their texts. New lines start unmarked, so a list that is
  // refilled has to be marked again.
  void setListLines(Handle list, std::vector<std::string> lines) override {
    marks_[list].assign(lines.size(), 0);
  }
  int lineCount(Handle list) const override { return static_cast<int>(Marks(list).size()); }
  void setLineText(Handle, int, std::string_view) override {}
  bool isLineSelected(Handle list, int line) const override {
    const std::vector<char>& marks = Marks(list);
    // The range is checked before the marks are read, so a line outside the list, or a list that
    // was not filled, counts as unselected.
    return line >= 0 && static_cast<std::size_t>(line) < marks.size() && marks[line] != 0;
  }
  void setLineSelected(Handle list, int line, bool on) override {
    std::vector<char>& marks = marks_[list];
    // Line -1 sets the marks of the whole list and keeps its length; on a list of 0 lines it
    // changes nothing.
    if (line < 0) {
      marks.assign(marks.size(), on ? 1 : 0);
    } else if (static_cast<std::size_t>(line) < marks.size()) {
      marks[line] = on ? 1 : 0;
    }
  }
  std::vector<int> selectedLines(Handle list) const override {
    std::vector<int> lines;
    const std::vector<char>& marks = Marks(list);
    for (std::size_t i = 0; i < marks.size(); ++i) {
      if (marks[i] != 0) lines.push_back(static_cast<int>(i));
    }
    return lines;
  }
  int currentLine(Handle) const override { return -1; }
  void setCurrentLine(Handle, int) override {}
  void setHorizontalExtent(Handle, int) override {}
  std::vector<LineRun> takeSelectionChanges(Handle) override { return {}; }
  // The dialog procedure is not called, so whatever it would have stored from the dialog's fields
  // stays as it was before the call.
  int runModal(const DialogTemplate*, Handle, DialogProcedure&) override { return kIdOk; }
  Handle openModeless(const DialogTemplate*, Handle, DialogProcedure&) override {
    return kNoHandle;
  }
  DialogItems* modelessItems(Handle) override { return nullptr; }
  void closeModeless(Handle) override {}
  MessageResult messageBox(Handle, std::string_view, std::string_view, MessageButtons buttons,
                           MessageIcon) override {
    ++boxes;
    // Ok is given where it is the sole button; any other set gets Cancel, so a command that asks
    // before going on is told to stop.
    return buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::Cancel;
  }
  std::optional<std::string> openFileDialog(Handle, std::string_view,
                                            const std::vector<FileFilter>&, std::string_view,
                                            std::size_t) override {
    return {};
  }
  bool chooseFont(Handle, LogFont&) override { return false; }
  FontHandle createFont(const LogFont&) override { return kSystemFont; }
  void destroyFont(FontHandle) override {}
  TextMetrics textMetrics(FontHandle) const override { return {16, 7}; }
  void setCursor(CursorShape) override {}
  int runMessageLoop() override { return 0; }
  void postQuit(int) override {}
  void pump() override {}
  // Returns without waiting, so a loop that ends on a window event would spin here.
  void waitAndPump() override {}
  void pumpExcludingInput(int) override {}

  int boxes = 0;  // a benchmark whose command showed a box measured something else

 private:
  // An unknown list reads as one with no lines, and the const lookup adds no entry to the map.
  const std::vector<char>& Marks(Handle list) const {
    static const std::vector<char> kNone;
    const auto found = marks_.find(list);
    return found != marks_.end() ? found->second : kNone;
  }

  // Controls start at 2 because 1 is the main window's handle; a lower start would make the first
  // control share its text.
  Handle next_ = 2;
  std::map<Handle, std::string> texts_;
  std::map<Handle, std::vector<char>> marks_;
};

}  // namespace fenrik::bench

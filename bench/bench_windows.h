// A window system in memory for the benchmarks: texts and list marks are kept per handle,
// everything else does nothing, boxes answer OK and dialogs count as cancelled. A benchmark
// derives from it and overrides only what it needs, so a new operation of the interface is
// added here once instead of in every benchmark.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_system.h"

// Hands out handles from one counter and keeps two maps keyed by them: the text of a control, and
// one flag per line for the marks of a list. The flags stand in for the list itself: setListLines
// fixes their number, setLineSelected and patchListLines change them, and lineCount,
// isLineSelected and selectedLines read them back. Handles are not checked against the counter, so
// a benchmark can use fixed numbers without creating a control first. Calls that would wait for
// the user or for events return at once with a fixed answer. NoEvents is the matching receiver,
// which ignores what a main window reports.
class BenchWindows : public fenrik::WindowSystem {
 public:
  using Handle = fenrik::Handle;

  Handle createMainWindow(std::string_view, fenrik::PixelRect, fenrik::WindowEvents&) override {
    // The title is not kept, so getText on this handle gives an empty string until setText is
    // called.
    return next_++;
  }
  fenrik::PixelRect clientRect(Handle) const override { return {}; }
  fenrik::PixelRect screenRect(Handle) const override { return {}; }
  void setMinimumTrackingSize(Handle, int, int) override {}
  void destroyWindow(Handle) override {}
  Handle createControl(Handle, fenrik::ControlClass, std::string_view text, std::uint32_t,
                       fenrik::PixelRect) override {
    texts_[next_] = std::string(text);
    return next_++;
  }
  void moveControl(Handle, fenrik::PixelRect) override {}
  void setFont(Handle, fenrik::FontHandle) override {}
  std::string getText(Handle control, std::size_t) const override {
    const auto found = texts_.find(control);
    return found == texts_.end() ? std::string() : found->second;
  }
  void setText(Handle control, std::string_view text) override {
    texts_[control] = std::string(text);
  }
  void limitText(Handle, std::size_t) override {}
  void setPushed(Handle, bool) override {}
  void invalidate(Handle) override {}
  void paintNow(Handle) override {}
  void setFocus(Handle) override {}
  Handle focus() const override { return 0; }
  void setListLines(Handle list, std::vector<std::string> lines) override {
    // Filling a list again also clears its marks, even when the number of lines stays the same.
    selected_[list].assign(lines.size(), 0);
  }
  int lineCount(Handle list) const override { return static_cast<int>(Marks(list).size()); }
  void setLineText(Handle, int, std::string_view) override {}
  bool isLineSelected(Handle list, int line) const override {
    const std::vector<char>& marks = Marks(list);
    return line >= 0 && static_cast<std::size_t>(line) < marks.size() &&
           marks[static_cast<std::size_t>(line)] != 0;
  }
  void setLineSelected(Handle list, int line, bool on) override {
    std::vector<char>& marks = selected_[list];
    // A negative line means the whole list; a line past the end is ignored.
    if (line < 0) {
      marks.assign(marks.size(), on ? 1 : 0);
    } else if (static_cast<std::size_t>(line) < marks.size()) {
      marks[static_cast<std::size_t>(line)] = on ? 1 : 0;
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
  // Marks set through setLineSelected are not reported here; a caller has to read them with
  // selectedLines or isLineSelected.
  std::vector<fenrik::LineRun> takeSelectionChanges(Handle) override { return {}; }
  // Lines are not kept (as setListLines keeps none): only the marks follow the patch.
  void patchListLines(Handle list, const fenrik::LinePatch& patch) override {
    std::vector<char>& marks = selected_[list];
    std::vector<char> patched;
    patched.reserve(marks.size() - patch.removed.size() + patch.inserted.size());
    std::size_t r = 0;
    std::size_t i = 0;
    const auto insertDue = [&] {
      // The size of patched is the number the next new line will get, so a run of insertions at
      // neighbouring lines goes in together.
      while (i < patch.inserted.size() &&
             static_cast<std::size_t>(patch.inserted[i].line) == patched.size()) {
        patched.push_back(patch.inserted[i++].selected ? 1 : 0);
      }
    };
    for (std::size_t line = 0; line < marks.size(); ++line) {
      if (r < patch.removed.size() && static_cast<std::size_t>(patch.removed[r]) == line) {
        ++r;
        continue;
      }
      insertDue();
      patched.push_back(marks[line]);
    }
    // Places insertions that follow the last kept line, or all of them when the list was empty.
    // Those numbered beyond the end are then appended in order, so that none is lost.
    insertDue();
    while (i < patch.inserted.size()) patched.push_back(patch.inserted[i++].selected ? 1 : 0);
    marks = std::move(patched);
  }
  int runModal(const fenrik::DialogTemplate*, Handle, fenrik::DialogProcedure&) override {
    return -1;
  }
  Handle openModeless(const fenrik::DialogTemplate*, Handle, fenrik::DialogProcedure&) override {
    return 0;
  }
  fenrik::DialogItems* modelessItems(Handle) override { return nullptr; }
  void closeModeless(Handle) override {}
  fenrik::MessageResult messageBox(Handle, std::string_view, std::string_view,
                                   fenrik::MessageButtons, fenrik::MessageIcon) override {
    return fenrik::MessageResult::Ok;
  }
  std::optional<std::string> openFileDialog(Handle, std::string_view,
                                            const std::vector<fenrik::FileFilter>&,
                                            std::string_view, std::size_t) override {
    // An empty optional, as when no file was chosen.
    return {};
  }
  bool chooseFont(Handle, fenrik::LogFont&) override { return false; }
  std::int64_t userWaitMilliseconds() const override { return 0; }
  fenrik::FontHandle createFont(const fenrik::LogFont&) override { return 0; }
  void destroyFont(fenrik::FontHandle) override {}
  fenrik::TextMetrics textMetrics(fenrik::FontHandle) const override { return {}; }
  void setCursor(fenrik::CursorShape) override {}
  int runMessageLoop() override { return 0; }
  void postQuit(int) override {}
  void pump() override {}
  // Returns without waiting, so a loop around it spins until its condition holds.
  void waitAndPump() override {}
  void pumpExcludingInput(int) override {}

 private:
  const std::vector<char>& Marks(Handle list) const {
    // Lets the const readers treat an unknown list as one without lines, and adds no map entry for
    // it.
    static const std::vector<char> none;
    const auto found = selected_.find(list);
    return found == selected_.end() ? none : found->second;
  }

  // Starts at 1, so 0 stays free for "no window", as focus and openModeless return it.
  Handle next_ = 1;
  std::map<Handle, std::string> texts_;
  std::map<Handle, std::vector<char>> selected_;
};

// A main window's events with nowhere to go: no benchmark needs them.
class NoEvents final : public fenrik::WindowEvents {
 public:
  void onCommand(fenrik::Handle, fenrik::Notification, const fenrik::InputState&) override {}
  void onSize(int, int) override {}
  void onClose() override {}
  void onDestroy() override {}
};

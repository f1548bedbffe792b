// The status line's marked counters on the real lists: after every kind of change a user or a
// command makes, they equal a count of the marked lines' entries, and the marks are the ones
// the user made.
#include <gtest/gtest.h>

#include <QListView>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "commands/action_table.h"
#include "config/config_codec.h"
#include "platform/host/host_file_system.h"
#include "platform/qt/qt_template_dialog.h"
#include "platform/qt/qt_window_system.h"
#include "qt/qt_program.h"
#include "qt/qt_test_support.h"
#include "support/common_temp_dir.h"
#include "support/fixed_system_info.h"

namespace fenrik {
namespace {

using testing_qt::WhenModalShown;

class MarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sorted: the directories D1 to D4 on lines 0 to 3, the files on lines 4 to 11.
    for (const char* dir : {"W/D1", "W/D2", "W/D3", "W/D4"}) temp_.MakeDirectory(dir);
    for (const char* file : {"W/A.TXT", "W/B.TXT", "W/C.DOC", "W/D.DOC", "W/E.TXT", "W/F.TXT",
                             "W/G.DOC", "W/H.TXT"}) {
      temp_.WriteFile(file, "x");
    }
    // Both panes open the directory filled above, so each starts with the same twelve lines. The
    // record has to be on disk before StartedProgram, which reads it while starting.
    ConfigFile record;
    record.banks.slots[0].bank.emplace();
    record.banks.slots[0].name = "Bank";
    record.panes[0].path = "C:\\W";
    record.panes[1].path = "C:\\W";
    temp_.WriteFile("Fenrik.CFG", EncodeConfigFile(record));
    system_.now = {2100, 1, 1, 12, 0, 0};  // "by date" up to today takes in the new files
    files_ = std::make_unique<HostFileSystem>(temp_.AsDrive('C'), "", temp_.path());
    program_ = testing_qt::StartedProgram(windows_, *files_, system_);
    QWidget* window = windows_.widget(program_->shell.mainWindow);
    QApplication::setActiveWindow(window);
    // Key input and the modal dialogs depend on an active window. A fatal failure here also keeps
    // the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }

  QListView* View(int pane) {
    return dynamic_cast<QListView*>(windows_.widget(program_->shell.controls.lists[pane]));
  }

  QPoint LineCentre(int pane, int line) {
    // Pending layout and model updates have to be done first, or the rectangle could belong to an
    // earlier state of the list. The result is in viewport coordinates, which is why the mouse
    // events go to the viewport and not to the view.
    QCoreApplication::processEvents();
    return View(pane)->visualRect(View(pane)->model()->index(line, 0)).center();
  }

  void Click(int pane, int line, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(View(pane)->viewport(), Qt::LeftButton, modifiers, LineCentre(pane, line));
  }

  // A press and a move with keys held mark a range (without keys they drag the entries out).
  void Drag(int pane, int from, int to, Qt::KeyboardModifiers keys) {
    QWidget* viewport = View(pane)->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, keys, LineCentre(pane, from));
    for (int line = from; line != to; line += from < to ? 1 : -1) {
      QTest::mouseMove(viewport, LineCentre(pane, line));
    }
    QTest::mouseMove(viewport, LineCentre(pane, to));
    QTest::mouseRelease(viewport, Qt::LeftButton, keys, LineCentre(pane, to));
  }

  void Key(int pane, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    View(pane)->setFocus();
    QTest::keyClick(View(pane), key, modifiers);
  }

  void Action(std::uint8_t code) { RunAction(program_->commandContext, code); }

  // Runs an action whose dialog gets the texts and clicks given, then OK.
  void ActionWithDialog(std::uint8_t code, std::vector<std::pair<int, std::string>> texts,
                        std::vector<int> clicks) {
    // This has to be set up before Action, which returns only when the modal dialog has closed.
    // The texts and clicks are captured by value because the handler runs later, from a timer.
    WhenModalShown([texts, clicks](QWidget* modal) {
      auto* dialog = dynamic_cast<TemplateDialog*>(modal);
      if (dialog == nullptr) {
        ADD_FAILURE() << "not a template dialog";
        // Escape is meant to end the unexpected dialog's modal loop, so that the test reports the
        // failure instead of hanging.
        QTest::keyClick(modal, Qt::Key_Escape);
        return;
      }
      for (const auto& [id, text] : texts) dialog->setItemText(id, text);
      for (const int id : clicks) QTest::mouseClick(dialog->itemWidget(id), Qt::LeftButton);
      QTest::keyClick(dialog, Qt::Key_Return);
    });
    Action(code);
  }

  std::vector<int> Marked(int pane) {
    return windows_.selectedLines(program_->shell.controls.lists[pane]);
  }

  // The counters as a count of the marked lines' entries gives them, in the status line's form.
  std::string Recounted(int pane) {
    const PaneState& state = program_->panes.panes[static_cast<std::size_t>(pane)];
    int dirs = 0;
    int files = 0;
    int markedDirs = 0;
    int markedFiles = 0;
    // Line numbers in the list are indexes into entries. An entry flagged as removed keeps its
    // place there but counts in neither the totals nor the marks.
    for (const DirEntry& entry : state.entries) {
      if (!entry.removed) ++(entry.IsDir() ? dirs : files);
    }
    for (const int line : Marked(pane)) {
      // A selected line without an entry makes at() throw, so a list longer than the entries
      // cannot pass unnoticed.
      const DirEntry& entry = state.entries.at(static_cast<std::size_t>(line));
      if (!entry.removed) ++(entry.IsDir() ? markedDirs : markedFiles);
    }
    return FormatStatusLine({dirs, files, markedDirs, markedFiles}, std::nullopt);
  }

  std::string Shown(int pane) {
    const std::string status = windows_.getText(program_->shell.controls.infoFields[pane], 255);
    // The cut keeps everything up to and including " Files ", which is seven characters long.
    // Recounted is compared uncut, so its text has to end at the same place.
    return status.substr(0, status.find(" Files ") + 7);
  }

  void ExpectCountersTrue(const std::string& step) {
    QCoreApplication::processEvents();
    // Both panes are checked after a step in either one, since copying a list or swapping the
    // panes changes more than the pane last clicked.
    for (int pane = 0; pane < 2; ++pane) {
      EXPECT_EQ(Shown(pane), Recounted(pane)) << step << ", pane " << pane;
    }
  }

  // Members are destroyed in reverse order: the program goes first, while the window system, files
  // and clock it was given still exist, and the temporary directory goes last.
  TempDir temp_;
  std::unique_ptr<HostFileSystem> files_;
  QtWindowSystem windows_;
  FixedSystemInfo system_;
  std::unique_ptr<Program> program_;
};

TEST_F(MarksTest, CountersEqualARecountAfterEveryKindOfChange) {
  using Step = std::pair<const char*, std::function<void()>>;
  const std::vector<Step> steps = {
      {"click", [&] { Click(0, 2); }},
      {"shift-click across both kinds", [&] { Click(0, 6, Qt::ShiftModifier); }},
      {"ctrl-click off", [&] { Click(0, 4, Qt::ControlModifier); }},
      {"ctrl-click on", [&] { Click(0, 9, Qt::ControlModifier); }},
      {"ctrl-shift-click range", [&] { Click(0, 11, Qt::ControlModifier | Qt::ShiftModifier); }},
      {"cursor down", [&] { Key(0, Qt::Key_Down); }},
      {"shift+up", [&] { Key(0, Qt::Key_Up, Qt::ShiftModifier); }},
      {"ctrl+space", [&] { Key(0, Qt::Key_Space, Qt::ControlModifier); }},
      {"ctrl+a", [&] { Key(0, Qt::Key_A, Qt::ControlModifier); }},
      {"home", [&] { Key(0, Qt::Key_Home); }},
      {"shift+end", [&] { Key(0, Qt::Key_End, Qt::ShiftModifier); }},
      {"shift-drag", [&] { Drag(0, 1, 7, Qt::ShiftModifier); }},
      {"ctrl-drag upwards", [&] { Drag(0, 10, 5, Qt::ControlModifier); }},
      {"select all (9)", [&] { Action(9); }},
      {"ctrl-click after a command's marks", [&] { Click(0, 5, Qt::ControlModifier); }},
      {"none (10)", [&] { Action(10); }},
      {"total (46)", [&] { Action(46); }},
      {"shift-click after a command's marks", [&] { Click(0, 8, Qt::ShiftModifier); }},
      {"reverse (25)", [&] { Action(25); }},
      {"directories (48)", [&] { Action(48); }},
      {"files off (49)", [&] { Action(49); }},
      {"files (47)", [&] { Action(47); }},
      {"directories off (50)", [&] { Action(50); }},
      {"by name off", [&] { ActionWithDialog(20, {{100, "*.DOC"}}, {102}); }},
      {"by attribute off", [&] { ActionWithDialog(26, {}, {113, 116}); }},
      {"by name", [&] { ActionWithDialog(20, {{100, "?.DOC"}}, {101}); }},
      {"by date", [&] { ActionWithDialog(22, {}, {100}); }},
      {"kinds dialog", [&] { ActionWithDialog(51, {}, {102, 103}); }},
      {"by date off", [&] { ActionWithDialog(22, {}, {101}); }},
      {"some again", [&] { Click(0, 1); Click(0, 6, Qt::ShiftModifier); }},
      {"touch walks and unmarks", [&] { Action(8); }},
      {"mark in the right pane", [&] { Click(1, 3); Click(1, 7, Qt::ShiftModifier); }},
      {"reload", [&] { Action(3); }},
      {"click after the reload", [&] { Click(1, 2, Qt::ControlModifier); }},
      {"copy the list to the left", [&] {
         QTest::mouseClick(windows_.widget(program_->shell.controls.topRow[kCopyToLeft]),
                           Qt::LeftButton);
       }},
      {"shift-click after the copy", [&] { Click(0, 3); Click(0, 5, Qt::ShiftModifier); }},
      {"swap the panes", [&] {
         QTest::mouseClick(windows_.widget(program_->shell.controls.topRow[kSwapPanes]),
                           Qt::LeftButton);
       }},
      {"ctrl-click after the swap", [&] { Click(0, 0, Qt::ControlModifier); }},
  };
  for (const auto& [name, step] : steps) {
    step();
    ExpectCountersTrue(name);
  }
}

// A range the user adds with Shift keeps what a command marked before, as it keeps the user's
// own earlier marks.
TEST_F(MarksTest, AShiftRangeAddsToACommandsMarks) {
  Click(0, 0);
  Action(47);  // the files too: lines 4 to 11
  Click(0, 2, Qt::ShiftModifier);
  EXPECT_EQ(Marked(0), (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
  ExpectCountersTrue("shift after a command");
}

}  // namespace
}  // namespace fenrik

// The scripted window system is what every core test stands on; these check the parts of it
// that other tests take for granted.
#include "support/scripted_window_system.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "dialogs/dialog_test_support.h"

namespace fenrik {
namespace {

using testing::Item;
using Kind = DialogItemKind;

struct Command {
  Handle control;
  Notification notification;
  InputState input;
};

// Stores the notifications in the order they arrive, so tests can check the sequence and also that
// nothing was sent.
class RecordingEvents final : public WindowEvents {
 public:
  void onCommand(Handle control, Notification n, const InputState& input) override {
    commands.push_back({control, n, input});
  }
  void onSize(int width, int height) override { sizes.emplace_back(width, height); }
  void onClose() override { ++closes; }
  void onDestroy() override { ++destroys; }

  std::vector<Command> commands;
  std::vector<std::pair<int, int>> sizes;
  int closes = 0;
  int destroys = 0;
};

class ScriptedWindowSystemTest : public ::testing::Test {
 protected:
  ScriptedWindowSystemTest() {
    main = windows.createMainWindow("Fenrik", {10, 10, 600, 400}, events);
  }

  // Creates a child of the main window with an empty text. The default rectangle is in client
  // coordinates, as the frame test below shows.
  Handle Make(ControlClass kind, PixelRect rect = {5, 60, 100, 50}) {
    return windows.createControl(main, kind, "", kControlNone, rect);
  }

  // The events object is declared before the window system that reports to it, so it is also
  // destroyed after it.
  RecordingEvents events;
  ScriptedWindowSystem windows;
  Handle main = kNoHandle;
};

// The frame takes 8 pixels of width and 27 of height, so 600 by 400 leaves a client area of 592 by
// 373. That area starts at 14,33 on the screen, which puts a control at 5,60 on 19,93. Resizing
// takes client sizes: 400 by 300 gives 408 by 327 outside.
TEST_F(ScriptedWindowSystemTest, MainWindowHasAFixedFrame) {
  EXPECT_EQ(events.sizes, (std::vector<std::pair<int, int>>{{592, 373}}));
  EXPECT_EQ(windows.clientRect(main), (PixelRect{0, 0, 592, 373}));
  Handle list = Make(ControlClass::ListBox);
  EXPECT_EQ(windows.screenRect(list), (PixelRect{19, 93, 100, 50}));
  windows.resizeMainWindow(400, 300);
  EXPECT_EQ(windows.screenRect(main), (PixelRect{10, 10, 408, 327}));
  // Closing only reports the request; the window stays until it is destroyed, and that takes its
  // child controls with it.
  windows.closeMainWindow();
  EXPECT_EQ(events.closes, 1);
  windows.destroyWindow(main);
  EXPECT_EQ(events.destroys, 1);
  EXPECT_EQ(windows.control(list), nullptr);
}

TEST_F(ScriptedWindowSystemTest, ClicksCarryTheirInputState) {
  Handle button = Make(ControlClass::Button);
  InputState held;
  held.functionKeys = FunctionKeyBit(3);
  held.shift = true;
  windows.clickButton(button, held);
  ASSERT_EQ(events.commands.size(), 1u);
  EXPECT_EQ(events.commands[0].control, button);
  EXPECT_EQ(events.commands[0].notification, Notification::BnClicked);
  EXPECT_EQ(events.commands[0].input, held);
}

TEST_F(ScriptedWindowSystemTest, LeavingAnEditReportsKillFocusAlsoWhenTheProgramMovesIt) {
  Handle edit = Make(ControlClass::Edit);
  Handle list = Make(ControlClass::ListBox);
  windows.limitText(edit, 5);
  // Typing gives the edit the focus and respects its limit, so five of the seven characters
  // remain. The second argument of getText limits what is returned, not what is stored.
  windows.typeInto(edit, "C:\\TEMP");
  EXPECT_EQ(windows.getText(edit, 255), "C:\\TE");
  EXPECT_EQ(windows.getText(edit, 2), "C:");
  // A handle that names no window moves nothing, as on the real screen.
  const Handle stale = Make(ControlClass::Button);
  windows.destroyWindow(stale);
  windows.setFocus(stale);
  windows.setFocus(kNoHandle);
  // Neither the typing nor the two futile focus changes may have sent a command, so the single one
  // counted below comes from moving to the list.
  EXPECT_TRUE(events.commands.empty());
  EXPECT_EQ(windows.focus(), edit);
  windows.setFocus(list);
  ASSERT_EQ(events.commands.size(), 1u);
  EXPECT_EQ(events.commands[0].notification, Notification::EnKillFocus);
  EXPECT_EQ(events.commands[0].control, edit);
  EXPECT_EQ(windows.focus(), list);
}

TEST_F(ScriptedWindowSystemTest, ListLinesSelectionAndDoubleClick) {
  Handle list = Make(ControlClass::ListBox);
  windows.setListLines(list, {"a", "b", "c"});
  windows.setLineSelected(list, -1, true);
  windows.setLineSelected(list, 1, false);
  EXPECT_EQ(windows.selectedLines(list), (std::vector<int>{0, 2}));
  windows.setLineText(list, 2, "C");
  EXPECT_TRUE(windows.isLineSelected(list, 2));
  // An index past the end is simply not selected.
  EXPECT_FALSE(windows.isLineSelected(list, 3));
  windows.doubleClickLine(list, 1);
  EXPECT_EQ(windows.selectedLines(list), (std::vector<int>{1}));
  EXPECT_EQ(windows.currentLine(list), 1);
  ASSERT_EQ(events.commands.size(), 2u);
  EXPECT_EQ(events.commands[0].notification, Notification::LbnSelChange);
  EXPECT_EQ(events.commands[1].notification, Notification::LbnDblClk);
  // New lines drop the old selection and the current line, even where an index such as 0 exists in
  // both lists.
  windows.setListLines(list, {"x"});
  EXPECT_TRUE(windows.selectedLines(list).empty());
  EXPECT_EQ(windows.currentLine(list), -1);
}

// Events are tied to pump numbers, not to time. Of the two set for pump 4, the first counts as
// user input and is dropped for good, otherwise -4 would appear; the one marked false runs and
// adds 104. The two waits of 1000 make up the 2000 milliseconds, while waitAndPump adds none.
TEST_F(ScriptedWindowSystemTest, WaitAndPumpJumpsToTheNextScheduledEvent) {
  std::vector<int> seen;
  windows.atPump(3, [&] { seen.push_back(windows.pumps()); });
  windows.atPump(7, [&] { seen.push_back(windows.pumps()); });
  windows.pump();
  windows.pumpExcludingInput(1000);  // pump 2; nothing due
  windows.waitAndPump();             // pump 3
  windows.atPump(4, [&] { seen.push_back(-windows.pumps()); });
  windows.atPump(4, [&] { seen.push_back(100 + windows.pumps()); }, false);
  windows.pumpExcludingInput(1000);  // pump 4: the user's input is dropped, the rest runs
  windows.waitAndPump();             // jumps to 7
  EXPECT_EQ(seen, (std::vector<int>{3, 104, 7}));
  EXPECT_EQ(windows.waitedMilliseconds(), 2000);
}

class ProgressLike final : public DialogProcedure {
 public:
  // Sets a text on opening and another on a click, so the test can see that both changes reach the
  // dialog's items.
  void onInit(DialogItems& items) override { items.setItemText(100, "Kopieren"); }
  void onCommand(DialogItems& items, int id) override {
    clicked.push_back(id);
    items.setItemText(105, "Weiter");
  }
  std::vector<int> clicked;
};

TEST_F(ScriptedWindowSystemTest, ModelessDialogsTakeScheduledClicks) {
  DialogTemplate busy{
      "BusyInfo",
      "Fenrik - Information",
      {18, 18, 142, 101},
      {Item(100, Kind::StaticCenter), Item(105, Kind::PushButton), Item(106, Kind::PushButton)}};
  ProgressLike procedure;
  Handle dialog = windows.openModeless(&busy, main, procedure);
  ASSERT_NE(windows.modelessItems(dialog), nullptr);
  // The name is matched without regard to case. The click is due at pump 2, so the first pump must
  // leave the procedure untouched and the second must deliver it.
  windows.clickModelessAtPump("busyinfo", 2, 105);
  windows.pump();
  EXPECT_TRUE(procedure.clicked.empty());
  windows.pump();
  EXPECT_EQ(procedure.clicked, std::vector<int>{105});
  EXPECT_EQ(windows.openDialogView("BusyInfo")->text(105), "Weiter");
  windows.closeModeless(dialog);
  // After closing, the handle no longer leads to any items, but the record keeps the final view
  // for checking.
  EXPECT_EQ(windows.modelessItems(dialog), nullptr);
  EXPECT_EQ(windows.lastDialog("BusyInfo")->last.text(100), "Kopieren");
  EXPECT_TRUE(windows.lastDialog("BusyInfo")->closed);
}

class Recorder final : public DialogProcedure {
 public:
  void onInit(DialogItems&) override {}
  // Ends the dialog with 1 for OK and 0 for Cancel. Other ids are ignored, so clicks on radio
  // buttons leave it open.
  void onCommand(DialogItems& items, int id) override {
    if (id == kIdOk || id == kIdCancel) items.endDialog(id == kIdOk ? 1 : 0);
  }
};

TEST_F(ScriptedWindowSystemTest, RadioClicksFollowTheTemplateGroups) {
  // A group runs from one start style to the next, which gives 10 and 11, then 20 and 21. Clicking
  // 11, 20 and 10 in turn ends with 10 and 20 checked: the last click clears 11 but must not touch
  // the second group.
  DialogTemplate radios{"Radios",
                        "",
                        {0, 0, 100, 100},
                        {Item(10, Kind::RadioButton, kStyleGroupStart), Item(11, Kind::RadioButton),
                         Item(20, Kind::RadioButton, kStyleGroupStart), Item(21, Kind::RadioButton),
                         Item(kIdOk, Kind::PushButton)}};
  windows.queueDialog("Radios", {DialogAction::Click(11), DialogAction::Click(20),
                                 DialogAction::Click(10), DialogAction::Ok()});
  Recorder procedure;
  EXPECT_EQ(windows.runModal(&radios, main, procedure), 1);
  const DialogView& end = windows.lastDialog("Radios")->last;
  EXPECT_TRUE(end.checked(10));
  EXPECT_FALSE(end.checked(11));
  EXPECT_TRUE(end.checked(20));
  EXPECT_FALSE(end.checked(21));
}

// Sorted drop-down lists order their entries as the real ones do: without regard to case.
TEST_F(ScriptedWindowSystemTest, SortedDropDownsIgnoreCase) {
  DialogTemplate lists{"Listen",
                       "",
                       {0, 0, 100, 100},
                       {Item(10, Kind::DropDownList, kStyleSorted), Item(11, Kind::DropDownList),
                        Item(kIdOk, Kind::PushButton)}};
  // Fills both lists with the same entries in the same order, so any difference comes from the
  // sorted style of list 10 alone.
  struct Filling : DialogProcedure {
    void onInit(DialogItems& items) override {
      for (int id : {10, 11}) {
        std::int32_t data = 0;
        for (const char* text : {"Zeta", "alpha", "Mitte", "Ärger", "mitte"}) {
          items.addDropDownEntry(id, text, data++);
        }
      }
    }
    void onCommand(DialogItems& items, int id) override { items.endDialog(id); }
  } procedure;
  windows.runModal(&lists, main, procedure);
  auto texts = [this](int id) {
    std::vector<std::string> shown;
    for (const DropDownEntry& e : windows.lastDialog("Listen")->opened.item(id)->entries) {
      shown.push_back(e.text);
    }
    return shown;
  };
  // "Mitte" and "mitte" are equal without case and appear in the order they were added. "Ärger"
  // comes after "Zeta", not beside "alpha", because the umlaut sorts behind the plain letters.
  EXPECT_EQ(texts(10), (std::vector<std::string>{"alpha", "Mitte", "mitte", "Zeta", "Ärger"}));
  EXPECT_EQ(texts(11), (std::vector<std::string>{"Zeta", "alpha", "Mitte", "Ärger", "mitte"}));
}

// A real dialog ignores an id its template lacks; the scripted one fails the test, so that a
// procedure and its template cannot drift apart unseen.
TEST_F(ScriptedWindowSystemTest, AProcedureAddressingAMissingItemFailsTheTest) {
  DialogTemplate small{"Klein", "", {0, 0, 100, 100}, {Item(kIdOk, Kind::PushButton)}};
  struct Stray : DialogProcedure {
    void onInit(DialogItems& items) override { items.setItemText(104, "x"); }
    void onCommand(DialogItems&, int) override {}
  } procedure;
  // The macro catches the failure raised inside the call and passes only if there is exactly one,
  // non-fatal, containing this text. Changing the wording in the window system therefore breaks
  // this test.
  EXPECT_NONFATAL_FAILURE(windows.runModal(&small, main, procedure),
                          "setItemText on item 104, which its template lacks");
}

// With no answer queued, a box takes the button that does not go ahead: Cancel rather than Retry,
// No rather than Yes, and OK only where there is nothing else. The font and file choosers act as
// if cancelled.
TEST_F(ScriptedWindowSystemTest, UnansweredBoxesTakeTheSafeButton) {
  EXPECT_EQ(windows.messageBox(main, "a", "b", MessageButtons::RetryCancel, MessageIcon::Stop),
            MessageResult::Cancel);
  EXPECT_EQ(windows.messageBox(main, "a", "b", MessageButtons::YesNo, MessageIcon::None),
            MessageResult::No);
  EXPECT_EQ(windows.messageBox(main, "a", "b", MessageButtons::Ok, MessageIcon::None),
            MessageResult::Ok);
  LogFont font;
  EXPECT_FALSE(windows.chooseFont(main, font));
  EXPECT_EQ(windows.openFileDialog(main, "t", {}, "", 126), std::nullopt);
}

TEST_F(ScriptedWindowSystemTest, FontMetricsAreWhatTheTestSets) {
  LogFont big;
  big.height = -20;
  // The metrics are registered by height before the font is created. A default LogFont gives back
  // the system font and is not counted as live, so one font is left to destroy.
  windows.setFontMetricsForHeight(-20, {24, 11});
  FontHandle font = windows.createFont(big);
  EXPECT_EQ(windows.textMetrics(font).height, 24);
  EXPECT_EQ(windows.textMetrics(kSystemFont).averageCharWidth, 7);
  EXPECT_EQ(windows.createFont(LogFont{}), kSystemFont);
  EXPECT_EQ(windows.liveFonts(), 1);
  windows.destroyFont(font);
  EXPECT_EQ(windows.liveFonts(), 0);
}

}  // namespace
}  // namespace fenrik

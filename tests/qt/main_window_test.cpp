// The main window with real widgets: geometry, the notifications and the input state they
// carry, keyboard movement among the controls, closing and destroying.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/qt/qt_template_dialog.h"
#include "platform/qt/qt_window_system.h"
#include "qt/qt_test_support.h"

namespace fenrik {
namespace {

using testing_qt::PumpUntil;
using testing_qt::RecordingEvents;
using testing_qt::RectOf;

// Opens a real main window and checks both directions of its traffic: calls made on Handles must
// show in the Qt widgets, and clicks and keys sent to those widgets must come back as
// notifications. The fixture gives each TEST_F a fresh, active window whose sink is the recording
// events object. A test makes controls through the window system, fetches the widget behind a
// handle to act on it with QTest, then reads the recorded commands, sizes, closes and destroys.
// Recorded commands pile up, so expected counts are running totals unless a test clears them.
// Destroyed widgets are freed by a deferred delete, which the tests flush themselves.
class MainWindowTest : public ::testing::Test {
 protected:
  // The window must be active before a test body runs, because keyboard focus is given only inside
  // an active window. A failed ASSERT here makes GoogleTest skip the body, so no test works on a
  // missing window.
  void SetUp() override {
    main = ws.createMainWindow("Fenrik Version 1.3", {10, 10, 600, 400}, events);
    ASSERT_NE(main, kNoHandle);
    QWidget* window = ws.widget(main);
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }

  // Makes a control as a child of the fixture's window. A missing handle is only an EXPECT
  // failure, so the test goes on and the caller still gets the handle back.
  Handle make(ControlClass kind, std::string_view caption, std::uint32_t style, PixelRect rect) {
    const Handle handle = ws.createControl(main, kind, caption, style, rect);
    EXPECT_NE(handle, kNoHandle);
    return handle;
  }

  // Fetches the widget behind a handle as a T. The result is null both when the handle has no
  // widget and when the widget is of another class, so callers that are not sure of the kind test
  // it before use.
  template <typename T>
  T* as(Handle handle) {
    return dynamic_cast<T*>(ws.widget(handle));
  }

  RecordingEvents events;  // outlives the window, as the app's sink does
  // Declared after events because members are destroyed in reverse order: the window system goes
  // first, while the sink it reports to still exists.
  QtWindowSystem ws;
  Handle main = kNoHandle;
};

// The group start bit makes the list a stop for Tab, which the Tab test relies on; the extended
// selection bit must come back as Qt's ExtendedSelection mode.
constexpr std::uint32_t kListStyle = kControlBorder | kControlVScroll | kControlHScroll |
                                     kControlGroupStart | kControlNotify |
                                     kControlNoIntegralHeight | kControlExtendedSelection;

// The rectangle handed to createMainWindow is the outer one. With a frame of one pixel on each
// side, 600 x 400 would leave a client area of 598 x 398, and that smaller size is what onSize
// reports.
TEST_F(MainWindowTest, TopLevelWindowHasClassNameCaptionSizeAndWhiteBackground) {
  QWidget* window = ws.widget(main);
  EXPECT_EQ(window->objectName(), "FenrikWin");
  EXPECT_EQ(window->windowTitle(), "Fenrik Version 1.3");
  EXPECT_EQ(window->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_TRUE(window->isVisible());
  // The rectangle counts the frame; the offscreen platform draws a thin one.
  const QMargins frame = window->windowHandle()->frameMargins();
  // The frame is measured rather than assumed, so the expected client sizes hold for whatever
  // frame the platform draws.
  const int frameWidth = frame.left() + frame.right();
  const int frameHeight = frame.top() + frame.bottom();
  EXPECT_EQ(ws.screenRect(main), (PixelRect{10, 10, 600, 400}));
  EXPECT_EQ(ws.clientRect(main), (PixelRect{0, 0, 600 - frameWidth, 400 - frameHeight}));
  // An ASSERT, since back() on an empty vector is undefined.
  ASSERT_FALSE(events.sizes.empty()) << "onSize arrives while the window is being made";
  EXPECT_EQ(events.sizes.back(), std::make_pair(600 - frameWidth, 400 - frameHeight));

  // The minimum counts the frame as well, while Qt's minimumSize does not, hence the subtraction
  // in the next check.
  ws.setMinimumTrackingSize(main, 400, 260);
  EXPECT_EQ(window->minimumSize(), QSize(400 - frameWidth, 260 - frameHeight));
  // Qt's resize sets the client area. 300 x 200 lies below the minimum and is raised to it, so the
  // outer size comes out as exactly 400 x 260.
  window->resize(300, 200);
  EXPECT_EQ(window->frameGeometry().size(), QSize(400, 260));
  // Above the minimum the request passes unchanged, and onSize reports 500 x 300 with no frame
  // taken off, because resize already spoke of the client area.
  window->resize(500, 300);
  EXPECT_EQ(events.sizes.back(), std::make_pair(500, 300));
}

// A window that opens maximised keeps the place it was given as the one it returns to, and
// says so; the screens are reported.
TEST(MainWindowPlacementTest, OpensMaximisedAndKnowsItsNormalPlace) {
  // Works without the fixture, whose window opens at its normal size; the sink is again declared
  // before the window system so that it is destroyed after it.
  RecordingEvents events;
  QtWindowSystem ws;
  const Handle main =
      ws.createMainWindowAt("Fenrik Version 1.3", {{30, 40, 640, 480}, true}, events);
  ASSERT_NE(main, kNoHandle);
  QWidget* window = ws.widget(main);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  // A window may become maximised only after further events have been handled, so the state is
  // waited for instead of read at once.
  EXPECT_TRUE(PumpUntil([&] { return window->isMaximized(); }));
  const WindowPlacement placement = ws.placement(main);
  EXPECT_TRUE(placement.maximized);
  // While maximised, normal must still give the rectangle from the call and not the size of the
  // screen.
  EXPECT_EQ(placement.normal, (PixelRect{30, 40, 640, 480}));
  EXPECT_FALSE(ws.screenAreas().empty());
  ws.destroyWindow(main);
}

// The normal place is the outer rectangle in the same terms as createMainWindow takes it, so a
// move changes x and y and leaves 600 x 400 as it was.
TEST_F(MainWindowTest, PlacementFollowsTheWindow) {
  EXPECT_EQ(ws.placement(main).normal, (PixelRect{10, 10, 600, 400}));
  EXPECT_FALSE(ws.placement(main).maximized);
  ws.widget(main)->move(50, 60);
  // Pumps events until the new position has arrived; only then are all four values compared.
  EXPECT_TRUE(PumpUntil([&] { return ws.placement(main).normal.x == 50; }));
  EXPECT_EQ(ws.placement(main).normal, (PixelRect{50, 60, 600, 400}));
  // A handle without a window answers with an empty rectangle.
  EXPECT_EQ(ws.placement(kNoHandle).normal, PixelRect{});
}

TEST_F(MainWindowTest, ControlsLandOnTheirRectangles) {
  struct Case {
    const char* name;
    ControlClass kind;
    std::uint32_t style;
    PixelRect rect;
  };
  const Case cases[] = {
      {"button", ControlClass::Button, kControlGroupStart, {5, 5, 99, 21}},
      {"edit", ControlClass::Edit, kControlBorder | kControlAutoHScroll, {5, 31, 288, 24}},
      {"list", ControlClass::ListBox, kListStyle, {298, 60, 288, 192}},
      {"static", ControlClass::Static, kControlBorder | kControlCentered, {5, 349, 288, 19}},
  };
  // Screen position of the client area's corner. A widget's geometry is relative to its parent,
  // but screenRect is in screen coordinates, so a control at (5, 5) must be reported at origin
  // plus (5, 5).
  const QPoint origin = ws.widget(main)->mapToGlobal(QPoint(0, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle handle = make(c.kind, "", c.style, c.rect);
    EXPECT_EQ(ws.widget(handle)->geometry(), RectOf(c.rect));
    EXPECT_TRUE(ws.widget(handle)->isVisible());
    EXPECT_EQ(ws.screenRect(handle), (PixelRect{origin.x() + c.rect.x, origin.y() + c.rect.y,
                                                c.rect.width, c.rect.height}));
    // Changes position and width but not height: the button at {5, 5, 99, 21} goes to {8, 7, 89,
    // 21}. A moveControl that only moved or only resized would be noticed.
    const PixelRect moved{c.rect.x + 3, c.rect.y + 2, c.rect.width - 10, c.rect.height};
    ws.moveControl(handle, moved);
    EXPECT_EQ(ws.widget(handle)->geometry(), RectOf(moved));
  }
}

TEST_F(MainWindowTest, ControlKindsAreTheRightWidgets) {
  const Handle button = make(ControlClass::Button, "Parent", kControlGroupStart, {5, 5, 99, 21});
  const Handle edit = make(ControlClass::Edit, "C:\\", kControlBorder, {5, 31, 288, 24});
  const Handle list = make(ControlClass::ListBox, "", kListStyle, {5, 60, 288, 192});
  const Handle info =
      make(ControlClass::Static, "3 Dateien", kControlBorder | kControlCentered, {5, 349, 288, 19});
  // ASSERTs, because the checks below dereference what as() returns.
  ASSERT_NE(as<QPushButton>(button), nullptr);
  ASSERT_NE(as<QLineEdit>(edit), nullptr);
  ASSERT_NE(as<QListView>(list), nullptr);
  ASSERT_NE(as<QLabel>(info), nullptr);
  EXPECT_EQ(as<QListView>(list)->selectionMode(), QAbstractItemView::ExtendedSelection);
  // With uniform sizes Qt takes one row's size for all rows instead of measuring each, which
  // matters for long lists.
  EXPECT_TRUE(as<QListView>(list)->uniformItemSizes());
  // Tested as a bit, since the alignment may hold a vertical flag beside the horizontal one.
  EXPECT_TRUE(as<QLabel>(info)->alignment() & Qt::AlignHCenter);
  EXPECT_NE(as<QLabel>(info)->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(ws.getText(button, 255), "Parent");
  EXPECT_EQ(ws.getText(edit, 255), "C:\\");
  EXPECT_EQ(ws.getText(info, 255), "3 Dateien");
}

// getText counts characters, not bytes: three characters of "Größenänderung" are "Grö", which
// takes four bytes in UTF-8. A cut after three bytes would split the ö.
TEST_F(MainWindowTest, TextsAreCutAtCharactersAndLimitsStopOnlyTyping) {
  const Handle edit =
      make(ControlClass::Edit, "", kControlBorder | kControlGroupStart, {5, 31, 288, 24});
  ws.setText(edit, "Größenänderung");
  EXPECT_EQ(ws.getText(edit, 3), "Grö");
  EXPECT_EQ(ws.getText(edit, 0), "");

  // The limit of 5 stands when the 14 characters of the path are set, and they stay whole; it
  // takes effect only with the keys typed further down.
  ws.limitText(edit, 5);
  ws.setText(edit, "C:\\LANGER\\PFAD");
  EXPECT_EQ(ws.getText(edit, 255), "C:\\LANGER\\PFAD") << "the program's own text is not cut";
  ws.setText(edit, "abc");
  auto* line = as<QLineEdit>(edit);
  line->setFocus();
  // Puts the cursor behind "abc" without marking anything, so the typed keys append. Of "defgh"
  // only "de" fits: 3 + 2 reaches the limit of 5 and the rest is refused.
  line->end(false);
  QTest::keyClicks(line, "defgh");
  EXPECT_EQ(ws.getText(edit, 255), "abcde");
}

// The state is compared as a whole, so a flag or function key left set by mistake fails a case
// just as a missing one does.
TEST_F(MainWindowTest, ButtonClicksCarryTheInputStateOfTheirMoment) {
  const Handle button = make(ControlClass::Button, "A", kControlGroupStart, {5, 5, 60, 21});
  QWidget* widget = ws.widget(button);
  struct Case {
    const char* name;
    std::function<void()> act;
    InputState expected;
  };
  // Fields not named in an InputState keep their defaults. The cast for F1 with F12 is needed
  // because | on two 16-bit values yields an int, which braces refuse to narrow.
  const Case cases[] = {
      {"left click", [&] { QTest::mouseClick(widget, Qt::LeftButton); }, {}},
      {"right click", [&] { QTest::mouseClick(widget, Qt::RightButton); },
       InputState{.rightButton = true}},
      {"shift click", [&] { QTest::mouseClick(widget, Qt::LeftButton, Qt::ShiftModifier); },
       InputState{.shift = true}},
      {"ctrl click", [&] { QTest::mouseClick(widget, Qt::LeftButton, Qt::ControlModifier); },
       InputState{.ctrl = true}},
      {"F3 held",
       [&] {
         // The key goes down before the click and up after it, so it counts as held at the click
         // and is no longer held when the next case starts.
         QTest::keyPress(widget, Qt::Key_F3);
         QTest::mouseClick(widget, Qt::LeftButton);
         QTest::keyRelease(widget, Qt::Key_F3);
       },
       InputState{.functionKeys = FunctionKeyBit(3)}},
      {"F1 and F12 held with a right click",
       [&] {
         QTest::keyPress(widget, Qt::Key_F1);
         QTest::keyPress(widget, Qt::Key_F12);
         QTest::mouseClick(widget, Qt::RightButton);
         QTest::keyRelease(widget, Qt::Key_F12);
         QTest::keyRelease(widget, Qt::Key_F1);
       },
       InputState{
           .functionKeys = static_cast<std::uint16_t>(FunctionKeyBit(1) | FunctionKeyBit(12)),
           .rightButton = true}},
      {"F3 released before the click",
       [&] {
         QTest::keyPress(widget, Qt::Key_F3);
         QTest::keyRelease(widget, Qt::Key_F3);
         QTest::mouseClick(widget, Qt::LeftButton);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sees only its own click; without this the count of one would fail from the second
    // case on.
    events.commands.clear();
    c.act();
    const auto clicks = events.from(button, Notification::BnClicked);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].input, c.expected);
  }
}

// Follows two separate facts through one cycle: the first press turns the toggle on and holds the
// key, its release ends only the holding, and the second stroke turns the toggle off again.
TEST_F(MainWindowTest, CapsLockIsFollowedAsToggledAndAsHeld) {
  const Handle button = make(ControlClass::Button, "A", kControlGroupStart, {5, 5, 60, 21});
  QWidget* widget = ws.widget(button);
  // Clicks the button and returns the input state the click carried. at(0) throws if no command
  // came, instead of reading past the end.
  auto clickState = [&] {
    events.commands.clear();
    QTest::mouseClick(widget, Qt::LeftButton);
    return events.commands.at(0).input;
  };
  // On X11 the toggle comes from the server's indicator, which keys made up here do not move.
  const bool followed = QGuiApplication::platformName() != QLatin1String("xcb");
  QTest::keyPress(widget, Qt::Key_CapsLock);
  InputState held = clickState();
  EXPECT_TRUE(held.capsLockToggled || !followed);
  EXPECT_TRUE(held.capsLockHeld);
  QTest::keyRelease(widget, Qt::Key_CapsLock);
  InputState on = clickState();
  EXPECT_TRUE(on.capsLockToggled || !followed);
  EXPECT_FALSE(on.capsLockHeld);
  QTest::keyClick(widget, Qt::Key_CapsLock);
  EXPECT_FALSE(clickState().capsLockToggled);
}

// Both keys arrive as BnClicked, the same notification as a mouse click, one for each stroke.
TEST_F(MainWindowTest, EnterAndSpaceOnAFocusedButtonClickIt) {
  const Handle button = make(ControlClass::Button, "A", kControlGroupStart, {5, 5, 60, 21});
  ws.setFocus(button);
  QTest::keyClick(ws.widget(button), Qt::Key_Return);
  QTest::keyClick(ws.widget(button), Qt::Key_Space);
  EXPECT_EQ(events.from(button, Notification::BnClicked).size(), 2u);
}

// The pushed look lives in Qt's down flag. Only setPushed(false) may end it here; a right click,
// though reported as a command, must leave it as it is.
TEST_F(MainWindowTest, PushedStateSurvivesARightClick) {
  const Handle button = make(ControlClass::Button, "Aktiv", kControlNone, {5, 5, 60, 21});
  auto* widget = as<QPushButton>(button);
  ws.setPushed(button, true);
  EXPECT_TRUE(widget->isDown());
  QTest::mouseClick(widget, Qt::RightButton);
  EXPECT_TRUE(widget->isDown());
  ws.setPushed(button, false);
  EXPECT_FALSE(widget->isDown());
}

// Leaves the edit by Tab, by a click on another control and by the program's setFocus. Each way
// must report exactly once, so the total goes 1, 2, 3.
TEST_F(MainWindowTest, LeavingAnEditReportsKillFocus) {
  const Handle edit =
      make(ControlClass::Edit, "", kControlBorder | kControlGroupStart, {5, 31, 288, 24});
  const Handle button = make(ControlClass::Button, "B", kControlGroupStart, {5, 60, 60, 21});
  ws.setFocus(edit);
  EXPECT_EQ(ws.focus(), edit);
  QTest::keyClick(ws.widget(edit), Qt::Key_Tab);
  EXPECT_EQ(ws.focus(), button);
  ASSERT_EQ(events.from(edit, Notification::EnKillFocus).size(), 1u);
  ws.setFocus(edit);
  QTest::mouseClick(ws.widget(button), Qt::LeftButton);
  EXPECT_EQ(events.from(edit, Notification::EnKillFocus).size(), 2u);
  ws.setFocus(edit);
  ws.setFocus(button);
  EXPECT_EQ(events.from(edit, Notification::EnKillFocus).size(), 3u) << "before setFocus returns";

  // With the window in the background Qt moves no real focus; the edit is told all the same.
  ws.setFocus(edit);
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  // Where no other window can become active the rest is skipped; the checks above have already
  // counted.
  if (!QTest::qWaitForWindowActive(&other, 1000)) GTEST_SKIP() << "no window manager to switch";
  // Counted after the switch, so that whatever the change of windows itself reported does not mix
  // with the one notification expected from setFocus.
  const std::size_t before = events.from(edit, Notification::EnKillFocus).size();
  ws.setFocus(button);
  EXPECT_EQ(events.from(edit, Notification::EnKillFocus).size(), before + 1);
  // The window's own focusWidget is the child that gets the keyboard once the window is active
  // again, so the change is remembered although no real focus moved.
  EXPECT_EQ(ws.widget(main)->focusWidget(), ws.widget(button));
}

// Enter in an edit reports without taking the focus away; a press anywhere in a list, below
// its lines too, and Backspace there report to the core.
TEST_F(MainWindowTest, EnterInAnEditAndPressesAndBackspaceInAListAreReported) {
  const Handle edit =
      make(ControlClass::Edit, "", kControlBorder | kControlGroupStart, {5, 31, 288, 24});
  const Handle list = make(ControlClass::ListBox, "", kListStyle, {5, 60, 288, 200});
  ws.setListLines(list, {"eins", "zwei"});
  ws.setFocus(edit);
  QTest::keyClicks(ws.widget(edit), "C:\\ABC");
  QTest::keyClick(ws.widget(edit), Qt::Key_Return);
  EXPECT_EQ(events.from(edit, Notification::EnReturn).size(), 1u);
  EXPECT_TRUE(events.from(edit, Notification::EnKillFocus).empty());
  EXPECT_EQ(ws.focus(), edit);
  EXPECT_EQ(ws.getText(edit, 255), "C:\\ABC");

  auto* view = as<QListView>(list);
  // Two lines do not reach down to y = 180 in a list 200 high, so the press hits no line: it is
  // reported but marks nothing.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(40, 180));
  EXPECT_EQ(events.from(list, Notification::LbnClicked).size(), 1u) << "below the last line";
  EXPECT_TRUE(ws.selectedLines(list).empty());
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(40, 5));
  EXPECT_EQ(events.from(list, Notification::LbnClicked).size(), 2u) << "the right button too";
  ws.setListLines(list, {});
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(40, 5));
  EXPECT_EQ(events.from(list, Notification::LbnClicked).size(), 3u) << "an empty list";
  // A hundred lines are more than the height of 200 shows, so the vertical bar appears once the
  // pending layout has run. The bar is a widget of its own beside the viewport, and a press on it
  // must be reported too.
  std::vector<std::string> many(100, "zeile");
  ws.setListLines(list, many);
  QCoreApplication::processEvents();
  ASSERT_TRUE(view->verticalScrollBar()->isVisible());
  QTest::mouseClick(view->verticalScrollBar(), Qt::LeftButton, {}, QPoint(5, 100));
  EXPECT_EQ(events.from(list, Notification::LbnClicked).size(), 4u) << "its scroll bar";

  ws.setFocus(list);
  QTest::keyClick(view, Qt::Key_Backspace);
  EXPECT_EQ(events.from(list, Notification::LbnBack).size(), 1u);
  EXPECT_EQ(ws.focus(), list);
}

TEST_F(MainWindowTest, TabVisitsGroupStartsInCreationOrderAndArrowsStayInTheGroup) {
  // A top row of three buttons (one group), an edit, an info field without tab stop, a list,
  // and two buttons of which only the first starts a group.
  const Handle a = make(ControlClass::Button, "A", kControlGroupStart, {0, 0, 40, 20});
  // No group start bit, so B and C belong to the group A opened. A group runs in creation order up
  // to the next control with that bit: A, B, C form one, D and E the last.
  const Handle b = make(ControlClass::Button, "B", kControlNone, {40, 0, 40, 20});
  const Handle c = make(ControlClass::Button, "C", kControlNone, {80, 0, 40, 20});
  const Handle edit =
      make(ControlClass::Edit, "", kControlBorder | kControlGroupStart, {0, 30, 200, 24});
  make(ControlClass::Static, "", kControlBorder | kControlGroupStart | kControlNoTabStop,
       {0, 60, 200, 20});
  const Handle list = make(ControlClass::ListBox, "", kListStyle, {0, 90, 200, 100});
  const Handle d = make(ControlClass::Button, "D", kControlGroupStart, {0, 200, 40, 20});
  const Handle e = make(ControlClass::Button, "E", kControlNone, {40, 200, 40, 20});

  // Sends the key to whichever widget has the focus at that moment and returns the handle focused
  // afterwards, so successive calls walk on from each other.
  auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    return ws.focus();
  };
  // Something must hold the focus before the first press, as the key is sent to the focused
  // widget.
  ws.widget(main)->setFocus();
  EXPECT_EQ(press(Qt::Key_Tab), a) << "from the window itself to the first tab stop";
  EXPECT_EQ(press(Qt::Key_Tab), edit);
  EXPECT_EQ(press(Qt::Key_Tab), list);
  EXPECT_EQ(press(Qt::Key_Tab), d);
  EXPECT_EQ(press(Qt::Key_Tab), a) << "Tab wraps to the first tab stop";
  // Qt delivers Shift+Tab as Key_Backtab. From A the way back wraps to D, the last group start,
  // and then goes to the list.
  EXPECT_EQ(press(Qt::Key_Backtab, Qt::ShiftModifier), d);
  EXPECT_EQ(press(Qt::Key_Backtab, Qt::ShiftModifier), list);

  ws.setFocus(a);
  EXPECT_EQ(press(Qt::Key_Right), b);
  // Down steps forward just as Right does.
  EXPECT_EQ(press(Qt::Key_Down), c);
  EXPECT_EQ(press(Qt::Key_Right), a) << "arrows wrap within the group";
  EXPECT_EQ(press(Qt::Key_Left), c);
  ws.setFocus(d);
  EXPECT_EQ(press(Qt::Key_Right), e);
  EXPECT_EQ(press(Qt::Key_Right), d);
  for (const Handle button : {a, b, c, d, e}) {
    EXPECT_TRUE(events.from(button, Notification::BnClicked).empty()) << "moving clicks nothing";
  }
  // The edit was left once, on the way by Tab to the list; the walk back stopped at the list and
  // did not reach it again.
  EXPECT_EQ(events.from(edit, Notification::EnKillFocus).size(), 1u);
}

TEST_F(MainWindowTest, CloseBoxAsksAndDestroyTearsDown) {
  const Handle button = make(ControlClass::Button, "A", kControlGroupStart, {5, 5, 60, 21});
  const Handle edit =
      make(ControlClass::Edit, "x", kControlBorder | kControlGroupStart, {5, 31, 100, 24});
  // The edit holds the focus while the window is torn down, the situation in which a late
  // EnKillFocus could be sent.
  ws.setFocus(edit);
  // Closing only asks: the sink hears of it, and the window stays until the program calls
  // destroyWindow.
  ws.widget(main)->close();
  EXPECT_EQ(events.closes, 1);
  EXPECT_TRUE(ws.widget(main)->isVisible()) << "the window stays until destroyWindow";

  ws.destroyWindow(main);
  EXPECT_EQ(events.destroys, 1);
  EXPECT_TRUE(events.from(edit, Notification::EnKillFocus).empty())
      << "nothing is reported once the window is going";
  EXPECT_EQ(ws.widget(main), nullptr);
  EXPECT_EQ(ws.widget(button), nullptr);
  // Handles of the children die with their window; reading one gives an empty answer, not an old
  // text.
  EXPECT_EQ(ws.getText(edit, 255), "");
  EXPECT_EQ(ws.clientRect(main), PixelRect{});
  ws.setText(button, "ignored");  // a stale handle does nothing
  // Frees the widgets that were only marked for deletion, so the next window is made after the old
  // one is really gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  RecordingEvents second;
  const Handle again = ws.createMainWindow("Fenrik", {10, 10, 600, 400}, second);
  EXPECT_NE(again, kNoHandle);
  EXPECT_NE(again, main) << "handles are never reused";
}

// The handler of a click may destroy the clicked control or the whole main window; the
// widgets are gone for the core at once and freed only after the click has unwound (the
// sanitizer build catches a use after free).
TEST_F(MainWindowTest, DestroyingFromItsOwnClickIsSafe) {
  struct Case {
    const char* name;
    bool wholeWindow;
    Qt::MouseButton button;
  };
  // Left and right are separate cases because a Qt button emits its own clicked signal only for
  // the left button; a right click reaches the sink by another path.
  const Case cases[] = {{"the control, left click", false, Qt::LeftButton},
                        {"the control, right click", false, Qt::RightButton},
                        {"the main window, left click", true, Qt::LeftButton},
                        {"the main window, right click", true, Qt::RightButton}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Records the command first and then destroys either the window named in doomed or, with none
    // named, the control that was clicked, all while the click is still being handled.
    struct SelfDestroying : RecordingEvents {
      QtWindowSystem* ws = nullptr;
      Handle doomed = kNoHandle;
      void onCommand(Handle control, Notification n, const InputState& input) override {
        RecordingEvents::onCommand(control, n, input);
        ws->destroyWindow(doomed != kNoHandle ? doomed : control);
      }
    } sink;
    // The sink of the fixture's window cannot be swapped; a second system plays it.
    QtWindowSystem other;
    sink.ws = &other;
    const Handle otherMain = other.createMainWindow("B", {20, 20, 300, 200}, sink);
    const Handle otherButton = other.createControl(otherMain, ControlClass::Button, "X",
                                                   kControlGroupStart, {5, 5, 60, 21});
    if (c.wholeWindow) sink.doomed = otherMain;
    QTest::mouseClick(other.widget(otherButton), c.button);
    // One command only: nothing more is reported for the click after its control has been
    // destroyed.
    EXPECT_EQ(sink.commands.size(), 1u);
    EXPECT_EQ(sink.destroys, c.wholeWindow ? 1 : 0);
    EXPECT_EQ(other.widget(otherButton), nullptr);
    // The main window must vanish when it was the target and survive when only its button was.
    EXPECT_EQ(other.widget(otherMain) == nullptr, c.wholeWindow);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_NE(ws.widget(main), nullptr) << "the fixture's window is untouched";
}

// A modeless dialog may be closed from its own button's command.
TEST_F(MainWindowTest, ClosingAModelessDialogFromItsOwnClickIsSafe) {
  DialogTemplate busy{"Probe", "Fenrik Probe", {18, 18, 100, 40}, {}};
  busy.items = {{106,
                 DialogItemKind::PushButton,
                 "Abbruch",
                 {4, 4, 50, 14},
                 kStyleGroupStart | kStyleTabStop}};
  struct Closing : DialogProcedure {
    // The procedure keeps the window system and the dialog's handle, learnt in onInit, so that
    // onCommand can close the dialog it is called from.
    QtWindowSystem* ws = nullptr;
    Handle self = kNoHandle;
    int commands = 0;
    void onInit(DialogItems& items) override { self = items.dialogHandle(); }
    void onCommand(DialogItems&, int) override {
      ++commands;
      ws->closeModeless(self);
    }
  } procedure;
  procedure.ws = &ws;
  // The call returns with the dialog still open, so the test can click in it. The template and the
  // procedure are handed over by address and live until the end of the test, past the dialog's
  // deletion.
  const Handle dialog = ws.openModeless(&busy, main, procedure);
  ASSERT_NE(dialog, kNoHandle);
  auto* shown = static_cast<TemplateDialog*>(ws.widget(dialog));
  // 106 is the id given to the push button in the template above.
  QTest::mouseClick(shown->itemWidget(106), Qt::LeftButton);
  EXPECT_EQ(procedure.commands, 1);
  // Closed for the core as soon as the click has returned, before the deferred delete below has
  // run.
  EXPECT_EQ(ws.modelessItems(dialog), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ws.widget(dialog), nullptr);
}

TEST_F(MainWindowTest, MessageLoopEndsWithThePostedCode) {
  ws.postQuit(3);
  EXPECT_EQ(ws.runMessageLoop(), 3) << "a quit posted before the loop ends it at once";
  // Fires inside the running loop. The result must be 7: the 3 of the first run was used up and
  // does not end the second.
  QTimer::singleShot(10, [&] { ws.postQuit(7); });
  EXPECT_EQ(ws.runMessageLoop(), 7);

  QElapsedTimer clock;
  clock.start();
  ws.pumpExcludingInput(50);
  // A wide bound: it shows that the pump comes back by itself, not how exactly it keeps to the 50.
  EXPECT_LT(clock.elapsed(), 2000);
  bool ran = false;
  // Gives the wait below something to wake up for.
  QTimer::singleShot(0, [&] { ran = true; });
  ws.waitAndPump();
  // Pumps on if need be, since the wait may have ended with an event other than this timer.
  EXPECT_TRUE(PumpUntil([&] { return ran; }));
}

}  // namespace
}  // namespace fenrik

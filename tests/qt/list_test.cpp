// The list control: fills, marks, the caret, notifications by user input only, and the
// horizontal extent.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/qt/qt_window_system.h"
#include "qt/qt_test_support.h"

namespace fenrik {
namespace {

using testing_qt::RecordingEvents;

// The Ctrl and Shift clicks in the tests below need kControlExtendedSelection: they expect marks
// on several lines to add up.
constexpr std::uint32_t kListStyle = kControlBorder | kControlVScroll | kControlHScroll |
                                     kControlGroupStart | kControlNotify |
                                     kControlNoIntegralHeight | kControlExtendedSelection;

std::vector<std::string> Lines(int count) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) lines.push_back("DATEI" + std::to_string(i) + ".TXT");
  return lines;
}

// GoogleTest builds a new fixture for each test, so marks, caret and recorded notifications never
// carry over from one test to the next.
class ListTest : public ::testing::Test {
 protected:
  // A failed ASSERT in here keeps the test body from running, so the tests may use view and list
  // without checking them again. The window must be active because some tests send keys to a
  // focused list.
  void SetUp() override {
    main = ws.createMainWindow("Liste", {10, 10, 600, 400}, events);
    QApplication::setActiveWindow(ws.widget(main));
    ASSERT_TRUE(QTest::qWaitForWindowActive(ws.widget(main)));
    list = ws.createControl(main, ControlClass::ListBox, "", kListStyle, {5, 5, 300, 200});
    // The cast gives null both for a missing widget and for one of another type; the next line
    // stops on either.
    view = dynamic_cast<QListView*>(ws.widget(list));
    ASSERT_NE(view, nullptr);
  }

  // Where line sits in the viewport, once the view has laid its rows out.
  QPoint lineCentre(int line) {
    QCoreApplication::processEvents();
    // The point is in viewport coordinates, which is why the tests click on view->viewport() and
    // not on view itself.
    return view->visualRect(view->model()->index(line, 0)).center();
  }

  // The count runs from the start of the test and is not reset by reading, so a second
  // notification of the same kind is expected as 2.
  std::size_t userNotifications(Notification notification) const {
    return events.from(list, notification).size();
  }

  RecordingEvents events;  // outlives the window, as the app's sink does
  // Members are destroyed in reverse order of declaration, so ws goes while events can still take
  // its calls. Keep the two in this order.
  QtWindowSystem ws;
  Handle main = kNoHandle;
  Handle list = kNoHandle;
  // Borrowed from ws; the tests must not delete it.
  QListView* view = nullptr;
};

TEST_F(ListTest, FillShowsLineKAsEntryKAndClearsSelectionAndCaret) {
  ws.setListLines(list, Lines(5));
  EXPECT_EQ(ws.lineCount(list), 5);
  EXPECT_EQ(view->model()->index(3, 0).data().toString(), "DATEI3.TXT");
  ws.setLineSelected(list, 1, true);
  ws.setCurrentLine(list, 1);
  ws.setListLines(list, {"ÄNDERN.TXT", "B"});
  EXPECT_EQ(ws.lineCount(list), 2);
  // The texts go in as UTF-8, where Ä takes two bytes; a fill that took each byte for a character
  // would fail here.
  EXPECT_EQ(view->model()->index(0, 0).data().toString(), QString::fromUtf8("ÄNDERN.TXT"));
  EXPECT_TRUE(ws.selectedLines(list).empty());
  EXPECT_EQ(ws.currentLine(list), -1);
  EXPECT_TRUE(events.commands.empty()) << "a fill is silent";
}

TEST_F(ListTest, ProgramMarksAreSilentAndReadBack) {
  ws.setListLines(list, Lines(10));
  // Marked as 7, then 2, but expected as {2, 7}: selectedLines answers in line order, not in the
  // order of marking.
  ws.setLineSelected(list, 7, true);
  ws.setLineSelected(list, 2, true);
  EXPECT_EQ(ws.selectedLines(list), (std::vector<int>{2, 7}));
  EXPECT_TRUE(ws.isLineSelected(list, 7));
  EXPECT_FALSE(ws.isLineSelected(list, 3));
  EXPECT_FALSE(ws.isLineSelected(list, 10)) << "out of range";
  ws.setLineSelected(list, 7, false);
  EXPECT_EQ(ws.selectedLines(list), (std::vector<int>{2}));
  // Line -1 means every line, for setting as well as for clearing.
  ws.setLineSelected(list, -1, true);
  EXPECT_EQ(ws.selectedLines(list).size(), 10u);
  ws.setLineSelected(list, -1, false);
  EXPECT_TRUE(ws.selectedLines(list).empty());

  ws.setLineSelected(list, 4, true);
  ws.setLineText(list, 4, "NEU.TXT");
  EXPECT_EQ(view->model()->index(4, 0).data().toString(), "NEU.TXT");
  EXPECT_TRUE(ws.isLineSelected(list, 4)) << "a new text keeps the mark";
  ws.setLineText(list, 99, "nothing");

  ws.setCurrentLine(list, 6);
  EXPECT_EQ(ws.currentLine(list), 6);
  EXPECT_EQ(ws.selectedLines(list), (std::vector<int>{4})) << "the caret leaves marks alone";
  ws.setCurrentLine(list, -1);
  EXPECT_EQ(ws.currentLine(list), -1);
  EXPECT_TRUE(events.commands.empty());
}

TEST_F(ListTest, UserSelectionReportsSelChangeWithTheInputState) {
  ws.setListLines(list, Lines(10));
  // One click moves both the mark and the caret but must report only once.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, lineCentre(2));
  ASSERT_EQ(userNotifications(Notification::LbnSelChange), 1u);
  EXPECT_EQ(ws.selectedLines(list), (std::vector<int>{2}));
  EXPECT_EQ(ws.currentLine(list), 2);

  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, lineCentre(5));
  EXPECT_EQ(ws.selectedLines(list), (std::vector<int>{2, 5})) << "extended selection";
  const auto changes = events.from(list, Notification::LbnSelChange);
  // This has to be an ASSERT, since back() on an empty result would be undefined.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_TRUE(changes.back().input.ctrl);

  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, lineCentre(7));
  EXPECT_EQ(ws.selectedLines(list), (std::vector<int>{2, 5, 6, 7}));
}

TEST_F(ListTest, ProgramMarksReachTheViewBeforeTheUserActs) {
  ws.setListLines(list, Lines(10));
  ws.setLineSelected(list, 1, true);
  ws.setLineSelected(list, 8, true);
  QCoreApplication::processEvents();
  // This asks Qt's own selection model instead of ws, because the view paints from it. Processing
  // events gives the marks their chance to get there.
  EXPECT_TRUE(view->selectionModel()->isSelected(view->model()->index(8, 0))) << "painted marked";

  ws.setLineSelected(list, 3, true);  // not yet handed over when the click comes
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, lineCentre(5));
  EXPECT_EQ(ws.selectedLines(list), (std::vector<int>{1, 3, 5, 8}));
  ws.setLineSelected(list, 6, true);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    view->visualRect(view->model()->index(2, 0)).center());
  EXPECT_EQ(ws.selectedLines(list), (std::vector<int>{2})) << "a plain click clears every mark";
  // Qt's model must agree with ws: one row left, with no earlier mark remaining in the view.
  EXPECT_EQ(view->selectionModel()->selectedRows().size(), 1);
}

TEST_F(ListTest, ScatteredMarksOnManyLinesStayFast) {
  ws.setListLines(list, Lines(100000));
  QElapsedTimer clock;
  clock.start();
  // Every second line is marked, so no two marks touch and they cannot be merged into longer runs:
  // 50000 separate ones.
  for (int line = 0; line < 100000; line += 2) ws.setLineSelected(list, line, true);
  int marked = 0;
  for (int line = 0; line < 100000; ++line) marked += ws.isLineSelected(list, line) ? 1 : 0;
  // Events and repaint belong to the measured time, so that work put off until the view is shown
  // counts too.
  QCoreApplication::processEvents();
  view->repaint();
  const qint64 elapsed = clock.elapsed();
  std::printf("[ mark 50000 scattered lines one by one and read them back: %lld ms ]\n",
              static_cast<long long>(elapsed));
  EXPECT_EQ(marked, 50000);
  EXPECT_EQ(ws.selectedLines(list).size(), 50000u);
  // 99998 is the last even line and 99999 the odd one after it, which catches a slip by one at the
  // end of the list.
  EXPECT_TRUE(view->selectionModel()->isSelected(view->model()->index(99998, 0)));
  EXPECT_FALSE(view->selectionModel()->isSelected(view->model()->index(99999, 0)));
  EXPECT_LT(elapsed, 5000) << "a gross fault, not a speed goal";
  // The user's clicks among the many marks.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, lineCentre(1));
  EXPECT_EQ(ws.selectedLines(list).size(), 50001u);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, lineCentre(3));
  EXPECT_EQ(ws.selectedLines(list), (std::vector<int>{3}));
}

TEST_F(ListTest, OnlyTheLeftButtonSelects) {
  ws.setListLines(list, Lines(10));
  ws.setLineSelected(list, 1, true);
  ws.setLineSelected(list, 2, true);
  for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    QTest::mouseClick(view->viewport(), button, Qt::NoModifier, lineCentre(5));
    QTest::mouseDClick(view->viewport(), button, Qt::NoModifier, lineCentre(6));
    // QTest's double click leaves the button counted as held; later tests read that state.
    QTest::mouseRelease(view->viewport(), button, Qt::NoModifier, lineCentre(6));
  }
  EXPECT_EQ(ws.selectedLines(list), (std::vector<int>{1, 2}));
  // Each press only says where the user pointed (the pane becomes active); nothing selects,
  // nothing opens.
  for (const auto& command : events.commands) {
    EXPECT_EQ(command.notification, Notification::LbnClicked);
  }
  EXPECT_FALSE(events.commands.empty());
}

TEST_F(ListTest, DoubleClickAndEnterReportDblClk) {
  ws.setListLines(list, Lines(10));
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, lineCentre(3));
  EXPECT_EQ(userNotifications(Notification::LbnDblClk), 1u);
  EXPECT_EQ(ws.currentLine(list), 3);
  view->setFocus();
  // The key brings the second report; the double click above brought the first.
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(userNotifications(Notification::LbnDblClk), 2u);
  EXPECT_EQ(events.commands.back().control, list);
}

// The lines the runs name, in line order, with their new state.
std::vector<std::pair<int, bool>> ChangedLines(const std::vector<LineRun>& runs) {
  std::vector<std::pair<int, bool>> lines;
  // Both ends of a run count: first 3, last 5, selected true gives (3, true), (4, true), (5,
  // true).
  for (const LineRun& run : runs) {
    for (int line = run.first; line <= run.last; ++line) lines.emplace_back(line, run.selected);
  }
  // Sorting makes the comparison independent of the order in which the runs are delivered.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The user's changes come back as the lines that really changed, so the program keeps its
// counters without reading every mark; its own marks are not among them.
TEST_F(ListTest, UserSelectionChangesComeBackAsTheChangedLines) {
  using Changes = std::vector<std::pair<int, bool>>;
  ws.setListLines(list, Lines(10));
  ws.setLineSelected(list, 8, true);  // the program's
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, lineCentre(2));
  // The plain click marks 2 and clears the program's mark on 8, so 8 appears as cleared by the
  // user; its setting by the program is not listed.
  EXPECT_EQ(ChangedLines(ws.takeSelectionChanges(list)), (Changes{{2, true}, {8, false}}));
  EXPECT_TRUE(ws.takeSelectionChanges(list).empty()) << "taken once";
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, lineCentre(5));
  EXPECT_EQ(ChangedLines(ws.takeSelectionChanges(list)),
            (Changes{{3, true}, {4, true}, {5, true}}))
      << "line 2 stays marked and is not reported";
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, lineCentre(4));
  EXPECT_EQ(ChangedLines(ws.takeSelectionChanges(list)), (Changes{{4, false}}));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, lineCentre(7));
  // The click on 7 has not been taken yet. The new fill has ten lines again, so the old line
  // numbers would still be in range if they survived.
  ws.setListLines(list, Lines(10));
  EXPECT_TRUE(ws.takeSelectionChanges(list).empty()) << "a fill drops what is pending";
}

TEST_F(ListTest, EndWithoutACurrentLineGoesToTheLast) {
  view->setFocus();
  ws.setListLines(list, Lines(10));  // a fill leaves no current line, the focus stays
  ASSERT_EQ(ws.currentLine(list), -1);
  QTest::keyClick(view, Qt::Key_End);
  EXPECT_EQ(ws.currentLine(list), 9);
  EXPECT_EQ(ws.selectedLines(list), (std::vector<int>{9}));
  QTest::keyClick(view, Qt::Key_Home);
  EXPECT_EQ(ws.currentLine(list), 0);
}

// The thumb is the darker part of the bar and sits where the view is: at the start when the
// list is not scrolled, at the end when it is scrolled to the right.
TEST_F(ListTest, ScrollBarThumbIsDarkerAndFollowsTheView) {
  ws.setListLines(list, Lines(3));
  // With content three viewports wide the thumb fills about a third of the track, so a sample near
  // one end lies on it and one near the other end does not.
  ws.setHorizontalExtent(list, 3 * view->viewport()->width());
  QCoreApplication::processEvents();
  QScrollBar* bar = view->horizontalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  // Mean lightness of a tenth of the track, across the bar's middle row.
  const auto lightness = [bar](double from) {
    // The bar is drawn anew on each call, so the same lambda serves before and after scrolling.
    const QImage image = bar->grab().toImage();
    const int arrows = bar->height();  // the arrow buttons are about square
    const int track = image.width() - 2 * arrows;
    int sum = 0;
    int count = 0;
    // With arrows 15, track 205 and from 0.05, x runs from 25 to 45, just below the limit of
    // 45.75.
    for (int x = arrows + static_cast<int>(from * track); x < arrows + (from + 0.1) * track; ++x) {
      sum += QColor(image.pixel(x, image.height() / 2)).lightness();
      ++count;
    }
    // A track too short to hold a sample gives 0 instead of a division by zero.
    return count > 0 ? sum / count : 0;
  };
  EXPECT_LT(lightness(0.05), lightness(0.85) - 20) << "unscrolled: the thumb at the start";
  bar->setValue(bar->maximum());
  EXPECT_LT(lightness(0.85), lightness(0.05) - 20) << "scrolled right: the thumb at the end";
}

// A step of one line in a million moves the thumb by less than a pixel: the bar is not
// repainted then (it cost more than the lines the key changed), but whenever its thumb or the
// state of its arrows changes.
TEST_F(ListTest, ScrollBarRepaintsOnlyWhenItLooksDifferent) {
  ws.setListLines(list, Lines(1000000));
  QCoreApplication::processEvents();
  QScrollBar* bar = view->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  struct PaintCounter : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
    int paints = 0;
  } counter;
  bar->installEventFilter(&counter);
  const int max = bar->maximum();
  struct Step {
    const char* what;
    int value;
    bool repaints;
  } const steps[] = {
      {"away from the top: the up arrow comes alive", 1, true},
      {"one line on", 2, false},
      {"a few lines on", 5, false},
      {"half way", max / 2, true},
      {"to the end: the down arrow goes dead", max, true},
      {"one line back from the end", max - 1, true},
  };
  for (const Step& step : steps) {
    counter.paints = 0;
    bar->setValue(step.value);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints > 0, step.repaints) << step.what;
  }
  bar->removeEventFilter(&counter);
}

TEST_F(ListTest, HorizontalExtentIsTheScrollRange) {
  ws.setListLines(list, Lines(3));
  ws.setHorizontalExtent(list, 2000);
  QCoreApplication::processEvents();
  // The range is the part that does not fit: with a viewport 280 wide the maximum would be 1720.
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), 2000 - view->viewport()->width());
  ws.setHorizontalExtent(list, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
}

TEST_F(ListTest, HundredThousandLinesFillQuickly) {
  // The texts are built before the clock starts and moved into the call, so building them is not
  // measured.
  std::vector<std::string> lines = Lines(100000);
  QElapsedTimer clock;
  clock.start();
  ws.setListLines(list, std::move(lines));
  QCoreApplication::processEvents();  // the view lays its rows out here
  view->repaint();
  const qint64 elapsed = clock.elapsed();
  std::printf("[ fill 100000 lines: %lld ms ]\n", static_cast<long long>(elapsed));
  EXPECT_EQ(ws.lineCount(list), 100000);
  EXPECT_LT(elapsed, 5000) << "a gross fault, not a speed goal";
  ws.setCurrentLine(list, 99999);
  EXPECT_EQ(ws.currentLine(list), 99999);
  ws.setLineSelected(list, -1, true);
  EXPECT_EQ(ws.selectedLines(list).size(), 100000u);
}

TEST_F(ListTest, StaleOrWrongHandlesAnswerNothing) {
  // The button is a live handle of the wrong kind; the loop adds a number that was not handed out
  // here and the null handle.
  const Handle button =
      ws.createControl(main, ControlClass::Button, "A", kControlNone, {400, 5, 50, 20});
  for (const Handle handle : {button, Handle{9999}, kNoHandle}) {
    // The fill must be ignored, or the count below would be 3.
    ws.setListLines(handle, Lines(3));
    EXPECT_EQ(ws.lineCount(handle), 0);
    EXPECT_FALSE(ws.isLineSelected(handle, 0));
    EXPECT_EQ(ws.currentLine(handle), -1);
    EXPECT_TRUE(ws.selectedLines(handle).empty());
  }
}

// A patch from the disk: the lines that stay keep their marks, the view keeps showing the
// line it showed at its top, the caret goes where the patch says, and nothing is reported.
TEST_F(ListTest, APatchKeepsMarksAndTheTopLineAndIsSilent) {
  ws.setListLines(list, Lines(200));
  ws.setLineSelected(list, 50, true);
  ws.setLineSelected(list, 120, true);
  view->scrollTo(view->model()->index(100, 0), QAbstractItemView::PositionAtTop);
  QCoreApplication::processEvents();
  ASSERT_EQ(view->indexAt(QPoint(0, 0)).row(), 100);
  LinePatch patch;
  patch.removed = {10, 120};                                     // above the top, and a mark
  patch.inserted = {{0, "NEU0", false}, {1, "NEU1", true}, {30, "NEU30", false}};
  patch.currentLine = 101;
  ws.patchListLines(list, patch);
  QCoreApplication::processEvents();
  EXPECT_EQ(ws.lineCount(list), 201);
  EXPECT_EQ(view->model()->index(1, 0).data().toString(), "NEU1");
  // DATEI50 moved down by the two new lines above it, less the one removed there, plus NEU30.
  EXPECT_EQ(view->model()->index(52, 0).data().toString(), "DATEI50.TXT");
  EXPECT_EQ(ws.selectedLines(list), (std::vector<int>{1, 52}));
  EXPECT_EQ(view->model()->index(view->indexAt(QPoint(0, 0)).row(), 0).data().toString(),
            "DATEI100.TXT");
  EXPECT_EQ(ws.currentLine(list), 101);
  EXPECT_TRUE(events.commands.empty()) << "a patch is silent";
  EXPECT_TRUE(ws.takeSelectionChanges(list).empty());
}

// A drop of another program's files: the bytes of its text/uri-list arrive exactly, with the
// Shift the drop carried, and only from the loop once the drop itself has ended.
TEST_F(ListTest, ADropIsToldWithItsBytesAfterTheDropHasEnded) {
  ws.setListLines(list, Lines(5));
  // Qt's own drop data keeps a list of URLs, so only a list as it should be (every byte beyond
  // ASCII escaped) passes unchanged; escapes of a byte that is no UTF-8 stay as they are.
  const QByteArray bytes("file:///tmp/a%20b\r\nfile:///tmp/%FF%0A%25\r\n");
  for (const bool shift : {false, true}) {
    SCOPED_TRACE(shift ? "Shift" : "plain");
    events.drops.clear();
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), bytes);
    const QPoint at = lineCentre(2);
    const Qt::KeyboardModifiers keys = shift ? Qt::ShiftModifier : Qt::NoModifier;
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(view->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(view->viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::CopyAction) << "the source must delete nothing";
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(view->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_TRUE(events.drops.empty()) << "not from within the drop";
    QCoreApplication::processEvents();
    ASSERT_EQ(events.drops.size(), 1u);
    EXPECT_EQ(events.drops[0].list, list);
    EXPECT_EQ(events.drops[0].uriList, bytes.toStdString());
    EXPECT_EQ(events.drops[0].source, kNoHandle);
    EXPECT_EQ(events.drops[0].input.shift, shift);
  }
  // While the program takes no drops (a walk runs), the list refuses them, so the other program
  // keeps its files and shows that nothing was taken.
  events.takes = false;
  QMimeData files;
  files.setData(QStringLiteral("text/uri-list"), bytes);
  QDragEnterEvent refused(lineCentre(2), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view->viewport(), &refused);
  EXPECT_FALSE(refused.isAccepted());
  events.takes = true;
  // Something that is no list of files is not taken.
  QMimeData text;
  text.setText(QStringLiteral("file:///tmp/a"));
  QDragEnterEvent enter(lineCentre(2), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view->viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  // A program that offers its files only to be moved deletes them once the drop has ended,
  // before the copy here could be made: refused, at every step. One that offers a link only
  // keeps them and is told of a link.
  events.drops.clear();
  for (const Qt::DropActions offered :
       {Qt::DropActions(Qt::MoveAction), Qt::DropActions(Qt::LinkAction)}) {
    const bool taken = offered == Qt::LinkAction;
    SCOPED_TRACE(taken ? "a link" : "only a move");
    QDragEnterEvent offer(lineCentre(2), offered, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &offer);
    EXPECT_EQ(offer.isAccepted(), taken);
    QDragMoveEvent over(lineCentre(2), offered, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &over);
    EXPECT_EQ(over.isAccepted(), taken);
    QDropEvent drop(QPointF(lineCentre(2)), offered, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &drop);
    EXPECT_EQ(drop.isAccepted(), taken);
    if (taken) {
      EXPECT_EQ(drop.dropAction(), Qt::LinkAction);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(events.drops.size(), taken ? 1u : 0u);
  }
}

// A plain press that moves by the drag distance asks what to drag from its line and leaves the
// marks alone; where nothing is offered it marks as the press always did. A press and release
// without a move is the click it was.
TEST_F(ListTest, APressThatMovesAsksForADragAndKeepsTheMarks) {
  ws.setListLines(list, Lines(10));
  ws.setLineSelected(list, 1, true);
  ws.setLineSelected(list, 2, true);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, lineCentre(6));
  EXPECT_EQ(ws.selectedLines(list), std::vector<int>{6}) << "a click marks its line alone";
  EXPECT_TRUE(events.dragsAsked.empty());
  ws.setLineSelected(list, 1, true);
  const QPoint from = lineCentre(3);
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
  EXPECT_EQ(ws.selectedLines(list), (std::vector<int>{1, 6})) << "a press alone waits";
  QTest::mouseMove(view->viewport(), from + QPoint(QApplication::startDragDistance() + 2, 0));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      from + QPoint(QApplication::startDragDistance() + 2, 0));
  ASSERT_EQ(events.dragsAsked.size(), 1u);
  EXPECT_EQ(events.dragsAsked[0], std::make_pair(list, 3));
  EXPECT_EQ(ws.selectedLines(list), std::vector<int>{3}) << "no offer: the press marked";
  // With Shift held a press and a move mark a range as they always did; nothing is dragged.
  events.offer = "file:///tmp/a\r\n";
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, lineCentre(5));
  QTest::mouseMove(view->viewport(), lineCentre(6));
  QTest::mouseMove(view->viewport(), lineCentre(7));
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, lineCentre(7));
  EXPECT_EQ(events.dragsAsked.size(), 1u);
  EXPECT_EQ(ws.selectedLines(list), (std::vector<int>{3, 4, 5, 6, 7})) << "from the anchor";
}

}  // namespace
}  // namespace fenrik

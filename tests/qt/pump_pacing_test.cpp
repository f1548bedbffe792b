// pump() at every entry of a walk: repaints are paced, but every change still reaches the
// screen soon, and the user's clicks are handled at once and in order. The wait for a started
// program (pumpExcludingInput) drops the input aimed at the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QEventLoop>
#include <functional>
#include <string>
#include <vector>

#include "templates/dialog_templates.h"
#include "panes/progress_window.h"
#include "platform/qt/qt_template_dialog.h"
#include "platform/qt/qt_window_system.h"
#include "qt/qt_test_support.h"

namespace fenrik {
namespace {

using testing_qt::PumpUntil;
using testing_qt::RecordingEvents;

constexpr int kPath = kProgressPath;
constexpr int kName = kProgressName;
constexpr int kPause = kProgressPause;
constexpr int kAbort = kProgressAbort;
constexpr int kFileBar = kProgressFileBar;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

class RecordingProcedure : public DialogProcedure {
 public:
  void onInit(DialogItems&) override {}
  void onCommand(DialogItems& items, int id) override {
    commands.push_back(id);
    if (id == kPause) items.setItemText(kPause, "Weiter");
  }
  std::vector<int> commands;
};

// A click as the window system queues it: press and release wait in the event queue.
void QueueClick(QWidget* button) {
  const QPointF inside(button->width() / 2.0, button->height() / 2.0);
  const QPointF global = button->mapToGlobal(inside);
  QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, inside, global,
                                                      Qt::LeftButton, Qt::LeftButton,
                                                      Qt::NoModifier));
  QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, inside, global,
                                                      Qt::LeftButton, Qt::NoButton,
                                                      Qt::NoModifier));
}

// Members are public: the table of cases below reaches them through the fixture.
class PumpPacingTest : public ::testing::Test {
 public:
  void SetUp() override {
    main = ws.createMainWindow("Fenrik", {10, 10, 700, 500}, events);
    QApplication::setActiveWindow(ws.widget(main));
    ASSERT_TRUE(QTest::qWaitForWindowActive(ws.widget(main)));
    list = ws.createControl(main, ControlClass::ListBox, "",
                            kControlVScroll | kControlExtendedSelection, {4, 4, 300, 300});
    status = ws.createControl(main, ControlClass::Static, "", kControlBorder, {4, 310, 300, 20});
    std::vector<std::string> lines;
    for (int i = 0; i < 2000; ++i) lines.push_back("F" + std::to_string(i) + ".DAT");
    ws.setListLines(list, std::move(lines));
    ws.setLineSelected(list, -1, true);
    dialog = ws.openModeless(FindDialogTemplate("BusyInfo"), main, procedure);
    ASSERT_NE(dialog, kNoHandle);
    items = ws.modelessItems(dialog);
    ASSERT_TRUE(PumpUntil([&] { return ws.widget(dialog)->isVisible(); }));
  }
  void TearDown() override {
    ws.closeModeless(dialog);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QWidget* item(int id) const {
    return static_cast<TemplateDialog*>(ws.widget(dialog))->itemWidget(id);
  }

  // What a walk does for entry k: texts, a bar, the list line unmarked, the status, a pump.
  void Entry(int k) {
    items->setItemText(kPath, "TEILE");
    items->setItemText(kName, "Datei: F" + std::to_string(k) + ".DAT");
    items->showItem(kFileBar, true);
    items->resizeItem(kFileBar, 1 + k % 200, 10);
    ws.setLineSelected(list, k, false);
    ws.setText(status, "Datei " + std::to_string(k));
    ws.pump();
  }

  RecordingEvents events;
  QtWindowSystem ws;
  Handle main = kNoHandle;
  Handle list = kNoHandle;
  Handle status = kNoHandle;
  Handle dialog = kNoHandle;
  RecordingProcedure procedure;
  DialogItems* items = nullptr;
};

TEST_F(PumpPacingTest, BurstOfPumpsPaintsEachWindowAtMostOncePerInterval) {
  PaintCounter name(item(kName));
  PaintCounter lines(static_cast<QListView*>(ws.widget(list))->viewport());
  PaintCounter field(ws.widget(status));
  QElapsedTimer clock;
  clock.start();
  constexpr int kEntries = 1500;
  for (int k = 0; k < kEntries; ++k) Entry(k);
  // A window paints at most once per 100 ms within pumps, plus one paint that was already due
  // and one released as the interval ends.
  const int bound = static_cast<int>(clock.elapsed() / 100) + 2;
  for (const PaintCounter* counter : {&name, &lines, &field}) {
    EXPECT_LE(counter->paints, bound) << "after " << clock.elapsed() << " ms of pumping";
  }
  EXPECT_GT(lines.paints + name.paints, 0) << "a burst long enough still shows progress";
}

TEST_F(PumpPacingTest, ChangesHeldByAPumpAreShownWithoutFurtherPumps) {
  struct Case {
    const char* what;
    std::function<void(PumpPacingTest&)> change;
    std::function<QWidget*(PumpPacingTest&)> painted;
  };
  const std::vector<Case> cases = {
      {"a dialog text", [](PumpPacingTest& t) { t.items->setItemText(kName, "Datei: LETZTE.DAT"); },
       [](PumpPacingTest& t) { return t.item(kName); }},
      {"a bar", [](PumpPacingTest& t) { t.items->resizeItem(kFileBar, 150, 10); },
       [](PumpPacingTest& t) { return t.item(kFileBar); }},
      {"a list mark", [](PumpPacingTest& t) { t.ws.setLineSelected(t.list, 0, false); },
       [](PumpPacingTest& t) { return static_cast<QListView*>(t.ws.widget(t.list))->viewport(); }},
      {"the status field", [](PumpPacingTest& t) { t.ws.setText(t.status, "Fertig"); },
       [](PumpPacingTest& t) { return t.ws.widget(t.status); }},
  };
  items->showItem(kFileBar, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k = 0; k < 50; ++k) Entry(k);  // a paint has just happened or is being held
    PaintCounter counter(c.painted(*this));
    c.change(*this);
    ws.pump();
    // Not pumping any more, as when the walk's next entry takes long: only the event loop runs.
    EXPECT_TRUE(PumpUntil([&] { return counter.paints > 0; }, 3000));
  }
}

TEST_F(PumpPacingTest, QueuedClicksAreHandledByTheNextPumpInOrder) {
  for (int k = 0; k < 20; ++k) Entry(k);
  PaintCounter pause(item(kPause));
  QueueClick(item(kPause));
  QueueClick(item(kAbort));
  ws.pump();
  EXPECT_EQ(procedure.commands, (std::vector<int>{kPause, kAbort}));
  EXPECT_EQ(items->itemText(kPause), "Weiter") << "the procedure's answer is there at once";
  EXPECT_TRUE(PumpUntil([&] { return pause.paints > 0; }, 3000)) << "and reaches the screen";
}

TEST_F(PumpPacingTest, ResizeOutsideABurstPaintsAtOnce) {
  // Long after the last paint, nothing holds the bar back.
  QTest::qWait(250);
  items->showItem(kFileBar, true);
  QTest::qWait(250);
  PaintCounter bar(item(kFileBar));
  items->resizeItem(kFileBar, 120, 10);
  EXPECT_GT(bar.paints, 0);
}

// Counts the passes of the event loop: one event of its own is always waiting, and each pass
// that handles it posts the next.
class PassCounter : public QObject {
 public:
  PassCounter() { post(); }
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    ++passes;
    post();
    return true;
  }
  int passes = 0;

 private:
  void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
};

// A walk calls pumpWhenDue at every entry: the events are handled at most once per interval,
// yet a click on "Abbruch" is still handled soon, by those calls alone.
TEST_F(PumpPacingTest, PumpsWhenDueHandleTheEventsOncePerIntervalAndAClickSoon) {
  ws.pump();
  PassCounter counter;
  QElapsedTimer clock;
  clock.start();
  // Entries for 200 ms, each with its texts, as a walk shows them.
  for (int k = 0; clock.elapsed() < 200; ++k) {
    items->setItemText(kName, "Datei: F" + std::to_string(k) + ".DAT");
    ws.pumpWhenDue();
  }
  EXPECT_LE(counter.passes, static_cast<int>(clock.elapsed() / kBusyPumpIntervalMs) + 1);
  EXPECT_GE(counter.passes, 2) << "the events are still handled while the walk runs";

  QueueClick(item(kAbort));
  clock.restart();
  while (procedure.commands.empty() && clock.elapsed() < 5000) ws.pumpWhenDue();
  EXPECT_EQ(procedure.commands, (std::vector<int>{kAbort}));
  EXPECT_LE(clock.elapsed(), 1000) << "the click waits about an interval, not for a plain pump";
}

// A walk hands its window what it kept back from the hook, so the hook runs before every
// pass of the events and pumpDue says whether pumpWhenDue would make one.
TEST_F(PumpPacingTest, TheHookRunsBeforeEachPassAndPumpDueFollowsTheInterval) {
  int calls = 0;
  ws.setBeforeEvents([&] { ++calls; });
  QElapsedTimer clock;
  ws.pump();
  clock.start();
  EXPECT_EQ(calls, 1);
  const bool dueAtOnce = ws.pumpDue();
  ws.pumpWhenDue();
  if (clock.elapsed() < kBusyPumpIntervalMs / 2) {  // a slow machine may take the interval
    EXPECT_FALSE(dueAtOnce);
    EXPECT_EQ(calls, 1) << "no pass, so no hook";
  }
  QTest::qWait(2 * kBusyPumpIntervalMs);
  EXPECT_TRUE(ws.pumpDue());
  const int before = calls;
  ws.pumpWhenDue();
  EXPECT_EQ(calls, before + 1);
  ws.pumpExcludingInput(0);
  EXPECT_EQ(calls, before + 2);
  ws.setBeforeEvents({});
  ws.pump();
  EXPECT_EQ(calls, before + 2) << "an empty hook is none";
}

// A text of the shown window is read back at once and reaches its label with the next pass
// of whichever event loop runs: a pump, a modal dialog's or box's loop, a wait.
TEST_F(PumpPacingTest, TextsReachTheirLabelsWithTheNextPassOfAnyLoop) {
  struct Case {
    const char* loop;
    std::function<void(PumpPacingTest&)> pass;
  };
  const std::vector<Case> cases = {
      {"a pump", [](PumpPacingTest& t) { t.ws.pump(); }},
      {"a pump when due", [](PumpPacingTest& t) {
         QTest::qWait(2 * kBusyPumpIntervalMs);
         t.ws.pumpWhenDue();
       }},
      {"a modal loop", [](PumpPacingTest&) {
         QEventLoop loop;
         QTimer::singleShot(0, &loop, &QEventLoop::quit);
         loop.exec();
       }},
      {"the wait for a program", [](PumpPacingTest& t) { t.ws.pumpExcludingInput(0); }},
  };
  auto* name = static_cast<QLabel*>(item(kName));
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    const std::string text = "Datei: F" + std::to_string(++k) + ".DAT";
    items->setItemText(kName, "Datei: ZWISCHEN.DAT");
    items->setItemText(kName, text);
    EXPECT_EQ(items->itemText(kName), text);
    c.pass(*this);
    EXPECT_EQ(name->text().toStdString(), text);
  }
}

// While a started program runs, a click on a command button, a key in a list and the release
// of a held function key reach nothing, neither then nor once the program has ended (a
// replayed "Lösche" would delete long after the user gave up on it). The progress window of a
// walk takes note of "Abbruch" at once; a close request ends the program after the wait.
TEST_F(PumpPacingTest, TheWaitForAProgramDropsTheMainWindowsInputAndKeepsItsClose) {
  const Handle button =
      ws.createControl(main, ControlClass::Button, "Lösche", kControlNone, {320, 4, 80, 24});
  QWidget* remove = ws.widget(button);
  auto* view = static_cast<QListView*>(ws.widget(list));
  ws.setCurrentLine(list, 5);
  QTest::keyPress(remove, Qt::Key_F3);  // held as the wait begins
  QueueClick(remove);
  QCoreApplication::postEvent(remove,
                              new QKeyEvent(QEvent::KeyRelease, Qt::Key_F3, Qt::NoModifier));
  QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
  QueueClick(item(kAbort));
  QCoreApplication::postEvent(ws.widget(main)->windowHandle(), new QCloseEvent);
  for (int slice = 0; slice < 3; ++slice) ws.pumpExcludingInput(20);
  EXPECT_TRUE(events.from(button, Notification::BnClicked).empty());
  EXPECT_EQ(events.closes, 0) << "the close waits for the loop after the wait";
  EXPECT_EQ(procedure.commands, (std::vector<int>{kAbort}));

  EXPECT_TRUE(PumpUntil([&] { return events.closes == 1; }));
  EXPECT_TRUE(events.from(button, Notification::BnClicked).empty()) << "nor afterwards";
  EXPECT_EQ(ws.currentLine(list), 5);
  QTest::mouseClick(remove, Qt::LeftButton);
  const auto clicks = events.from(button, Notification::BnClicked);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].input.functionKeys, 0) << "the release of F3 was seen";
}

}  // namespace
}  // namespace fenrik

// An idle program sleeps: started on the real widgets over a small drive and left alone for
// five seconds, its user-interface thread is woken by nothing but the timer that ends the wait.
// A timer of the program's own that fires while nothing happens (a poll for a close request, a
// paint interval) costs a laptop its deep sleep states.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <memory>
#include <string>

#include "app/program.h"
#include "config/config_codec.h"
#include "platform/host/host_file_system.h"
#include "platform/qt/qt_window_system.h"
#include "qt/qt_program.h"
#include "support/common_temp_dir.h"
#include "support/fixed_system_info.h"

namespace fenrik {
namespace {

// How often the calling thread has gone to sleep of its own accord so far (each wait for an
// event that ended with a wake-up counts once), or -1 where the system does not say.
long SleepsOfThisThread() {
  std::ifstream status("/proc/thread-self/status");
  const std::string key = "voluntary_ctxt_switches:";
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  }
  return -1;
}

// Counts the timer events delivered on the user-interface thread, except those of one timer.
class TimerEvents : public QObject {
 public:
  explicit TimerEvents(const QObject* except) : except_(except) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~TimerEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Timer && watched != except_) ++count;
    return false;
  }
  int count = 0;

 private:
  const QObject* except_;
};

TEST(IdleTest, AnIdleProgramIsNeverWoken) {
  TempDir temp;
  temp.MakeDirectory("archiv");
  temp.WriteFile("bericht.txt", "abc");
  ConfigFile record;
  record.banks.slots[0].bank.emplace();
  record.banks.slots[0].name = "Bank";
  record.panes[0].path = "C:\\";
  record.panes[1].path = "C:\\archiv";
  temp.WriteFile("Fenrik.CFG", EncodeConfigFile(record));
  HostFileSystem files(temp.AsDrive('C'), "", temp.path());
  FixedSystemInfo system;
  QtWindowSystem windows;
  const std::unique_ptr<Program> program = testing_qt::StartedProgram(windows, files, system);
  ASSERT_NE(program->shell.mainWindow, kNoHandle);
  QTest::qWait(500);  // the start's own repaints and deferred work are over

  QTimer end;
  end.setSingleShot(true);
  QObject::connect(&end, &QTimer::timeout, [&windows] { windows.postQuit(0); });
  const TimerEvents timers(&end);
  const long sleepsBefore = SleepsOfThisThread();
  end.start(5000);
  windows.runMessageLoop();
  const long sleeps = SleepsOfThisThread() - sleepsBefore;

  EXPECT_EQ(timers.count, 0) << "timer events of the program's own in five idle seconds";
  if (sleepsBefore >= 0) {
    // The wait itself and its end: the thread went to sleep once and was woken by the timer.
    EXPECT_LE(sleeps, 2) << "the user-interface thread woke " << sleeps << " times";
  }
}

}  // namespace
}  // namespace fenrik

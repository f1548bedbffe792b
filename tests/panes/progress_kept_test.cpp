// Between two passes of the event loop nobody sees the progress window, so a walk only keeps
// where it is; the window shows the last entry whenever events are handled again: a pump, a
// question, the next look within a large file.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "panes/pane_fixture.h"
#include "panes/progress_window.h"

namespace fenrik {
namespace {

class ProgressKeptTest : public PaneFixture {
 protected:
  void SetUp() override {
    context_->monotonicMilliseconds = [this] { return clock_; };
    OpenProgress(*context_, "Kopieren");
  }
  void TearDown() override {
    CloseProgress(*context_);
    context_->monotonicMilliseconds = nullptr;
  }
  std::string Text(int id) const { return windows_.openDialogView("BusyInfo")->text(id); }
  std::vector<std::string> Shown() const {
    return {Text(kProgressPath), Text(kProgressDirCount), Text(kProgressName),
            Text(kProgressFileCount)};
  }
  std::int64_t clock_ = 1'000'000;
};

TEST_F(ProgressKeptTest, TheLastEntryIsShownWheneverEventsAreHandled) {
  const std::vector<std::string> first = {"", "Verzeichnis 0 von 2", "Datei: ERSTE.TXT",
                                          "Datei 1 von 9"};
  const std::vector<std::string> last = {"TEILE", "Verzeichnis 1 von 2", "Datei: LETZTE.TXT",
                                         "Datei 3 von 9"};
  struct Case {
    const char* occasion;
    std::function<void()> handleEvents;
  };
  const std::vector<Case> cases = {
      {"a pump", [&] { windows_.pump(); }},
      {"the wait for work of the copy threads", [&] {
         windows_.setPumpDue(true);
         EXPECT_TRUE(PumpProgress(*context_));
       }},
      {"a question", [&] {
         std::vector<std::string> behindTheBox;
         windows_.setMessageBoxHook([&](std::string_view) { behindTheBox = Shown(); });
         windows_.messageBox(context_->mainWindow, "Fehler", "Kopieren", MessageButtons::Ok,
                             MessageIcon::Stop);
         windows_.setMessageBoxHook(nullptr);
         EXPECT_EQ(behindTheBox, last) << "the window behind the box";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.occasion);
    windows_.setPumpDue(true);
    ASSERT_TRUE(ShowProgress(*context_, "", "ERSTE.TXT", 0, 2, 1, 9));
    EXPECT_EQ(Shown(), first) << "a due pass shows the entry at once";

    windows_.setPumpDue(false);
    const int pumps = windows_.pumps();
    EXPECT_TRUE(ShowProgress(*context_, "TEILE", "ZWEITE.TXT", 1, 2, 2, 9));
    EXPECT_TRUE(ShowProgress(*context_, "TEILE", "LETZTE.TXT", 1, 2, 3, 9));
    EXPECT_EQ(windows_.pumps(), pumps) << "nothing is handled between two passes";
    EXPECT_EQ(Shown(), first) << "nor formatted: nobody sees it";

    c.handleEvents();
    EXPECT_EQ(Shown(), last);
  }
}

// An entry the walk has gone on from is shown while its failure is told, with the walk's
// counts; afterwards the walk's own entry again, also when nothing was handled in between.
TEST_F(ProgressKeptTest, AnEntryToldAboutLaterIsShownOnlyWhileItIsTold) {
  windows_.setPumpDue(true);
  ASSERT_TRUE(ShowProgress(*context_, "TEILE", "JETZT.TXT", 1, 2, 5, 9));
  const std::vector<std::string> walk = {"TEILE", "Verzeichnis 1 von 2", "Datei: JETZT.TXT",
                                         "Datei 5 von 9"};
  EXPECT_EQ(Shown(), walk);
  for (const bool handled : {true, false}) {
    SCOPED_TRACE(handled ? "shown in between" : "nothing handled in between");
    {
      const ShownEntry told(*context_, "ALT", "FRUEHER.TXT");
      if (handled) {
        windows_.pump();
        EXPECT_EQ(Shown(), (std::vector<std::string>{"ALT", "Verzeichnis 1 von 2",
                                                     "Datei: FRUEHER.TXT", "Datei 5 von 9"}));
      }
    }
    windows_.pump();
    EXPECT_EQ(Shown(), walk);
  }
}

// The bytes of a large file replace the count of the entry kept just before it, not the
// other way round; "Abbruch" clicked at a pass stops the walk at every entry after it.
TEST_F(ProgressKeptTest, BytesFollowTheKeptEntryAndAbbruchHoldsBetweenPasses) {
  windows_.setPumpDue(false);
  ASSERT_TRUE(ShowProgress(*context_, "", "GROSS.BIN", 0, 0, 1, 1));
  clock_ += kFileBytesIntervalMs;
  EXPECT_TRUE(ShowFileBytes(*context_, 1 << 20, 4 << 20));
  EXPECT_EQ(Text(kProgressName), "Datei: GROSS.BIN");
  EXPECT_EQ(Text(kProgressFileCount), "1,0 MB von 4,0 MB");

  windows_.clickModelessAtPump("BusyInfo", windows_.pumps() + 1, kProgressAbort);
  windows_.pump();
  EXPECT_FALSE(ShowProgress(*context_, "", "WEITER.TXT", 0, 0, 2, 2));
  EXPECT_FALSE(ShowProgress(*context_, "", "NOCH.TXT", 0, 0, 3, 3));
}

}  // namespace
}  // namespace fenrik

// Panes following the disk through the host's watcher on a real temporary drive: changes made
// by "another program" (the test, through the host) reach the list as a patch, with marks,
// caret and counters kept.
#include "panes/pane_follow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>

#include "panes/pane_fixture.h"
#include "platform/host/inotify_watcher.h"
#include "support/faulty_file_system.h"

namespace fenrik {
namespace {

using Texts = std::vector<std::string>;

// A watcher of a directory whose changes are never reported (a network file system).
class DeafWatcher final : public DirectoryWatcher {
 public:
  int Watch(std::string_view) override { return 0; }
  void Unwatch(int) override {}
  int ReadyDescriptor() const override { return -1; }
  void TakeChanges(DirectoryChanges&) override {}
};

class FollowTest : public PaneFixture {
 protected:
  FollowTest() {
    context_->follow.watcher = &inotify_;
    StartFollowing(*context_);
  }
  void Write(const std::string& relative, const std::string& content) {
    std::ofstream(root_ / relative, std::ios::binary) << content;
  }
  void Remove(const std::string& relative) { std::filesystem::remove_all(root_ / relative); }
  // What the message loop does when the watcher's descriptor is readable, and its timer.
  void Deliver() { windows_.deliverOutsideEvents(); }
  int Caret(int pane) const { return windows_.currentLine(context_->panes[pane].list); }
  std::vector<std::string> MarkedNames(int pane) const {
    std::vector<std::string> names;
    for (const int line : Marked(pane)) names.push_back(context_->panes[pane].entries[line].name);
    return names;
  }

  InotifyWatcher inotify_{*files_};
};

TEST_F(FollowTest, CreatedDeletedAndChangedEntriesArePatchedInKeepingMarksCaretAndCounts) {
  MakeDir("W/sub");
  MakeFile("W/a.txt", 1);
  MakeFile("W/c.txt", 1);
  MakeFile("W/d.txt", 1);
  MakeFile("W/e.txt", 1);
  Load(0, "C:\\W");
  ASSERT_EQ(Names(0), (Texts{"sub", "a.txt", "c.txt", "d.txt", "e.txt"}));
  Mark(0, {2, 3});  // c.txt and d.txt
  windows_.setCurrentLine(context_->panes[0].list, 3);
  const int fills = windows_.listFills();
  ASSERT_TRUE(windows_.watches(inotify_.ReadyDescriptor()));

  Write("W/b.txt", "new");         // comes in before c.txt
  Remove("W/c.txt");               // marked, gone
  Write("W/d.txt", "longer now");  // marked, changed: stays marked, keeps the caret
  Deliver();

  EXPECT_EQ(Names(0), (Texts{"sub", "a.txt", "b.txt", "d.txt", "e.txt"}));
  EXPECT_EQ(MarkedNames(0), (Texts{"d.txt"}));
  EXPECT_EQ(Caret(0), 3);
  EXPECT_EQ(context_->panes[0].entries[3].size, 10);
  EXPECT_EQ(Lines(0).size(), 5u);
  EXPECT_NE(Lines(0)[3].find("10"), std::string::npos) << Lines(0)[3];
  EXPECT_EQ(Status(0).substr(0, 22), "000/001 Dirs 001/004 F");
  EXPECT_EQ(windows_.listFills(), fills) << "patched, not filled anew";
  EXPECT_EQ(windows_.listPatches(), 1);
}

// A path typed into the field and not yet taken names another directory: what changes in the
// one the list shows is still looked up there, by a patch and by a whole re-read alike.
TEST_F(FollowTest, ChangesAreTakenFromTheListedDirectoryNotFromAPathTypedButNotTaken) {
  struct Case {
    const char* what;
    const char* directory;
    int created;  // 1 is patched in, 5 of 2 listed entries is most of them and re-read
  };
  MakeFile("X/fremd.txt", 1);
  for (const Case c : {Case{"patch", "W1", 1}, Case{"re-read", "W2", 5}}) {
    SCOPED_TRACE(c.what);
    const std::string directory = c.directory;
    MakeFile(directory + "/a.txt", 1);
    MakeFile(directory + "/b.txt", 1);
    Load(0, "C:\\" + directory);
    SetPathText(*context_, 0, "C:\\X");  // typed, Enter not pressed
    for (int i = 0; i < c.created; ++i) {
      Write(directory + "/n" + std::to_string(i) + ".txt", "neu");
    }
    Deliver();
    Texts expected = {"a.txt", "b.txt"};
    for (int i = 0; i < c.created; ++i) expected.push_back("n" + std::to_string(i) + ".txt");
    EXPECT_EQ(Names(0), expected);
  }
}

TEST_F(FollowTest, BothPanesOnOneDirectoryShareItsWatchAndEachFollowsIt) {
  MakeFile("W/a.txt");
  MakeDir("V");
  Load(0, "C:\\W");
  Load(1, "C:\\W");
  EXPECT_EQ(context_->follow.watch[0], context_->follow.watch[1]);
  Write("W/b.txt", "");
  Deliver();
  EXPECT_EQ(Names(0), (Texts{"a.txt", "b.txt"}));
  EXPECT_EQ(Names(1), (Texts{"a.txt", "b.txt"}));
  // One pane leaves: the other still follows the directory.
  Load(1, "C:\\V");
  Remove("W/a.txt");
  Deliver();
  EXPECT_EQ(Names(0), (Texts{"b.txt"}));
  EXPECT_TRUE(Names(1).empty());
  // Both read at once onto one directory (read once for both): the right one follows it, not
  // the one it showed before.
  SetPathText(*context_, 1, "C:\\W");
  ReloadBothPanes(*context_);
  Write("W/c.txt", "");
  Deliver();
  EXPECT_EQ(Names(1), (Texts{"b.txt", "c.txt"}));
}

// The shown directory replaced by a new one of the same name (a build directory made anew, a
// directory moved aside): the panes show and follow the new one, not the one that went.
TEST_F(FollowTest, ADirectoryReplacedUnderThePanesIsFollowedInItsNewForm) {
  struct Case {
    const char* what;
    bool moved;  // moved aside (its old watch would go on reporting) or deleted
  };
  for (const Case& c : {Case{"moved aside", true}, Case{"deleted and made again", false}}) {
    SCOPED_TRACE(c.what);
    MakeFile("W/a.txt");
    Load(0, "C:\\W");
    Load(1, "C:\\W");
    if (c.moved) {
      std::filesystem::rename(root_ / "W", root_ / "W.alt");
    } else {
      Remove("W");
    }
    std::filesystem::create_directory(root_ / "W");
    for (const char* name : {"b.txt", "c.txt", "d.txt"}) Write("W/" + std::string(name), "");
    Deliver();
    EXPECT_EQ(Names(0), (Texts{"b.txt", "c.txt", "d.txt"}));
    // One new name among several entries is patched in, not read with the whole directory.
    Write("W/neu.txt", "");
    if (c.moved) Write("W.alt/alt.txt", "");
    Deliver();
    EXPECT_EQ(Names(0), (Texts{"b.txt", "c.txt", "d.txt", "neu.txt"}));
    EXPECT_EQ(Names(1), (Texts{"b.txt", "c.txt", "d.txt", "neu.txt"}));
    Remove("W");
    Remove("W.alt");
    Load(0, "C:\\");
    Load(1, "C:\\");
  }
}

// Panes following the disk over a file system a test can step into: fail a search, change
// the directory while it is read.
class FaultyFollowTest : public FollowTest {
 protected:
  FaultyFollowTest() {
    std::unique_ptr<PanesContext> old = std::move(context_);
    context_ = std::make_unique<PanesContext>(windows_, faulty_);
    context_->mainWindow = old->mainWindow;
    context_->panes = old->panes;
    context_->follow.watcher = &inotify_;
    StartFollowing(*context_);
  }

  FaultyFileSystem faulty_{*files_};
};

// Another program changes the directory while a pane reads it, after the reading has passed
// the places of what it changes: a file made, one removed and one grown are not in what was
// read, and are in the list once the changes are handled, with no key pressed. They are put in
// as any later change is, with the mark and the caret on their entries. A command's reading
// shows them after the command.
TEST_F(FaultyFollowTest, WhatChangesWhileThePaneReadsItsDirectoryIsShownAfterTheReading) {
  enum class Reading { kUser, kCommand, kBothPanes };
  struct Case {
    const char* what;
    Reading reading;
  };
  const Case cases[] = {
      {"read by the user", Reading::kUser},
      {"read by a command", Reading::kCommand},
      {"both panes read at once onto it", Reading::kBothPanes},
  };
  const Texts asRead = {"a.txt", "c.txt", "d.txt", "e.txt", "f.txt", "g.txt"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Remove("W");
    for (const std::string& name : asRead) MakeFile("W/" + name, 1);
    MakeFile("V/v.txt");
    Load(0, "C:\\V");
    Load(1, "C:\\V");
    bool changed = false;
    faulty_.SetSearchEndHook([&](std::string_view pattern) {
      if (changed || pattern != "C:\\W\\*.*") return;
      changed = true;
      Write("W/b.txt", "neu");
      Remove("W/c.txt");
      Write("W/d.txt", "viel mehr");
    });
    SetPathText(*context_, 0, "C:\\W");
    if (c.reading == Reading::kBothPanes) {
      SetPathText(*context_, 1, "C:\\W");
      ReloadBothPanes(*context_);
    } else {
      if (c.reading == Reading::kCommand) BeginCommand(*context_);
      ReloadPane(*context_, 0);
    }
    faulty_.SetSearchEndHook(nullptr);
    ASSERT_TRUE(changed);
    ASSERT_EQ(Names(0), asRead);
    Mark(0, {3});                                         // e.txt
    windows_.setCurrentLine(context_->panes[0].list, 2);  // d.txt
    Deliver();
    if (c.reading == Reading::kCommand) {
      EXPECT_EQ(Names(0), asRead) << "not while the command runs";
      EndCommand(*context_);
      Deliver();
    }
    const Texts now = {"a.txt", "b.txt", "d.txt", "e.txt", "f.txt", "g.txt"};
    EXPECT_EQ(Names(0), now);
    EXPECT_EQ(context_->panes[0].entries[2].size, 9);
    EXPECT_EQ(MarkedNames(0), (Texts{"e.txt"}));
    EXPECT_EQ(Caret(0), 2);
    if (c.reading == Reading::kBothPanes) {
      EXPECT_EQ(Names(1), now);
    }
  }
}

// What changed in a directory before a pane reads it is in what the reading found: handling
// the changes afterwards looks none of them up again.
TEST_F(FaultyFollowTest, WhatChangedBeforeTheReadingIsNotLookedUpAfterIt) {
  MakeFile("W/a.txt");
  Load(0, "C:\\W");
  Write("W/b.txt", "");
  Remove("W/a.txt");
  ReloadPane(*context_, 0);
  EXPECT_EQ(Names(0), (Texts{"b.txt"}));
  const int searches = faulty_.Calls(FsOperation::kFindFirst);
  Deliver();
  EXPECT_EQ(faulty_.Calls(FsOperation::kFindFirst), searches);
  EXPECT_EQ(Names(0), (Texts{"b.txt"}));
}

// Panes over a file system that can refuse to read chosen directories, as an unreadable
// drive does.
class LostDirectoryTest : public FaultyFollowTest {
 protected:
  LostDirectoryTest() {
    faulty_.SetFindFirstHook([this](std::string_view pattern) {
      if (unreadable_ && pattern == "C:\\*.*") {
        faulty_.FailCall(FsOperation::kFindFirst, 1, dos::kAccessDenied);
      }
    });
  }
  // Removes everything on the drive and makes its root again.
  void ClearDrive() {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directory(root_);
  }

  bool unreadable_ = false;  // the drive's root cannot be listed
};

// The directory both panes show goes for good: each pane goes to the nearest directory above
// it that can be read and follows that; one that is made again within the panes' second of
// looking is followed in its new form. With nothing left to read on the drive a pane keeps
// its path and an empty list, and goes up once the window is active and the drive is back.
TEST_F(LostDirectoryTest, APaneWhoseDirectoryWentGoesToTheNearestDirectoryAboveIt) {
  enum class Back { kNever, kAtOnce, kWhileLooking };
  struct Case {
    const char* what;
    std::function<void()> change;
    Back back;             // when the test makes P/W again, with neu.txt in it
    const char* path;      // where both panes stand in the end
    Texts names;           // what they show there
    bool driveLost;        // the drive offered nothing: up only when the window is active
  };
  const auto removed = [this](const char* what) { return [this, what] { Remove(what); }; };
  const auto moved = [this](const char* to) {
    return [this, to] { std::filesystem::rename(root_ / "P/W", root_ / to); };
  };
  const Case cases[] = {
      {"deleted", removed("P/W"), Back::kNever, "C:\\P", {"b.txt"}, false},
      {"moved away", moved("W.alt"), Back::kNever, "C:\\P", {"b.txt"}, false},
      {"deleted and made again at once", removed("P/W"), Back::kAtOnce, "C:\\P\\W", {"neu.txt"},
       false},
      {"moved aside and another made while the pane looks", moved("P/W.alt"),
       Back::kWhileLooking, "C:\\P\\W", {"neu.txt"}, false},
      {"its parent deleted too", removed("P"), Back::kNever, "C:\\", {"x.txt"}, false},
      {"the drive's root gone", [this] { std::filesystem::remove_all(root_); }, Back::kNever,
       "C:\\", {"x.txt"}, true},
      {"the drive's root unreadable",
       [this] {
         Remove("P");
         unreadable_ = true;
       },
       Back::kNever, "C:\\", {"x.txt"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearDrive();
    MakeFile("x.txt");
    MakeFile("P/b.txt");
    MakeFile("P/W/a.txt");
    Load(1, "C:\\P\\W");
    Load(0, "C:\\P\\W");
    c.change();
    const auto makeAgain = [this] {
      MakeDir("P/W");
      Write("P/W/neu.txt", "");
    };
    if (c.back == Back::kAtOnce) makeAgain();
    if (c.back == Back::kWhileLooking) {
      windows_.deliverOutsideEvents(3);  // the changes and two looks
      for (int pane = 0; pane < 2; ++pane) {
        EXPECT_EQ(PathText(pane), "C:\\P\\W") << "still looking";
        EXPECT_TRUE(Names(pane).empty());
      }
      makeAgain();
    }
    Deliver();
    if (c.driveLost) {
      for (int pane = 0; pane < 2; ++pane) {
        EXPECT_EQ(PathText(pane), "C:\\P\\W") << "nothing on the drive to go to";
        EXPECT_TRUE(Names(pane).empty());
      }
      unreadable_ = false;
      std::filesystem::create_directory(root_);
      MakeFile("x.txt");
      RereadUnfollowedPanes(*context_);  // the window became active
    }
    for (int pane = 0; pane < 2; ++pane) {
      EXPECT_EQ(PathText(pane), c.path);
      EXPECT_EQ(Names(pane), c.names);
    }
    // And follows it from there.
    std::string shown = std::string(c.path).substr(3);
    std::replace(shown.begin(), shown.end(), '\\', '/');
    Write((shown.empty() ? "" : shown + "/") + "z.txt", "");
    Deliver();
    Texts names = c.names;
    names.push_back("z.txt");
    for (int pane = 0; pane < 2; ++pane) EXPECT_EQ(Names(pane), names);
  }
}

// A walk holds on to the panes' entries: a pane whose directory went stays as it is until the
// walk has ended, also when the directory went while the pane was looking for it.
TEST_F(LostDirectoryTest, APaneGoesUpOnlyAfterTheWalkThatRuns) {
  for (const bool whileLooking : {false, true}) {
    SCOPED_TRACE(whileLooking ? "gone before the walk" : "gone during the walk");
    ClearDrive();
    MakeFile("P/W/a.txt");
    Load(0, "C:\\P\\W");
    Load(1, "C:\\P\\W");
    if (whileLooking) {
      Remove("P/W");
      windows_.deliverOutsideEvents(2);  // the changes and one look
    }
    BeginCommand(*context_);
    context_->walkRunning = true;
    Remove("P/W");
    Deliver();
    for (int pane = 0; pane < 2; ++pane) EXPECT_EQ(PathText(pane), "C:\\P\\W");
    if (!whileLooking) {
      EXPECT_EQ(Names(1), (Texts{"a.txt"})) << "not read under the walk";
    }
    context_->walkRunning = false;
    EndCommand(*context_);
    Deliver();
    for (int pane = 0; pane < 2; ++pane) EXPECT_EQ(PathText(pane), "C:\\P");
  }
}

// A path the user reads that is not there leaves the list empty and the path as typed, also
// later: only a directory that was there and went is left for the one above it.
TEST_F(LostDirectoryTest, APathNotFoundWhenTheUserReadsItStaysAsTyped) {
  MakeFile("P/b.txt");
  MakeFile("P/W/a.txt");
  Load(0, "C:\\P\\nichts");
  Load(1, "C:\\P\\W");
  Remove("P/W");
  Load(1, "C:\\P\\W");  // read by the user before the pane took the notice
  Deliver();
  RereadUnfollowedPanes(*context_);
  Deliver();
  EXPECT_EQ(PathText(0), "C:\\P\\nichts");
  EXPECT_EQ(PathText(1), "C:\\P\\W");
  EXPECT_TRUE(Names(0).empty());
  EXPECT_TRUE(Names(1).empty());
  // And still follows the path it shows: the directory made there is shown.
  MakeFile("P/W/neu.txt");
  RereadUnfollowedPanes(*context_);
  EXPECT_EQ(Names(1), (Texts{"neu.txt"}));
}

// A watcher that counts its watches and where they were made, over the host's.
class CountingWatcher final : public DirectoryWatcher {
 public:
  explicit CountingWatcher(DirectoryWatcher& inner) : inner_(inner) {}
  int Watch(std::string_view directory) override {
    ++watches;
    if (std::this_thread::get_id() != made_) ++elsewhere;
    return inner_.Watch(directory);
  }
  void Unwatch(int watch) override {
    if (watch != 0) ++unwatches;
    inner_.Unwatch(watch);
  }
  int ReadyDescriptor() const override { return inner_.ReadyDescriptor(); }
  void TakeChanges(DirectoryChanges& changes) override { inner_.TakeChanges(changes); }
  int watches = 0, unwatches = 0, elsewhere = 0;

 private:
  DirectoryWatcher& inner_;
  std::thread::id made_ = std::this_thread::get_id();
};

// The start sets the panes' watches up on a thread of its own while it shows the window: the
// reading that follows finds both panes watched as it would have watched them (no watch made
// twice or left over), a change made between the watch and the reading is in the list, and
// the panes follow their directories from then on. A host path in a path field is watched in
// its DOS form, as it is read.
TEST_F(FollowTest, WatchesBegunAheadAreTheOnesThePanesFollowWith) {
  CountingWatcher counting(inotify_);
  context_->follow.watcher = &counting;
  MakeFile("W/a.txt");
  MakeFile("V/v.txt");
  struct Case {
    const char* what;
    std::string left, right;
    int watches;  // Watch calls: one per pane, none for a pane already watched
  };
  const Case cases[] = {
      {"both panes on one directory", "C:\\W", "C:\\W", 2},
      {"the left one by its host path, the right one on it already", (root_ / "V").string(),
       "C:\\W", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    counting.watches = counting.unwatches = counting.elsewhere = 0;
    SetPathText(*context_, 0, c.left);
    SetPathText(*context_, 1, c.right);
    {
      WatchesAhead ahead(*context_);
      ahead.Finish();
    }
    EXPECT_EQ(counting.watches, c.watches);
    EXPECT_EQ(counting.elsewhere, c.watches) << "made on the main thread";
    Write("W/between.txt", "");
    ReloadBothPanes(*context_);
    EXPECT_EQ(counting.watches, c.watches) << "the reading watched again";
    EXPECT_NE(context_->follow.watch[1], 0);
    EXPECT_EQ(Names(1), (Texts{"a.txt", "between.txt"}));
    Write("W/later.txt", "");
    Deliver();
    EXPECT_EQ(Names(1), (Texts{"a.txt", "between.txt", "later.txt"}));
    Remove("W/between.txt");
    Remove("W/later.txt");
    Deliver();
  }
  EXPECT_EQ(PathText(0), "C:\\V");
  EXPECT_EQ(Names(0), (Texts{"v.txt"}));
  EXPECT_EQ(counting.unwatches, 1) << "the left pane's watch of W, when it went to V";
}

TEST_F(FollowTest, AChangeOfMostEntriesReadsTheDirectoryAndStillKeepsTheMarks) {
  MakeFile("W/keep.txt");
  MakeFile("W/old.txt");
  Load(0, "C:\\W");
  Mark(0, {0});  // keep.txt
  for (int i = 0; i < 6; ++i) Write("W/n" + std::to_string(i), "");
  Remove("W/old.txt");
  Deliver();
  EXPECT_EQ(Names(0), (Texts{"keep.txt", "n0", "n1", "n2", "n3", "n4", "n5"}));
  EXPECT_EQ(MarkedNames(0), (Texts{"keep.txt"}));
}

TEST_F(FollowTest, ANameWiderThanTheColumnFillsTheListAnewWithTheMarksOnTheirEntries) {
  MakeFile("W/a.txt");
  MakeFile("W/b.txt");
  Load(0, "C:\\W");
  Mark(0, {1});
  windows_.setCurrentLine(context_->panes[0].list, 1);
  Write("W/a_rather_long_base_name.txt", "");
  Deliver();
  EXPECT_EQ(Names(0), (Texts{"a.txt", "a_rather_long_base_name.txt", "b.txt"}));
  EXPECT_EQ(MarkedNames(0), (Texts{"b.txt"}));
  EXPECT_EQ(Caret(0), 2);
  EXPECT_EQ(Lines(0)[0].size(), Lines(0)[1].size()) << "every line in the wider columns";
}

// The program's own command reloads the pane after what it did: the changes it caused are
// not read a second time.
TEST_F(FollowTest, AReloadOfTheProgramsOwnCommandIsNotFollowedByASecondOne) {
  MakeFile("W/a.txt");
  for (int i = 0; i < 30; ++i) MakeFile("W/f" + std::to_string(i));
  Load(0, "C:\\W");
  const int fills = windows_.listFills();
  BeginCommand(*context_);
  for (int i = 0; i < 30; ++i) Remove("W/f" + std::to_string(i));
  ReloadPane(*context_, 0);
  EndCommand(*context_);
  Deliver();
  EXPECT_EQ(Names(0), (Texts{"a.txt"}));
  EXPECT_EQ(windows_.listFills(), fills + 1);
  EXPECT_EQ(windows_.listPatches(), 0);
}

// While a command runs its changes wait: its end brings the pane up to date.
TEST_F(FollowTest, ChangesDuringACommandWaitForItsEnd) {
  MakeFile("W/a.txt");
  Load(0, "C:\\W");
  BeginCommand(*context_);
  Write("W/b.txt", "");
  Deliver();
  EXPECT_EQ(Names(0), (Texts{"a.txt"}));
  EndCommand(*context_);
  Deliver();
  EXPECT_EQ(Names(0), (Texts{"a.txt", "b.txt"}));
}

class DeafFollowTest : public FollowTest {
 protected:
  DeafFollowTest() { context_->follow.watcher = &deaf_; }
  DeafWatcher deaf_;
};

TEST_F(DeafFollowTest, WithoutNoticesThePaneReadsAgainWhenTheWindowIsActive) {
  MakeFile("W/a.txt");
  MakeFile("W/b.txt");
  Load(0, "C:\\W");
  Mark(0, {1});
  Write("W/c.txt", "");
  Remove("W/a.txt");
  Deliver();
  EXPECT_EQ(Names(0), (Texts{"a.txt", "b.txt"}));
  RereadUnfollowedPanes(*context_);
  EXPECT_EQ(Names(0), (Texts{"b.txt", "c.txt"}));
  EXPECT_EQ(MarkedNames(0), (Texts{"b.txt"}));
}

// On a disk that does not tell, a directory found gone when the window becomes active is left
// for the one above it, as if the disk had told.
TEST_F(DeafFollowTest, ADirectoryFoundGoneWhenTheWindowIsActiveIsLeftForItsParent) {
  MakeFile("P/b.txt");
  MakeFile("P/W/a.txt");
  Load(0, "C:\\P\\W");
  Remove("P/W");
  RereadUnfollowedPanes(*context_);
  Deliver();
  EXPECT_EQ(PathText(0), "C:\\P");
  EXPECT_EQ(Names(0), (Texts{"b.txt"}));
}

}  // namespace
}  // namespace fenrik

// What the walks through marked trees do when the tree changes under them or cannot be read:
// a directory swapped for a link between its listing and its reading leads no walk out of
// the tree, a directory that cannot be read is reported and keeps its marked entry marked,
// and a link at a copy's target is never entered as a directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <functional>
#include <condition_variable>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "commands/copy_move.h"
#include "commands/copy_test_support.h"
#include "host/child_process.h"
#include "panes/progress_window.h"

namespace fenrik {
namespace {

constexpr std::uint8_t kSetAttributesAction = 6, kTouchAction = 8, kDeleteAction = 14,
                       kCountBytesAction = 36;
constexpr int kSetReadOnly = 109;  // "Schreibschutz" set, in the attribute masks dialog

enum class Walk { kDelete, kMoveOneFileSystem, kMoveAcross, kSetAttributes, kTouch, kCopy, kCount };

struct WalkCase {
  Walk walk;
  const char* name;
};

void PrintTo(const WalkCase& walk, std::ostream* out) { *out << walk.name; }

const WalkCase kWalks[] = {
    {Walk::kDelete, "Delete"},       {Walk::kMoveOneFileSystem, "MoveOnOneFileSystem"},
    {Walk::kMoveAcross, "MoveAcrossFileSystems"}, {Walk::kSetAttributes, "SetAttributes"},
    {Walk::kTouch, "Touch"},         {Walk::kCopy, "Copy"},
    {Walk::kCount, "CountBytes"},
};

// C: holds the marked tree src/top (top/g.txt, top/inner/f.txt) and, outside it, the victim
// directory that a walk must never reach; D: is another file system for the move across.
class TreeWalkTest : public CopyFixture, public ::testing::WithParamInterface<WalkCase> {
 protected:
  TreeWalkTest() : other_(tree_.Path("d")) {
    tree_.File("c/src/top/g.txt", "g").File("c/src/top/inner/f.txt", "f");
    tree_.File("c/victim/secret.txt", std::string(70000, 's')).File("c/victim/deep/x", "x");
    tree_.Mode("c/victim/secret.txt", 0640);
    tree_.Dir("c/dst").Dir("d/dst");
    DriveTable table;
    table.roots[DriveIndex('C')] = tree_.Path("c");
    table.roots[DriveIndex('D')] = tree_.Path("d");
    drives_ = std::make_unique<HostFileSystem>(table, "", tree_.Path("c"));
    faulty_ = std::make_unique<FaultyFileSystem>(*drives_);
  }

  void Start() {
    if (GetParam().walk == Walk::kMoveAcross) other_.Inject(*faulty_);
    UseFileSystem(*faulty_);
    Params(1).keepDate = 0;  // a move on one file system then walks the tree, renaming its files
    Show("C:\\src", GetParam().walk == Walk::kMoveAcross ? "D:\\dst" : "C:\\dst", {"top"});
  }

  // Moves src/top/inner to aside and puts a link to the victim in its place, as another program
  // might while a walk is under way.
  void SwapInnerForLinkToVictim(const std::string& aside = "c/src/inner.aside") {
    std::filesystem::rename(tree_.Path("c/src/top/inner"), tree_.Path(aside));
    std::filesystem::create_directory_symlink(tree_.Path("c/victim"),
                                              tree_.Path("c/src/top/inner"));
  }

  // Runs the walk of the case over the marked entry, answering its questions.
  void RunWalk() {
    switch (GetParam().walk) {
      case Walk::kDelete:
        windows_.queueDialog("Ask", {DialogAction::Ok()});
        RunAction(kDeleteAction);
        break;
      case Walk::kMoveOneFileSystem:
      case Walk::kMoveAcross: RunAction(kMoveAction); break;
      case Walk::kSetAttributes:
        windows_.queueDialog("SetAttr", {DialogAction::Click(kSetReadOnly), DialogAction::Ok()});
        RunAction(kSetAttributesAction);
        break;
      case Walk::kTouch: RunAction(kTouchAction); break;
      case Walk::kCopy: RunAction(kCopyAction); break;
      case Walk::kCount: RunAction(kCountBytesAction); break;
    }
  }

  // The texts of every box that is not a file error report (the count's result).
  std::string OtherBoxes() const {
    std::string texts;
    for (const MessageBoxRecord& box : windows_.messageBoxes()) {
      if (box.caption != "Fehler") texts += box.text + "\n";
    }
    return texts;
  }

  OtherFileSystem other_;
  std::unique_ptr<HostFileSystem> drives_;
  std::unique_ptr<FaultyFileSystem> faulty_;
};

// Right before the walk reads src/top/inner, which its parent's search has just listed as a
// directory, inner is moved aside and a link to the victim takes its place.
TEST_P(TreeWalkTest, ADirectorySwappedForALinkBeforeItIsReadLeadsNowhere) {
  bool swapped = false;
  faulty_->SetFindFirstHook([&](std::string_view pattern) {
    if (swapped || pattern != "C:\\src\\top\\inner\\*.*") return;
    swapped = true;
    SwapInnerForLinkToVictim();
  });
  Start();
  const TreeSnapshot victim = SnapshotTree(tree_.Path("c/victim"));
  RunWalk();
  ASSERT_TRUE(swapped) << "the walk did not read the directory";
  EXPECT_EQ(DescribeTreeChanges(victim, SnapshotTree(tree_.Path("c/victim"))), "")
      << "the walk reached outside its tree";
  EXPECT_TRUE(std::filesystem::exists(tree_.Path("c/victim/secret.txt")));
  EXPECT_FALSE(std::filesystem::exists(tree_.Path("c/dst/top/inner/secret.txt")));
  EXPECT_FALSE(std::filesystem::exists(tree_.Path("d/dst/top/inner/secret.txt")));
  EXPECT_EQ(OtherBoxes().find("70"), std::string::npos)
      << "the count took in the victim's bytes: " << OtherBoxes();
  const std::vector<std::string> errors = ErrorBoxes();
  ASSERT_FALSE(errors.empty()) << "the changed directory was passed over in silence";
  EXPECT_EQ(errors.front(), ErrorText("C:\\src\\top\\inner", "Zugriff verweigert"));
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"top"}) << "the tree is not done";
}

// Between the listing and the walk, the marked directory top is moved aside and the victim
// directory takes its name: the walk works on the directory the list showed or on none.
TEST_P(TreeWalkTest, AMarkedDirectoryReplacedSinceTheListingIsNeverWalked) {
  Start();
  const TreeSnapshot victim = SnapshotTree(tree_.Path("c/victim"));
  std::filesystem::rename(tree_.Path("c/src/top"), tree_.Path("c/src/top.aside"));
  std::filesystem::rename(tree_.Path("c/victim"), tree_.Path("c/src/top"));
  RunWalk();
  EXPECT_EQ(DescribeTreeChanges(victim, SnapshotTree(tree_.Path("c/src/top"))), "")
      << "the walk worked on what was put in the marked directory's place";
  EXPECT_FALSE(std::filesystem::exists(tree_.Path("c/dst/top/secret.txt")));
  EXPECT_FALSE(std::filesystem::exists(tree_.Path("d/dst/top/secret.txt")));
  EXPECT_EQ(OtherBoxes().find("70"), std::string::npos)
      << "the count took in the victim's bytes: " << OtherBoxes();
  const std::vector<std::string> errors = ErrorBoxes();
  ASSERT_FALSE(errors.empty()) << "the changed directory was passed over in silence";
  EXPECT_EQ(errors.front(), ErrorText("C:\\src\\top", "Zugriff verweigert"));
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"top"}) << "the tree is not done";
}

// After a delete or move has emptied src/top/inner (while it reads inner), top is swapped for
// a link to a victim that holds an empty inner of its own: the removal of the emptied
// directories afterwards never goes through the link.
class RemovalSwapTest : public TreeWalkTest {};

TEST_P(RemovalSwapTest, TheEmptiedDirectoriesAreRemovedOnlyWhereTheWalkMetThem) {
  tree_.Dir("c/victim/inner");
  bool swapped = false;
  faulty_->SetFindFirstHook([&](std::string_view pattern) {
    if (swapped || pattern != "C:\\src\\top\\inner\\*.*") return;
    swapped = true;
    std::filesystem::rename(tree_.Path("c/src/top"), tree_.Path("c/src/top.aside"));
    std::filesystem::create_directory_symlink(tree_.Path("c/victim"), tree_.Path("c/src/top"));
  });
  Start();
  const TreeSnapshot victim = SnapshotTree(tree_.Path("c/victim"));
  RunWalk();
  ASSERT_TRUE(swapped);
  EXPECT_EQ(DescribeTreeChanges(victim, SnapshotTree(tree_.Path("c/victim"))), "")
      << "a removal went through the link";
  EXPECT_FALSE(Exists("c/src/top.aside/inner/f.txt")) << "the walk did not empty inner";
  EXPECT_FALSE(ErrorBoxes().empty()) << "the directories not removed were passed over";
}

INSTANTIATE_TEST_SUITE_P(RemovingWalks, RemovalSwapTest,
                         ::testing::Values(WalkCase{Walk::kDelete, "Delete"},
                                           WalkCase{Walk::kMoveOneFileSystem,
                                                    "MoveOnOneFileSystem"},
                                           WalkCase{Walk::kMoveAcross, "MoveAcrossFileSystems"}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                           return std::string(info.param.name);
                         });

// A marked file replaced between the listing and the walk: by a link to a victim file (which
// "Attribute Setzen" and "Touch" would otherwise change through it), or saved over by a new
// file (whose contents "Lösche" would otherwise destroy unseen). Refused with 5; what is there
// stays as it is, and the file stays marked.
class ReplacedFileTest : public CopyFixture {};

TEST_F(ReplacedFileTest, AMarkedFileReplacedSinceTheListingIsLeftAlone) {
  const struct {
    const char* name;
    std::uint8_t action;
    bool link;  // replaced by a link to the victim, else saved over
  } cases[] = {
      {"Attribute Setzen", kSetAttributesAction, true},
      {"Touch", kTouchAction, true},
      {"Lösche", kDeleteAction, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(tree_.Path("src"));
    tree_.File("src/a.txt", "old").File("src/victim.txt", "victim").Dir("dst");
    tree_.Mode("src/victim.txt", 0640).Time("src/victim.txt", 2001, 1, 1);
    Show("C:\\src", "C:\\dst", {"a.txt"});
    tree_.File("src/new", "new");
    if (c.link) {
      std::filesystem::remove(tree_.Path("src/new"));
      std::filesystem::create_symlink(tree_.Path("src/victim.txt"), tree_.Path("src/new"));
    }
    std::filesystem::rename(tree_.Path("src/new"), tree_.Path("src/a.txt"));
    struct stat before;
    ASSERT_EQ(stat(tree_.Path("src/victim.txt").c_str(), &before), 0);
    const std::size_t first = windows_.messageBoxes().size();
    if (c.action == kSetAttributesAction) {
      windows_.queueDialog("SetAttr", {DialogAction::Click(kSetReadOnly), DialogAction::Ok()});
    } else if (c.action == kDeleteAction) {
      windows_.queueDialog("Ask", {DialogAction::Ok()});
    }
    RunAction(c.action);
    struct stat after;
    ASSERT_EQ(stat(tree_.Path("src/victim.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode) << "changed through the link";
    EXPECT_EQ(after.st_mtime, before.st_mtime) << "changed through the link";
    if (!c.link) {
      EXPECT_EQ(Read("src/a.txt"), "new") << "the file saved over was deleted";
    }
    const std::vector<std::string> errors = ErrorBoxes(first);
    ASSERT_FALSE(errors.empty()) << "refused without a word";
    EXPECT_EQ(errors.front(), ErrorText("a.txt", "Zugriff verweigert"));
    EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"a.txt"});
  }
}

// While the walk reads src/top/inner, the directory is moved aside and a link to the victim,
// which holds a file of the same name, takes its place: the copy of that file (made on the
// walk's thread or handed to a copy thread) still takes the bytes of the file the walk found.
class TreeCopyTest : public TreeWalkTest {};

TEST_P(TreeCopyTest, ADirectorySwappedWhileItsFilesAreCopiedLeadsTheCopiesNowhere) {
  tree_.File("c/victim/f.txt", "secret");
  for (const bool threads : {false, true}) {
    SCOPED_TRACE(threads ? "copies on threads" : "copies on the walk's thread");
    const std::string aside = threads ? "c/src/aside-threads" : "c/src/aside";
    bool swapped = false;
    faulty_->SetFindFirstHook([&](std::string_view pattern) {
      // The look at the file itself, once the walk reads its directory.
      if (swapped || pattern != "C:\\src\\top\\inner\\f.txt") return;
      swapped = true;
      SwapInnerForLinkToVictim(aside);
    });
    faulty_->SetConcurrentCopies(threads);
    Start();
    const TreeSnapshot victim = SnapshotTree(tree_.Path("c/victim"));
    RunWalk();
    ASSERT_TRUE(swapped);
    const std::string copy = GetParam().walk == Walk::kCopy ? "c/dst/top/inner/f.txt"
                                                              : "d/dst/top/inner/f.txt";
    EXPECT_EQ(Read(copy), "f") << "the copy took another file's bytes";
    EXPECT_EQ(DescribeTreeChanges(victim, SnapshotTree(tree_.Path("c/victim"))), "");
    // The next run on a fresh tree.
    std::filesystem::remove(tree_.Path("c/src/top/inner"));
    std::filesystem::remove_all(tree_.Path("c/dst/top"));
    std::filesystem::remove_all(tree_.Path("d/dst/top"));
    tree_.File("c/src/top/g.txt", "g").File("c/src/top/inner/f.txt", "f");
  }
}

// A copy handed to a thread fails; Retry, answered after the walk has left the directory,
// takes the file from it.
TEST_P(TreeCopyTest, ARetryOfACopyThatFailedOnAThreadTakesTheFile) {
  faulty_->SetConcurrentCopies(true);
  faulty_->FailCall(FsOperation::kCopyWholeFile, 1, dos::kWriteFault);
  std::filesystem::remove(tree_.Path("c/src/top/g.txt"));  // f.txt is the one copy on a thread
  Start();
  const std::size_t firstBox = windows_.messageBoxes().size();
  windows_.queueMessageBoxAnswer(MessageResult::Retry);
  RunWalk();
  const bool move = GetParam().walk == Walk::kMoveAcross;
  EXPECT_EQ(Read(move ? "d/dst/top/inner/f.txt" : "c/dst/top/inner/f.txt"), "f");
  EXPECT_EQ(ErrorBoxes(firstBox).size(), 1u);
  EXPECT_EQ(Exists("c/src/top"), !move);
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{}) << "the tree is done";
}

// Copies that failed on a thread are told once the walk has gone on to other entries: the
// window behind each report, and behind the same-name question a retry asks again, shows the
// entry it is about, not the one the walk is at.
TEST_P(TreeCopyTest, AFailureOnAThreadIsToldWithItsOwnEntryInTheWindow) {
  const std::string target = GetParam().walk == Walk::kCopy ? "c/dst/top" : "d/dst/top";
  tree_.File(target + "/g.txt", "old");
  Params(0).askSame = Params(1).askSame = 1;
  faulty_->SetConcurrentCopies(true);
  faulty_->FailFrom(FsOperation::kCopyWholeFile, 1, dos::kWriteFault);  // g.txt and f.txt
  const auto behind = [this] {
    const std::optional<DialogView> window = windows_.openDialogView("BusyInfo");
    return window ? window->text(kProgressPath) + " " + window->text(kProgressName)
                  : std::string("no window");
  };
  std::vector<std::string> told;  // each report's entry, and what the window showed behind it
  bool retried = false;
  windows_.setMessageBoxHook([&](std::string_view text) {
    const bool g = text.find("top\\g.txt") != std::string_view::npos;
    const bool f = text.find("top\\inner\\f.txt") != std::string_view::npos;
    told.push_back((g ? "g.txt: " : f ? "f.txt: " : std::string(text) + ": ") + behind());
    // g.txt is tried again once: the copy asks again whether to replace the old one.
    windows_.queueMessageBoxAnswer(g && !std::exchange(retried, true) ? MessageResult::Retry
                                                                       : MessageResult::Skip);
  });
  std::vector<std::string> asked;
  windows_.setModalHook(
      [&](std::string_view name) { asked.push_back(std::string(name) + ": " + behind()); });
  windows_.queueDialog("AskAll", {DialogAction::Ok()});
  windows_.queueDialog("AskAll", {DialogAction::Ok()});
  Start();
  RunWalk();
  windows_.setMessageBoxHook(nullptr);
  windows_.setModalHook(nullptr);
  std::sort(told.begin(), told.end());
  EXPECT_EQ(told, (std::vector<std::string>{"f.txt: top\\inner Datei: f.txt",
                                            "g.txt: top Datei: g.txt", "g.txt: top Datei: g.txt"}));
  EXPECT_EQ(asked, (std::vector<std::string>{"AskAll: top Datei: g.txt",
                                             "AskAll: top Datei: g.txt"}));
  EXPECT_EQ(Read(target + "/g.txt"), "old");
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"top"});
}

// "Abbruch" clicked while the walk, at the end of the marked tree, waits for the copies on
// the threads: those not begun are dropped, those running end, and none of them failed. The
// tree is not done: it keeps its mark.
TEST_P(TreeCopyTest, AbbruchWhileTheWalkWaitsForTheCopiesKeepsTheTreeMarked) {
  constexpr int kMore = 8;
  for (int i = 0; i < kMore; ++i) tree_.File("c/src/top/inner/m" + std::to_string(i), "m");
  system_.processors = 4;  // three copy threads: most copies wait for one
  faulty_->SetConcurrentCopies(true);
  // Each copy is held on its thread until the click, so that the walk still waits then, and
  // until the walk has taken the click as a stop (its answer between two pieces of the copy
  // says so), so that no copy takes another before the rest are dropped.
  std::mutex mutex;
  std::condition_variable go;
  bool clicked = false;
  faulty_->SetCopyWholeFileHook([&](const FileCopyJob& job) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      go.wait_for(lock, std::chrono::seconds(30), [&] { return clicked; });
    }
    for (int wait = 0; wait < 30000 && job.onBytes && job.onBytes(1, 2); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  // Once the walk has looked up the last entry of the tree, the next pass of events is one
  // while it waits for the copies: "Abbruch" is clicked there.
  int looked = 0;
  faulty_->SetFindFirstHook([&](std::string_view pattern) {
    if (pattern.rfind("C:\\src\\top\\", 0) != 0 || pattern.find('*') != pattern.npos) return;
    if (++looked != 3 + kMore) return;  // g.txt, inner, f.txt and the others
    windows_.atPump(windows_.pumps() + 1, [&] {
      windows_.clickModelessAtPump("BusyInfo", windows_.pumps(), kProgressAbort);
      std::lock_guard<std::mutex> lock(mutex);
      clicked = true;
      go.notify_all();
    }, false);
  });
  Start();
  const std::size_t firstBox = windows_.messageBoxes().size();
  RunWalk();
  faulty_->SetFindFirstHook(nullptr);
  faulty_->SetCopyWholeFileHook(nullptr);
  ASSERT_TRUE(clicked);
  // No copy failed; a move reports the source directories it could not empty, as after any
  // "Abbruch".
  for (const std::string& box : ErrorBoxes(firstBox)) {
    EXPECT_TRUE(GetParam().walk == Walk::kMoveAcross &&
                (box == ErrorText("C:\\src\\top\\inner", "Zugriff verweigert") ||
                 box == ErrorText("C:\\src\\top", "Zugriff verweigert")))
        << box;
  }
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"top"}) << "the tree is not done";
  int copied = 0;
  for (int i = 0; i < kMore; ++i) {
    const std::string name = "top/inner/m" + std::to_string(i);
    copied += Exists((GetParam().walk == Walk::kCopy ? "c/dst/" : "d/dst/") + name) ? 1 : 0;
  }
  EXPECT_LT(copied, kMore) << "every copy was made: nothing was dropped";
}

// A copy on one thread fails while another thread is in the middle of a copy, and its report
// is answered "Abbrechen": that stops the running copy as "Abbruch" does. It ends at its next
// piece with nothing of it left, the old file at its target stays, and the tree keeps its mark.
// Which copy fails and which is held does not depend on the order the directories are read in:
// the second copy to begin fails, the others are held until they are told to stop.
TEST_P(TreeCopyTest, AbbrechenInTheReportOfAFailedCopyStopsTheCopiesRunning) {
  // Each file takes more than one piece, so that a copy told to stop ends before its last.
  const std::string big((std::size_t{8} << 20) + 1, 'b');
  const std::vector<std::string> files = {"top/g.txt", "top/inner/f.txt", "top/inner/m0",
                                          "top/inner/m1", "top/inner/m2"};
  const std::string target = GetParam().walk == Walk::kCopy ? "c/dst/" : "d/dst/";
  for (const std::string& file : files) {
    tree_.File("c/src/" + file, big);
    tree_.File(target + file, "old");
  }
  Params(0).askSame = Params(1).askSame = 0;  // the old files are replaced without a question
  system_.processors = 3;  // two copy threads
  faulty_->SetConcurrentCopies(true);
  faulty_->FailCall(FsOperation::kCopyWholeFile, 2, dos::kWriteFault);
  std::mutex mutex;
  std::condition_variable entered;
  int held = 0;
  faulty_->SetCopyWholeFileHook([&](const FileCopyJob& job) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      ++held;
    }
    entered.notify_all();
    // Mid-way until told to stop; a copy never told so ends after a long while, and whole.
    for (int wait = 0; wait < 30000 && job.onBytes && job.onBytes(1, 2); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  // The walk looks at its fifth entry once a third copy has begun: the thread that made the
  // failed second one took it, so the failure is there to be told at the walk's next entry,
  // while the first and the third copy are still running.
  int looked = 0;
  faulty_->SetFindFirstHook([&](std::string_view pattern) {
    if (pattern.rfind("C:\\src\\top\\", 0) != 0 || pattern.find('*') != pattern.npos) return;
    if (++looked != 5) return;
    std::unique_lock<std::mutex> lock(mutex);
    entered.wait_for(lock, std::chrono::seconds(30), [&] { return held >= 2; });
  });
  Start();
  const std::size_t firstBox = windows_.messageBoxes().size();
  windows_.queueMessageBoxAnswer(MessageResult::Cancel);
  RunWalk();
  faulty_->SetFindFirstHook(nullptr);
  faulty_->SetCopyWholeFileHook(nullptr);
  ASSERT_FALSE(ErrorBoxes(firstBox).empty()) << "the failed copy was not reported";
  EXPECT_GE(held, 1);
  for (const std::string& file : files) {
    EXPECT_TRUE(Read(target + file) == "old") << file << ": a copy ran on after \"Abbrechen\"";
    EXPECT_TRUE(Read("c/src/" + file) == big) << file << ": the source changed";
  }
  for (const char* directory : {"top", "top/inner"}) {
    for (const auto& entry : std::filesystem::directory_iterator(tree_.Path(target + directory))) {
      EXPECT_EQ(entry.path().filename().string().rfind(".fenrik-", 0), std::string::npos)
          << "a pending file was left: " << entry.path();
    }
  }
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"top"}) << "the tree is not done";
}

// "Pause" clicked while copies wait on the threads and others are running holds them all:
// while paused no copy begins and none running gets past its next piece, so nothing more is
// written. "Weiter" then makes every copy; "Abbruch" in the pause stops them: those not begun
// are dropped and the tree keeps its mark.
TEST_P(TreeCopyTest, PauseHoldsTheCopiesOnTheThreadsUntilWeiterOrAbbruch) {
  const std::vector<std::string> files = {"top/g.txt", "top/inner/f.txt", "top/inner/m0",
                                          "top/inner/m1", "top/inner/m2", "top/inner/m3",
                                          "top/inner/m4", "top/inner/m5"};
  const std::string target = GetParam().walk == Walk::kCopy ? "c/dst/" : "d/dst/";
  const auto copied = [&] {
    std::vector<std::string> there;
    for (const std::string& file : files) {
      if (Exists(target + file)) there.push_back(file);
    }
    return there;
  };
  for (const int ending : {kProgressPause, kProgressAbort}) {
    SCOPED_TRACE(ending == kProgressPause ? "Weiter" : "Abbruch");
    for (const std::string& file : files) tree_.File("c/src/" + file, file);
    std::filesystem::remove_all(tree_.Path(target + "top"));
    system_.processors = 3;  // two copy threads
    faulty_->SetConcurrentCopies(true);
    // Each copy begun before the click waits there, then goes on as between two pieces of a
    // file. What gets on while paused (a copy begun, or past its piece) is counted.
    std::mutex mutex;
    std::condition_variable changed;
    bool paused = false, open = false;
    int onWhilePaused = 0;
    std::vector<std::string> begun;
    faulty_->SetCopyWholeFileHook([&](const FileCopyJob& job) {
      std::unique_lock<std::mutex> lock(mutex);
      begun.push_back(job.target);
      onWhilePaused += paused ? 1 : 0;
      changed.notify_all();
      changed.wait_for(lock, std::chrono::seconds(30), [&] { return open; });
      lock.unlock();
      if (job.onBytes) job.onBytes(1, 2);
      lock.lock();
      onWhilePaused += paused ? 1 : 0;
      changed.notify_all();
    });
    std::vector<std::string> beforePause, inPause, begunBeforePause;
    // Once the walk has looked up the last entry, "Pause" is clicked at the next pass of
    // events; at the pass after it, within the pause, the copies are let go and watched for a
    // while, then the pause ends.
    int looked = 0;
    faulty_->SetFindFirstHook([&](std::string_view pattern) {
      if (pattern.rfind("C:\\src\\top\\", 0) != 0 || pattern.find('*') != pattern.npos) return;
      if (++looked != 1 + static_cast<int>(files.size())) return;  // the files and inner
      windows_.atPump(windows_.pumps() + 1, [&] {
        windows_.clickModelessAtPump("BusyInfo", windows_.pumps(), kProgressPause);
        windows_.atPump(windows_.pumps() + 1, [&] {
          std::unique_lock<std::mutex> lock(mutex);
          // A copy a thread took before the click has reached the hook first.
          changed.wait_for(lock, std::chrono::seconds(2), [&] { return begun.size() >= 2; });
          paused = open = true;
          begunBeforePause = begun;
          beforePause = copied();
          changed.notify_all();
          // Long enough for a copy not held to show; a held one never does.
          changed.wait_for(lock, std::chrono::milliseconds(300), [&] { return onWhilePaused > 0; });
          inPause = copied();
          paused = false;
          windows_.clickModelessAtPump("BusyInfo", windows_.pumps(), ending);
        }, false);
      }, false);
    });
    Start();
    RunWalk();
    faulty_->SetFindFirstHook(nullptr);
    faulty_->SetCopyWholeFileHook(nullptr);
    ASSERT_TRUE(open) << "the pause was never reached";
    EXPECT_FALSE(begunBeforePause.empty()) << "no copy was running at the pause";
    EXPECT_EQ(onWhilePaused, 0) << "the copies went on while paused";
    EXPECT_EQ(inPause, beforePause) << "files were written while paused";
    if (ending == kProgressPause) {
      EXPECT_EQ(copied(), files);
      for (const std::string& file : files) EXPECT_EQ(Read(target + file), file);
      EXPECT_EQ(MarkedNames(0), std::vector<std::string>{}) << "the tree is done";
    } else {
      // Only the copies begun before the pause may have been made, a small file has no
      // piece left to stop at; the others were dropped.
      for (const std::string& file : copied()) {
        EXPECT_NE(std::find_if(begunBeforePause.begin(), begunBeforePause.end(),
                               [&](const std::string& begunTarget) {
                                 return begunTarget.ends_with(file.substr(file.rfind('/') + 1));
                               }),
                  begunBeforePause.end())
            << file << " was copied after Abbruch";
      }
      EXPECT_LT(copied().size(), files.size());
      EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"top"}) << "the tree is not done";
    }
  }
}

// A copy handed to a thread fails, and while its report is up, src/top/inner is moved aside
// and a link to the victim, which holds a file of the same name, takes its place. The retry
// copies nothing through the link: the changed directory is reported under its name, the
// file stays where it was, and the tree stays marked.
TEST_P(TreeCopyTest, ARetryAfterTheSourceDirectoryWasSwappedForALinkLeadsNowhere) {
  tree_.File("c/victim/f.txt", "secret");
  std::filesystem::remove(tree_.Path("c/src/top/g.txt"));  // f.txt is the one copy on a thread
  faulty_->SetConcurrentCopies(true);
  faulty_->FailCall(FsOperation::kCopyWholeFile, 1, dos::kWriteFault);
  bool swapped = false;
  windows_.setMessageBoxHook([&](std::string_view text) {
    if (swapped || text.find("f.txt") == std::string_view::npos) return;
    swapped = true;
    SwapInnerForLinkToVictim();
  });
  Start();
  const TreeSnapshot victim = SnapshotTree(tree_.Path("c/victim"));
  const std::size_t firstBox = windows_.messageBoxes().size();
  windows_.queueMessageBoxAnswer(MessageResult::Retry);
  windows_.queueMessageBoxAnswer(MessageResult::Skip);
  RunWalk();
  windows_.setMessageBoxHook(nullptr);
  ASSERT_TRUE(swapped) << "the failed copy was not reported";
  const std::string copy =
      GetParam().walk == Walk::kCopy ? "c/dst/top/inner/f.txt" : "d/dst/top/inner/f.txt";
  EXPECT_FALSE(Exists(copy)) << "the retry copied the victim's file: " << Read(copy);
  EXPECT_EQ(DescribeTreeChanges(victim, SnapshotTree(tree_.Path("c/victim"))), "");
  EXPECT_EQ(Read("c/src/inner.aside/f.txt"), "f") << "the file that could not go is kept";
  const std::vector<std::string> errors = ErrorBoxes(firstBox);
  ASSERT_EQ(errors.size(), 2u) << "the changed source directory was passed over in silence";
  EXPECT_NE(errors[0].find("f.txt"), std::string::npos) << errors[0];
  EXPECT_EQ(errors[1], ErrorText("C:\\src\\top\\inner", "Zugriff verweigert"));
  EXPECT_EQ(windows_.messageBoxes()[firstBox + 1].buttons, MessageButtons::RetrySkipCancel)
      << "no Retry offered";
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"top"}) << "the tree is not done";
}

// The target side: right after the walk made dst/top/inner (and before it reads src/top/inner
// and puts its file there), someone moves the new directory aside and puts a link to the
// victim in its place. Nothing goes through the link, on the walk's thread or on the copy
// threads: the changed directory is reported under its name, the file stays where it was, and
// the tree stays marked.
class TreeTargetTest : public TreeWalkTest {};

TEST_P(TreeTargetTest, ATargetDirectorySwappedForALinkBeforeItIsFilledLeadsNowhere) {
  const bool across = GetParam().walk == Walk::kMoveAcross;
  const std::string target = across ? "d/dst/top/inner" : "c/dst/top/inner";
  for (const bool threads : {false, true}) {
    SCOPED_TRACE(threads ? "copies on threads" : "copies on the walk's thread");
    bool swapped = false;
    faulty_->SetFindFirstHook([&](std::string_view pattern) {
      if (swapped || pattern != "C:\\src\\top\\inner\\*.*") return;
      ASSERT_TRUE(std::filesystem::is_directory(tree_.Path(target))) << "not made before";
      swapped = true;
      std::filesystem::rename(tree_.Path(target), tree_.Path(target + ".aside"));
      std::filesystem::create_directory_symlink(tree_.Path("c/victim"), tree_.Path(target));
    });
    faulty_->SetConcurrentCopies(threads);
    const std::size_t firstBox = windows_.messageBoxes().size();
    Start();
    const TreeSnapshot victim = SnapshotTree(tree_.Path("c/victim"));
    windows_.queueMessageBoxAnswer(MessageResult::Skip);  // the walk goes on past it
    RunWalk();
    ASSERT_TRUE(swapped) << "the walk did not read the directory";
    EXPECT_EQ(DescribeTreeChanges(victim, SnapshotTree(tree_.Path("c/victim"))), "")
        << "the walk wrote outside the target's tree";
    EXPECT_EQ(Read("c/src/top/inner/f.txt"), "f") << "the file that could not go is kept";
    EXPECT_FALSE(Exists(target + ".aside/f.txt"));
    EXPECT_EQ(Read(across ? "d/dst/top/g.txt" : "c/dst/top/g.txt"), "g");
    const std::vector<std::string> errors = ErrorBoxes(firstBox);
    ASSERT_FALSE(errors.empty()) << "the changed target directory was passed over in silence";
    EXPECT_EQ(errors.front(), ErrorText(across ? "D:\\dst\\top\\inner" : "C:\\dst\\top\\inner",
                                        "Zugriff verweigert"));
    EXPECT_EQ(windows_.messageBoxes()[firstBox].buttons, MessageButtons::RetrySkipCancel)
        << "no Retry offered";
    EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"top"}) << "the tree is not done";
    // The next run on a fresh tree.
    std::filesystem::remove(tree_.Path(target));
    for (const char* drive : {"c", "d"}) std::filesystem::remove_all(tree_.Path(std::string(drive) + "/dst/top"));
    std::filesystem::remove_all(tree_.Path("c/src/top"));
    tree_.File("c/src/top/g.txt", "g").File("c/src/top/inner/f.txt", "f");
  }
}

INSTANTIATE_TEST_SUITE_P(CopyAndMove, TreeTargetTest,
                         ::testing::Values(WalkCase{Walk::kCopy, "Copy"},
                                           WalkCase{Walk::kMoveOneFileSystem, "MoveOnOneFileSystem"},
                                           WalkCase{Walk::kMoveAcross, "MoveAcrossFileSystems"}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                           return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(CopyAndMove, TreeCopyTest,
                         ::testing::Values(WalkCase{Walk::kCopy, "Copy"},
                                           WalkCase{Walk::kMoveAcross, "MoveAcrossFileSystems"}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                           return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(EveryWalk, TreeWalkTest, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                           return std::string(info.param.name);
                         });

class UnreadableTreeTest : public CopyFixture {};

// As an ordinary user, a directory of mode 000 within a marked tree: its file cannot be
// copied, which the copy says, and the tree stays marked. The body runs as nobody in a child
// process; its exit status packs what it saw.
TEST_F(UnreadableTreeTest, ADirectoryThatCannotBeReadIsReportedAndTheTreeStaysMarked) {
  tree_.File("src/tree/a.txt", "a").File("src/tree/closed/inside.txt", "i").Dir("dst");
  std::filesystem::permissions(tree_.root(), std::filesystem::perms::all);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tree_.root())) {
    static_cast<void>(chown(entry.path().c_str(), kNobody, kNobody));
  }
  static_cast<void>(chown(tree_.root().c_str(), kNobody, kNobody));
  tree_.Mode("src/tree/closed", 0);
  enum : int { kReported = 1, kMarked = 2, kNothingElse = 4 };
  const int seen = RunInChild(
      [&]() {
        Show("C:\\src", "C:\\dst", {"tree"});
        RunAction(kCopyAction);
        const std::vector<std::string> errors = ErrorBoxes();
        int result = 0;
        if (errors.size() == 1 &&
            errors[0] == ErrorText("C:\\src\\tree\\closed", "Zugriff verweigert")) {
          result |= kReported;
        }
        if (MarkedNames(0) == std::vector<std::string>{"tree"}) result |= kMarked;
        if (!Exists("dst/tree/closed/inside.txt")) result |= kNothingElse;
        return result;
      },
      ChildUser::kNobody);
  if (seen == kChildFailed) GTEST_SKIP() << "no second user to run as";
  EXPECT_TRUE(seen & kReported) << "no report naming the closed directory";
  EXPECT_TRUE(seen & kMarked) << "the incomplete tree lost its mark";
  EXPECT_TRUE(seen & kNothingElse);
}

// Every failure of the walk's search of a subdirectory, at its start or half way (a second
// entry that cannot be read), for each kind of walk that changes the disk: reported under the
// directory's name, Retry reads it again and finishes the work, Cancel leaves the tree and
// what the walk did not reach marked. "Überspringen" passes the rest of the directory by and
// goes on with the next entry, the tree it lies in staying marked; "Alle überspringen" passes
// a later unreadable directory (upper, which then cannot be searched at all) without a report.
enum class UnreadableAnswer { kRetry, kCancel, kSkip, kSkipAll };

class UnreadableSearchTest
    : public CopyFixture,
      public ::testing::WithParamInterface<std::tuple<WalkCase, UnreadableAnswer>> {
 protected:
  UnreadableSearchTest() : faulty_(*host_) {
    tree_.File("src/top/g.txt", "g").File("src/upper/u.txt", "u").File("src/z.txt", "z");
    for (const char* name : {"a", "b", "c"}) tree_.File(std::string("src/top/inner/") + name, name);
    tree_.Dir("dst");
  }
  // Whether the walk did its work on the file at relative (below src), where that shows on
  // the disk (a touch leaves no trace the test can tell from before).
  std::optional<bool> DoneOn(Walk walk, const std::string& relative) {
    switch (walk) {
      case Walk::kDelete: return !Exists("src/" + relative);
      case Walk::kMoveOneFileSystem: return !Exists("src/" + relative) && Exists("dst/" + relative);
      case Walk::kSetAttributes:
        return (std::filesystem::status(tree_.Path("src/" + relative)).permissions() &
                std::filesystem::perms::owner_write) == std::filesystem::perms::none;
      case Walk::kCopy: return Exists("dst/" + relative);
      default: return std::nullopt;
    }
  }
  FaultyFileSystem faulty_;
};

const char* AnswerName(UnreadableAnswer answer) {
  switch (answer) {
    case UnreadableAnswer::kRetry: return "Retry";
    case UnreadableAnswer::kCancel: return "Cancel";
    case UnreadableAnswer::kSkip: return "Skip";
    case UnreadableAnswer::kSkipAll: return "SkipAll";
  }
  return "";
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST_P(UnreadableSearchTest, AFailingSearchOfASubdirectoryIsToldAndRetriedOrPassed) {
  using A = UnreadableAnswer;
  const Walk walk = std::get<0>(GetParam()).walk;
  const UnreadableAnswer answer = std::get<1>(GetParam());
  const bool skips = answer == A::kSkip || answer == A::kSkipAll;
  UseFileSystem(faulty_);
  Params(1).keepDate = 0;
  Show("C:\\src", "C:\\dst", {"top", "upper", "z.txt"});
  // Every search of inner fails half way until the failure has been told (a walk with its
  // progress window at once searches a directory twice: first to count its entries); when
  // the answers skip, every search of upper fails at its start.
  bool armed = false;
  faulty_.SetFindFirstHook([&](std::string_view pattern) {
    if (skips && pattern == "C:\\src\\upper\\*.*") {
      faulty_.FailCall(FsOperation::kFindFirst, 1, dos::kAccessDenied);
    }
    if (pattern != "C:\\src\\top\\inner\\*.*" || !ErrorBoxes().empty()) return;
    armed = true;
    faulty_.FailCall(FsOperation::kFindNext, 3, dos::kReadFault);  // ".", "..", then a
  });
  switch (answer) {
    case A::kRetry: windows_.queueMessageBoxAnswer(MessageResult::Retry); break;
    case A::kCancel: windows_.queueMessageBoxAnswer(MessageResult::Cancel); break;
    case A::kSkip:
      windows_.queueMessageBoxAnswer(MessageResult::Skip);
      windows_.queueMessageBoxAnswer(MessageResult::Skip);
      break;
    case A::kSkipAll: windows_.queueMessageBoxAnswer(MessageResult::SkipAll); break;
  }
  switch (walk) {
    case Walk::kDelete:
      windows_.queueDialog("Ask", {DialogAction::Ok()});
      RunAction(kDeleteAction);
      break;
    case Walk::kSetAttributes:
      windows_.queueDialog("SetAttr", {DialogAction::Click(kSetReadOnly), DialogAction::Ok()});
      RunAction(kSetAttributesAction);
      break;
    case Walk::kTouch: RunAction(kTouchAction); break;
    case Walk::kMoveOneFileSystem: RunAction(kMoveAction); break;
    default: RunAction(kCopyAction); break;
  }
  ASSERT_TRUE(armed);
  const std::vector<std::string> errors = ErrorBoxes();
  ASSERT_FALSE(errors.empty()) << "a directory read in part was passed over in silence";
  EXPECT_EQ(errors.front(), ErrorText("C:\\src\\top\\inner", "Lesefehler"));
  // The walk's questions, each offering the skips (after Cancel a delete or move asks
  // afterwards, without them, about the directories it could not remove because something in
  // them was left; after a skip it knows they hold what was passed by, and asks nothing).
  std::vector<std::string> questions;
  for (const MessageBoxRecord& box : windows_.messageBoxes()) {
    if (box.buttons == MessageButtons::RetrySkipCancel) questions.push_back(box.text);
  }
  std::vector<std::string> asked{ErrorText("C:\\src\\top\\inner", "Lesefehler")};
  if (answer == A::kSkip) asked.push_back(ErrorText("C:\\src\\upper", "Zugriff verweigert"));
  EXPECT_EQ(questions, asked);
  if (skips) {
    EXPECT_EQ(errors, asked) << "a question after the skips";
  }
  // Walks that work on files only keep the marks of directories anyway.
  const bool filesOnly = walk == Walk::kSetAttributes || walk == Walk::kTouch;
  std::vector<std::string> marked;
  switch (answer) {
    case A::kRetry:
      if (filesOnly) marked = {"top", "upper"};
      break;
    case A::kCancel: marked = {"top", "upper", "z.txt"}; break;
    case A::kSkip:
    case A::kSkipAll: marked = {"top", "upper"}; break;
  }
  EXPECT_EQ(Sorted(MarkedNames(0)), marked) << "what the walk did and did not finish";
  if (answer != A::kCancel) {
    EXPECT_NE(DoneOn(walk, "z.txt"), std::optional<bool>(false)) << "the walk stopped";
  }
  bool innerDone = true;
  for (const char* name : {"a", "b", "c"}) {
    const std::optional<bool> done = DoneOn(walk, std::string("top/inner/") + name);
    if (answer == A::kRetry) {
      EXPECT_NE(done, std::optional<bool>(false)) << name;
    }
    innerDone = innerDone && done.value_or(false);
  }
  if (skips && DoneOn(walk, "z.txt").has_value()) {
    EXPECT_FALSE(innerDone) << "the rest of the skipped directory was walked";
    EXPECT_FALSE(*DoneOn(walk, "upper/u.txt")) << "the directory that cannot be read";
  }
  if (walk == Walk::kMoveOneFileSystem && answer == A::kRetry) {
    for (const char* name : {"a", "b", "c"}) {
      EXPECT_EQ(Read(std::string("dst/top/inner/") + name), name);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    ChangingWalks, UnreadableSearchTest,
    ::testing::Combine(::testing::Values(WalkCase{Walk::kDelete, "Delete"},
                                         WalkCase{Walk::kMoveOneFileSystem, "Move"},
                                         WalkCase{Walk::kSetAttributes, "SetAttributes"},
                                         WalkCase{Walk::kTouch, "Touch"},
                                         WalkCase{Walk::kCopy, "Copy"}),
                       ::testing::Values(UnreadableAnswer::kRetry, UnreadableAnswer::kCancel,
                                         UnreadableAnswer::kSkip, UnreadableAnswer::kSkipAll)),
    [](const ::testing::TestParamInfo<std::tuple<WalkCase, UnreadableAnswer>>& info) {
      return std::string(std::get<0>(info.param).name) + AnswerName(std::get<1>(info.param));
    });

// In a sticky directory writable by all, another user's link "d" to a directory elsewhere;
// root copies a directory "d" there. The link is an entry that is no directory: with
// "Kopieren" the directory cannot replace it (5), with "Überspringen" it stays; nothing is
// ever written below it.
TEST_F(UnreadableTreeTest, ALinkPlantedAtTheTargetIsNeverEnteredAsADirectory) {
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "Überspringen" : "Kopieren");
    const std::string run = skip ? "skip" : "copy";
    tree_.File(run + "/src/d/payload.txt", "payload").File(run + "/elsewhere/kept.txt", "kept");
    tree_.Dir(run + "/sticky");
    tree_.Mode(run + "/sticky", 01777);
    const std::string link = tree_.Path(run + "/sticky/d");
    ASSERT_EQ(symlink(tree_.Path(run + "/elsewhere").c_str(), link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), kNobody, kNobody), 0);
    const TreeSnapshot elsewhere = SnapshotTree(tree_.Path(run + "/elsewhere"));
    Params(0).askSame = 0;
    Params(0).skipSame = skip ? 1 : 0;
    const std::size_t firstBox = windows_.messageBoxes().size();
    Show("C:\\" + run + "\\src", "C:\\" + run + "\\sticky", {"d"});
    RunAction(kCopyAction);
    EXPECT_EQ(DescribeTreeChanges(elsewhere, SnapshotTree(tree_.Path(run + "/elsewhere"))), "");
    EXPECT_EQ(std::filesystem::read_symlink(link), tree_.Path(run + "/elsewhere"));
    const std::vector<std::string> errors = ErrorBoxes(firstBox);
    if (skip) {
      EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], ErrorText("C:\\" + run + "\\sticky\\d", "Zugriff verweigert"))
          << "the directory cannot be made there";
    }
    EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"d"});
  }
}

}  // namespace
}  // namespace fenrik

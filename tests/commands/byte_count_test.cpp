// "Bytes zählen" and "Kopieren Testen" over the marked entries, on real temporary drives with
// chosen geometries: the counts, the receiving drive's clusters, and marks that stay; and the
// readers that count marked directories several at once against a walk in one thread, with
// unreadable directories and Abbruch.
#include "commands/byte_count.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "commands/command_fixture.h"
#include "commands/disk_info.h"
#include "commands/file_step.h"
#include "panes/batch_walk.h"
#include "panes/progress_window.h"
#include "host/dos_code_assert.h"
#include "support/faulty_file_system.h"

namespace fenrik {
namespace {

constexpr std::uint8_t kCountBytes = 36;
constexpr std::uint8_t kCopyTest = 38;

// Drive C: is the test's directory c, drive D: its directory d, each with its own geometry.
class ByteCountTest : public CommandFixture {
 protected:
  // The order matters: the decorator wraps drives_, the geometries are set on the decorator, and
  // UseFileSystem comes last because it builds the panes and the command context on it.
  ByteCountTest() {
    tree_.Dir("c").Dir("d");
    DriveTable table;
    table.roots[DriveIndex('C')] = tree_.Path("c");
    table.roots[DriveIndex('D')] = tree_.Path("d");
    drives_ = std::make_unique<HostFileSystem>(table, "", tree_.Path("c"));
    faulty_ = std::make_unique<FaultyFileSystem>(*drives_);
    SetClusters(3, 1, 1000);  // C: 512-byte clusters
    SetClusters(4, 4, 1000);  // D: 2048-byte clusters
    UseFileSystem(*faulty_);
  }

  // Drives are numbered from A as 1, so C is 3 and D is 4. A cluster's size is sectorsPerCluster
  // times 512 bytes, for example 4 * 512 = 2048; free counts clusters.
  void SetClusters(int drive, std::uint32_t sectorsPerCluster, std::uint64_t free) {
    faulty_->SetDriveGeometry(drive, DriveGeometry{sectorsPerCluster, free, 512, 100000});
  }

  // Returns the text of the single box shown since the test began, so it fits only before a second
  // one appears. It reports a wrong count with ADD_FAILURE because the fatal ASSERT macros need a
  // function returning void.
  std::string OnlyBox() {
    const auto& boxes = windows_.messageBoxes();
    if (boxes.size() != 1) {
      ADD_FAILURE() << boxes.size() << " boxes";
      return "";
    }
    EXPECT_EQ(boxes[0].caption, "Fenrik-Information");
    EXPECT_EQ(boxes[0].icon, MessageIcon::None);
    return boxes[0].text;
  }

  // Declared before faulty_, which refers to it, so that it is destroyed after it.
  std::unique_ptr<HostFileSystem> drives_;
  std::unique_ptr<FaultyFileSystem> faulty_;
};

// The files hold 1 + 512 + 513 = 1026 bytes. In 512-byte clusters they take 1, 1 and 2, since one
// byte over starts a new cluster, and the directory itself adds one: 5. With one sector per
// cluster the sectors are 5 too.
TEST_F(ByteCountTest, CountsMarkedDirectoriesWithAllTheyHoldAndKeepsTheMarks) {
  tree_.File("c/dir/one", "1")
      .File("c/dir/half", std::string(512, 'h'))
      .File("c/dir/more", std::string(513, 'm'))
      .File("c/other", "not marked");
  Load(0, "C:\\");
  MarkNames(0, {"dir"});
  RunAction(kCountBytes);
  EXPECT_EQ(OnlyBox(),
            "______1026 Bytes belegt (=1,0KB) durch\r\n"
            "_________1 Verzeichnisse und\r\n"
            "_________3 Dateien\r\n\r\n"
            "Zur Datenspeicherung werden\r\n"
            "_________5 Sektoren bzw.\r\n"
            "_________5 Cluster benötigt");
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"dir"});
  const DialogRecord* progress = windows_.lastDialog("BusyInfo");
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->last.text(100), "Bytes werden gezählt");
}

// Bytes are 600 + 1 + 0 + 0 + 2 = 603. The directories are dir and unter; the link counts among
// the five files, since following it would lead back to the parent of dir. The hidden file's 600
// bytes need 2 clusters and get a section of their own.
TEST_F(ByteCountTest, HiddenFilesAndLinksInTheCount) {
  tree_.File("c/dir/.versteckt", std::string(600, 'v'))
      .File("c/dir/sichtbar", "s")
      .Link("c/dir/zurueck", "..")  // a link to a directory: an empty file, never entered
      .File("c/dir/unter/leer")     // a directory within: one cluster
      .File("c/datei", "12");
  Load(0, "C:\\");
  MarkNames(0, {"dir", "datei"});
  RunAction(kCountBytes);
  const std::string text = OnlyBox();
  EXPECT_NE(text.find("_______603 Bytes belegt durch\r\n_________2 Verzeichnisse und\r\n"
                      "_________5 Dateien\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\n\r\nDavon für 1 versteckte Dateien:\r\n_______600 Bytes\r\n"
                      "_________2 Sektoren\r\n_________2 Cluster"),
            std::string::npos)
      << text;
}

// The count still reports after the walk has found nothing, so two boxes appear in this order.
TEST_F(ByteCountTest, NothingMarkedShowsTheWalksMessageThenZeros) {
  tree_.File("c/a", "x");
  Load(0, "C:\\");
  RunAction(kCountBytes);
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Keine relevanten Einträge markiert!");
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the text.
  EXPECT_EQ(texts[1].rfind("_________0 Bytes belegt durch\r\n", 0), 0u) << texts[1];
}

TEST_F(ByteCountTest, AnEntryThatIsGoneStopsTheCountWithWhatCameBefore) {
  tree_.File("c/a", "aa").File("c/b", "bbb").File("c/c", "cccc");
  Load(0, "C:\\");
  MarkNames(0, {"a", "b", "c"});
  // The order is read from the pane so that the test does not depend on how it sorts.
  const std::vector<std::string> order = Names(0);
  ASSERT_EQ(order.size(), 3u);
  // The second in list order vanishes after the pane was read.
  ASSERT_DOS(dos::kOk, drives_->DeleteFile("C:\\" + order[1]));
  RunAction(kCountBytes);
  // A single box also means that the missing entry raises no error message. Only the first entry
  // is counted; the third still exists but is never reached.
  const std::string text = OnlyBox();
  EXPECT_NE(text.find("_________1 Dateien"), std::string::npos) << text;
  EXPECT_EQ(MarkedNames(0).size(), 3u) << "the marks stay, also the one that stopped the count";
}

// The 2049 bytes need 2 clusters of 2048 or 5 of 512. Against the free ones that gives 3 - 2 = 1
// left, 2 - 2 = 0 left, which still fits, and 5 - 3 = 2 missing.
TEST_F(ByteCountTest, TheCopyTestCountsAtTheReceivingDrivesClusterSize) {
  struct Row {
    const char* name;
    std::uint32_t sectorsPerCluster;  // of D:
    std::uint64_t free;               // clusters free on D:
    const char* verdict;
  };
  const Row rows[] = {
      {"2 clusters of 2048, 3 free", 4, 3,
       "Dateien passen auf die Zieldiskette\r\nEs bleiben 1 Cluster frei."},
      {"exactly what is free", 4, 2,
       "Dateien passen auf die Zieldiskette\r\nEs bleiben 0 Cluster frei."},
      {"5 clusters of 512, 3 free", 1, 3,
       "Dateien passen NICHT auf die Zieldiskette\r\nEs fehlen 2 Cluster."},
  };
  tree_.File("c/brief", std::string(2049, 'b'));
  // With this geometry the file would need one cluster of 32768 bytes with none free, so a mix-up
  // of the drives would change the verdicts.
  SetClusters(3, 64, 0);  // the source drive's clusters never count
  Load(0, "C:\\");
  Load(1, "D:\\");
  MarkNames(0, {"brief"});
  std::size_t boxes = 0;
  for (const Row& row : rows) {
    SetClusters(4, row.sectorsPerCluster, row.free);
    RunAction(kCopyTest);
    // Boxes add up over the rows, so each run must add exactly one.
    ASSERT_EQ(windows_.messageBoxes().size(), ++boxes) << row.name;
    EXPECT_EQ(windows_.messageBoxes().back().text, row.verdict) << row.name;
    EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"brief"}) << row.name;
    EXPECT_EQ(panes_->activePane, 0) << row.name;
  }
}

// Only quelle counts: 3000 bytes take 2 clusters of 2048, and 2 are free. Were ziel included,
// gross alone would need 49 more and the verdict would turn.
TEST_F(ByteCountTest, TheCopyTestLeavesOutTheReceivingDirectoryAndIsSilentOnNothing) {
  tree_.File("c/ziel/gross", std::string(100000, 'g')).File("c/quelle", std::string(3000, 'q'));
  SetClusters(3, 4, 2);  // the other pane is on C: as well: 2048-byte clusters, 2 free
  Load(0, "C:\\");
  Load(1, "C:\\ziel");
  MarkNames(0, {"ziel", "quelle"});
  RunAction(kCopyTest);
  EXPECT_EQ(OnlyBox(), "Dateien passen auf die Zieldiskette\r\nEs bleiben 0 Cluster frei.")
      << "the pane's own directory would not be copied into itself";

  // MarkNames drops the mark on quelle, so the receiving directory is the only one left. Unlike
  // the byte count, the copy test then adds no result of zeros.
  MarkNames(0, {"ziel"});
  RunAction(kCopyTest);
  EXPECT_EQ(BoxTexts().size(), 2u) << "nothing counted: only the walk's message";
  EXPECT_EQ(BoxTexts().back(), "Keine relevanten Einträge markiert!");
}

TEST_F(ByteCountTest, TheCopyTestOntoNoDriveSaysSoInsteadOfAVerdict) {
  tree_.File("c/brief", "b");
  Load(0, "C:\\");
  MarkNames(0, {"brief"});
  // Only the path text changes and the pane is not reloaded, so the drive that does not exist is
  // first met by the action itself.
  SetPathText(*panes_, 1, "Q:\\");
  RunAction(kCopyTest);
  ASSERT_EQ(windows_.messageBoxes().size(), 1u);
  const MessageBoxRecord& box = windows_.messageBoxes().back();
  EXPECT_EQ(box.text, "Fehler bei der Bearbeitung von\r\n\r\nQ:\\\r\n\r\nUngültiges Laufwerk");
  EXPECT_EQ(box.icon, MessageIcon::Stop);
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"brief"});
}


// The readers against the count as one thread walks it, entry by entry through the walk's own
// descent (what the command did before it had readers).
class CountReadersTest : public ByteCountTest {
 protected:
  CountReadersTest() { system_.processors = 4; }  // several readers, whatever the machine

  // The box the one-thread count shows for the active pane's marks: the report, or the copy
  // test's verdict ("" for none).
  std::string OneThreadCount(std::uint8_t action) {
    const bool copyTest = action == kCopyTest;
    DiskCounters counters = ResetAndQuery(*context_, copyTest ? 1 : 0);
    const EntryOperation count = [&](const std::string& path) -> std::uint8_t {
      if (const SearchResult* found = panes_->walkedEntry) {
        CountEntry(counters, *found);
        return WalkContinue;
      }
      SearchResult entry;
      if (LookupEntry(*faulty_, path, entry) != dos::kOk) return WalkStopKeepMark;
      CountEntry(counters, entry);
      return WalkContinue;
    };
    BatchWalk(*panes_, 0, count,
              {.applyToFiles = true,
               .applyToDirs = true,
               .recurse = true,
               .skipOtherPanePath = copyTest,
               .fullEntries = true,
               .unreadable = ReportUnreadable(*context_)},
              "Bytes werden gezählt");
    return copyTest ? CopyFitText(counters) : DiskReportText(counters, std::nullopt);
  }

  // The text of the last box the command showed, "" when it showed none.
  std::string CommandBox(std::uint8_t action) {
    const std::size_t before = windows_.messageBoxes().size();
    RunAction(action);
    return windows_.messageBoxes().size() > before ? windows_.messageBoxes().back().text : "";
  }

  void Fresh() {
    std::filesystem::remove_all(tree_.Path("c"));
    tree_.Dir("c");
  }

  std::string Outside(std::string_view name) const {
    return temp_.path() + "/" + std::string(name);
  }
};

std::uint64_t ReportedBytes(const std::string& report) {
  std::string digits;
  for (const char c : report.substr(0, report.find(' '))) {
    if (c != '_') digits += c;
  }
  return digits.empty() ? 0 : std::stoull(digits);
}

TEST_F(CountReadersTest, TheReadersCountWhatAWalkInOneThreadCounts) {
  const struct {
    const char* name;
    void (*make)(TreeBuilder& tree, const std::string& outside);
    std::vector<std::string> marked;
    const char* filter;     // the pane's filter pattern for files, nullptr: off
    const char* receiving;  // the other pane's directory
  } trees[] = {
      {"a wide tree, hidden files among them",
       [](TreeBuilder& tree, const std::string&) {
         for (int top = 0; top < 30; ++top) {
           for (int sub = 0; sub < 4; ++sub) {
             for (int file = 0; file < 3; ++file) {
               const std::string name = (file == 0 && top % 5 == 0 ? ".h" : "f") +
                                        std::to_string(file);
               tree.File("c/m/t" + std::to_string(top) + "/s" + std::to_string(sub) + "/" + name,
                         std::string(static_cast<std::size_t>((top * 37 + sub * 11 + file) % 700),
                                     'x'));
             }
           }
         }
         tree.File("c/zz", std::string(1500, 'z')).Dir("c/m/leer");
       },
       {"m", "zz"},
       nullptr,
       "D:\\"},
      {"the receiving directory deep inside the marked tree",
       [](TreeBuilder& tree, const std::string&) {
         for (int top = 0; top < 6; ++top) {
           for (int sub = 0; sub < 3; ++sub) {
             tree.File("c/m/t" + std::to_string(top) + "/s" + std::to_string(sub) + "/f",
                       std::string(static_cast<std::size_t>(600 + top * 100 + sub), 'f'));
           }
         }
       },
       {"m"},
       nullptr,
       "C:\\m\\t3\\s1"},
      {"hard links: every name counts",
       [](TreeBuilder& tree, const std::string&) {
         tree.File("c/m/a/orig", std::string(700, 'o')).Dir("c/m/b");
         std::filesystem::create_hard_link(tree.Path("c/m/a/orig"), tree.Path("c/m/b/same"));
         std::filesystem::create_hard_link(tree.Path("c/m/a/orig"), tree.Path("c/m/same2"));
         std::filesystem::create_hard_link(tree.Path("c/m/a/orig"), tree.Path("c/x"));
       },
       {"m", "x"},
       nullptr,
       "D:\\"},
      {"links to directories and files, in the tree and out of it: empty files",
       [](TreeBuilder& tree, const std::string& outside) {
         std::filesystem::create_directories(outside + "/victim/deep");
         TreeBuilder(outside).File("victim/big", std::string(90000, 'v'));
         tree.File("c/m/deep/f", "123")
             .Link("c/m/up", "..")
             .Link("c/m/deep/self", ".")
             .Link("c/m/out", outside + "/victim")
             .Link("c/m/deep/bigfile", outside + "/victim/big")
             .Link("c/m/dangling", outside + "/nothing");
       },
       {"m"},
       nullptr,
       "D:\\"},
      {"a deep chain",
       [](TreeBuilder& tree, const std::string&) {
         std::string path = "c/m";
         for (int level = 0; level < 40; ++level) {
           path += "/l" + std::to_string(level);
           tree.File(path + "/f", std::string(static_cast<std::size_t>(level * 30), 'd'));
         }
       },
       {"m"},
       nullptr,
       "D:\\"},
      {"the pane's filter applies below the marks",
       [](TreeBuilder& tree, const std::string&) {
         tree.File("c/m/x.txt", "12345")
             .File("c/m/y.dat", std::string(900, 'y'))
             .File("c/m/sub/z.TXT", "zz")
             .File("c/m/sub/w.dat", std::string(800, 'w'))
             .File("c/m/.versteckt.txt", std::string(600, 'v'))
             .Dir("c/m/sub/leer.dat");
       },
       {"m"},
       "*.txt",
       "D:\\"},
  };
  for (const auto& t : trees) {
    SCOPED_TRACE(t.name);
    const std::size_t boxes = windows_.messageBoxes().size();
    Fresh();
    std::filesystem::remove_all(Outside("victim"));
    t.make(tree_, temp_.path());
    PaneState& pane = panes_->panes[0];
    pane.filterOn = t.filter != nullptr;
    pane.filter.pattern = t.filter != nullptr ? t.filter : "";
    Load(0, "C:\\");
    Load(1, t.receiving);
    SetActive(0);
    MarkNames(0, t.marked);
    SetClusters(4, 4, 100000);
    for (const std::uint8_t action : {kCountBytes, kCopyTest}) {
      const std::string expected = OneThreadCount(action);
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(CommandBox(action), expected)
          << (action == kCountBytes ? "Bytes zählen" : "Kopieren Testen");
      EXPECT_EQ(MarkedNames(0), t.marked);
    }
    EXPECT_EQ(windows_.messageBoxes().size(), boxes + 2) << "no error on the way";
  }
}


// m holds only bad, so the readers read m, then bad: their calls are the same in every run.
// bad fails as a whole (its search is turned to a directory that is not there) or half way
// (its third entry); the report names it with Retry and Cancel, as the walk in one thread
// did. Retry reads it whole again and counts it once; Cancel ends the count with what was
// counted, and the marked file after m is not counted.
TEST_F(CountReadersTest, AnUnreadableDirectoryIsReportedAndReadAgainOrEndsTheCount) {
  const struct {
    const char* name;
    bool halfWay;
    MessageResult answer;
    const char* error;
  } cases[] = {
      {"its search fails, Retry", false, MessageResult::Retry, "Pfad nicht gefunden"},
      {"its search fails, Cancel", false, MessageResult::Cancel, "Pfad nicht gefunden"},
      {"it fails half way, Retry", true, MessageResult::Retry, "Zugriff verweigert"},
      {"it fails half way, Cancel", true, MessageResult::Cancel, "Zugriff verweigert"},
  };
  for (int file = 0; file < 10; ++file) tree_.File("c/m/bad/f" + std::to_string(file), "1");
  tree_.File("c/zz", std::string(100000, 'z'));
  Load(0, "C:\\");
  ASSERT_EQ(Names(0), (std::vector<std::string>{"m", "zz"}));
  MarkNames(0, {"m", "zz"});
  const std::string whole = OneThreadCount(kCountBytes);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t boxes = windows_.messageBoxes().size();
    std::atomic<bool> turned{false};  // the rewrite runs on the readers
    if (c.halfWay) {
      // Only the readers search on: m's search makes three calls, bad's third entry fails.
      faulty_->FailCall(FsOperation::kFindNext, 6, dos::kAccessDenied);
    } else {
      faulty_->SetFindFirstRewrite([&](std::string_view pattern) {
        return pattern == "C:\\m\\bad\\*.*" && !turned.exchange(true)
                   ? std::string("C:\\m\\bad\\nicht-da\\*.*")
                   : std::string(pattern);
      });
    }
    windows_.queueMessageBoxAnswer(c.answer);
    RunAction(kCountBytes);
    faulty_->ClearFaults();
    faulty_->SetFindFirstRewrite(nullptr);
    ASSERT_EQ(windows_.messageBoxes().size(), boxes + 2);
    const MessageBoxRecord& error = windows_.messageBoxes()[boxes];
    EXPECT_EQ(error.text,
              "Fehler bei der Bearbeitung von\r\n\r\nC:\\m\\bad\r\n\r\n" + std::string(c.error));
    EXPECT_EQ(error.buttons, MessageButtons::RetryCancel);
    const std::string report = windows_.messageBoxes().back().text;
    if (c.answer == MessageResult::Retry) {
      EXPECT_EQ(report, whole) << "bad counted once, whole";
    } else {
      EXPECT_LT(ReportedBytes(report), 100000u) << "the count went on after Cancel:\n" << report;
      EXPECT_NE(report.find("_________2 Verzeichnisse"), std::string::npos) << report;
    }
    EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"m", "zz"}));
  }
}

// The tree changes while it is counted, right before the directory a change is in is read:
// the readers meet what a walk in one thread meets, and report what it reports. A directory
// gone is reported, and comes back while the user looks at the report: Retry counts it.
TEST_F(CountReadersTest, ATreeChangingDuringTheCountIsSeenAsTheWalkInOneThreadSeesIt) {
  const struct {
    const char* name;
    const char* before;  // the directory about to be read
    void (*change)(TreeBuilder& tree, const std::string& outside);
    void (*back)(TreeBuilder& tree, const std::string& outside);  // while a report is up
  } cases[] = {
      {"a file written into it", "C:\\m\\a\\*.*",
       [](TreeBuilder& tree, const std::string&) {
         tree.File("c/m/a/neu", std::string(5000, 'n'));
       },
       nullptr},
      {"a file removed from it", "C:\\m\\a\\*.*",
       [](TreeBuilder& tree, const std::string&) {
         std::filesystem::remove(tree.Path("c/m/a/eins"));
       },
       nullptr},
      {"it went away after its parent listed it", "C:\\m\\a\\b\\*.*",
       [](TreeBuilder& tree, const std::string& outside) {
         std::filesystem::rename(tree.Path("c/m/a/b"), outside + "/b");
       },
       [](TreeBuilder& tree, const std::string& outside) {
         std::filesystem::rename(outside + "/b", tree.Path("c/m/a/b"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> texts[2];  // the walk in one thread's boxes, the command's
    for (int run = 0; run < 2; ++run) {
      Fresh();
      std::filesystem::remove_all(Outside("b"));
      tree_.File("c/m/a/eins", std::string(700, 'e'))
          .File("c/m/a/b/zwei", std::string(900, 'z'))
          .File("c/m/a/b/c/drei", "3")
          .File("c/m/daneben/vier", "44");
      Load(0, "C:\\");
      MarkNames(0, {"m"});
      std::atomic<bool> changed{false};  // the hook runs on the readers
      faulty_->SetFindFirstHook([&](std::string_view pattern) {
        if (pattern == c.before && !changed.exchange(true)) c.change(tree_, temp_.path());
      });
      bool back = false;
      if (c.back != nullptr) {
        windows_.queueMessageBoxAnswer(MessageResult::Retry);
        windows_.setMessageBoxHook([&](std::string_view text) {
          if (text.rfind("Fehler bei", 0) == 0 && !std::exchange(back, true)) {
            c.back(tree_, temp_.path());
          }
        });
      }
      const std::size_t boxes = windows_.messageBoxes().size();
      if (run == 0) {
        const std::string report = OneThreadCount(kCountBytes);
        for (std::size_t i = boxes; i < windows_.messageBoxes().size(); ++i) {
          texts[0].push_back(windows_.messageBoxes()[i].text);
        }
        texts[0].push_back(report);
      } else {
        RunAction(kCountBytes);
        for (std::size_t i = boxes; i < windows_.messageBoxes().size(); ++i) {
          texts[1].push_back(windows_.messageBoxes()[i].text);
        }
      }
      faulty_->SetFindFirstHook(nullptr);
      windows_.setMessageBoxHook(nullptr);
      EXPECT_TRUE(changed);
      EXPECT_EQ(back, c.back != nullptr) << "the directory gone was not reported";
    }
    EXPECT_EQ(texts[1], texts[0]);
  }
}

// A directory whose search is held until the test lets it go on, so that Abbruch comes while
// a reader is inside it, whatever the machine's speed; every search is noted.
class HeldSearch {
 public:
  HeldSearch(FaultyFileSystem& files, std::string pattern) : pattern_(std::move(pattern)) {
    files.SetFindFirstHook([this](std::string_view pattern) {
      std::unique_lock<std::mutex> lock(mutex_);
      searched_.emplace(pattern);
      if (pattern != pattern_) return;
      entered_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return open_; });
    });
  }
  // Waits until a reader is inside the held search (or no longer than a few seconds).
  bool Entered() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return entered_; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  std::set<std::string> Searched() {
    std::lock_guard<std::mutex> lock(mutex_);
    return searched_;
  }

 private:
  std::string pattern_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool open_ = false;
  std::set<std::string> searched_;
};

// m holds big (20 directories of a file each) and eins, zz is marked after m; the search of
// big is held until the test lets it go on. The first look at the window is at m, the second
// (second_) at zz, while a reader is held in big: there ClickWhileHeld clicks.
class HeldCountTest : public CountReadersTest {
 protected:
  HeldCountTest() {
    for (int sub = 0; sub < 20; ++sub) tree_.File("c/m/big/s" + std::to_string(sub) + "/f", "f");
    tree_.File("c/m/eins", "1").File("c/zz", std::string(100000, 'z'));
    Load(0, "C:\\");
    MarkNames(0, {"m", "zz"});
    second_ = windows_.pumps() + 2;
  }

  void ClickWhileHeld(int id) {
    windows_.atPump(second_, [this] { entered_ = held_.Entered(); });
    windows_.clickModelessAtPump("BusyInfo", second_, id);
    windows_.atPump(second_, [this] { held_.Open(); });
  }

  bool ReadBelowBig() {
    for (const std::string& pattern : held_.Searched()) {
      if (pattern.find("\\big\\s") != std::string::npos) return true;
    }
    return false;
  }

  HeldSearch held_{*faulty_, "C:\\m\\big\\*.*"};
  int second_ = 0;
  bool entered_ = false;
};

TEST_F(HeldCountTest, AbbruchStopsTheReadersAndReportsWhatWasCounted) {
  ClickWhileHeld(kProgressAbort);
  RunAction(kCountBytes);
  held_.Open();
  EXPECT_TRUE(entered_);
  EXPECT_FALSE(ReadBelowBig()) << "big's directories were read after Abbruch";
  const DialogRecord* progress = windows_.lastDialog("BusyInfo");
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->closed);
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  // m, big and eins; of big what the held reader read as Abbruch came: its 20 directories as
  // entries, none of their files; zz never.
  EXPECT_EQ(texts[0].rfind("_________1 Bytes belegt durch\r\n"
                           "________22 Verzeichnisse und\r\n"
                           "_________1 Dateien\r\n", 0), 0u) << texts[0];
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"m", "zz"}));
  EXPECT_FALSE(panes_->walkRunning);
  EXPECT_EQ(windows_.cursor(), CursorShape::Arrow);
}


TEST_F(HeldCountTest, PauseHoldsTheReadersAndWeiterFinishesTheCount) {
  ClickWhileHeld(kProgressPause);
  bool readWhilePaused = true;
  windows_.atPump(second_ + 3, [&] {
    // Once big is read, its 20 directories wait for Weiter.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    readWhilePaused = ReadBelowBig();
  });
  windows_.clickModelessAtPump("BusyInfo", second_ + 6, kProgressPause);  // Weiter
  RunAction(kCountBytes);
  held_.Open();
  EXPECT_TRUE(entered_);
  EXPECT_FALSE(readWhilePaused) << "the readers went on while the window was paused";
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("____100021 Bytes belegt (=97,7KB) durch\r\n"
                           "________22 Verzeichnisse und\r\n"
                           "________22 Dateien\r\n", 0), 0u) << texts[0];
}


// Cancel at a directory that cannot be read, in the second of two marked trees, while a reader
// is still inside the first (its search held until the report is up): the first tree is
// counted to its end, as the walk in one thread had counted it before it came to the second.
TEST_F(CountReadersTest, CancelInALaterTreeStillCountsTheTreesBeforeItWhole) {
  tree_.File("c/a/eins", std::string(1000, 'e'))
      .File("c/a/sub/zwei", std::string(3000, 'z'))
      .File("c/a/sub/tief/drei", std::string(5000, 'd'))
      .File("c/b/bad/vier", "4");
  Load(0, "C:\\");
  ASSERT_EQ(Names(0), (std::vector<std::string>{"a", "b"}));
  MarkNames(0, {"a", "b"});
  std::string texts[2];  // the walk in one thread's report, the command's
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "one thread" : "readers");
    faulty_->SetFindFirstRewrite([](std::string_view pattern) {
      return pattern == "C:\\b\\bad\\*.*"
                 ? std::string("C:\\b\\bad\\nicht-da\\*.*")
                 : std::string(pattern);
    });
    std::unique_ptr<HeldSearch> held;
    if (run == 1) {
      held = std::make_unique<HeldSearch>(*faulty_, "C:\\a\\*.*");
      windows_.setMessageBoxHook([&](std::string_view text) {
        if (text.rfind("Fehler bei", 0) == 0) held->Open();
      });
    }
    windows_.queueMessageBoxAnswer(MessageResult::Cancel);
    const std::size_t boxes = windows_.messageBoxes().size();
    if (run == 0) {
      texts[0] = OneThreadCount(kCountBytes);
    } else {
      RunAction(kCountBytes);
      texts[1] = windows_.messageBoxes().back().text;
    }
    if (held) held->Open();
    faulty_->SetFindFirstRewrite(nullptr);
    faulty_->SetFindFirstHook(nullptr);
    windows_.setMessageBoxHook(nullptr);
    ASSERT_EQ(windows_.messageBoxes().size(), boxes + (run == 0 ? 1 : 2));
    EXPECT_EQ(windows_.messageBoxes()[boxes].text,
              "Fehler bei der Bearbeitung von\r\n\r\nC:\\b\\bad\r\n\r\nPfad nicht gefunden");
  }
  EXPECT_EQ(ReportedBytes(texts[0]), 9000u) << texts[0];
  EXPECT_EQ(texts[1], texts[0]);
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace fenrik

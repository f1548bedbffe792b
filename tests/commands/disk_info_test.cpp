// "Info Disk" and "Info System" on a real temporary drive C: with a chosen geometry: the
// whole-drive count (links, mount points, hidden files), its progress window after half a
// second, and the texts the boxes show.
#include "commands/disk_info.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "commands/command_fixture.h"
#include "commands/drive_count.h"
#include "config/action_names.h"
#include "host/host_drive_fixture.h"
#include "panes/progress_window.h"
#include "support/faulty_file_system.h"
#include "util/format.h"

namespace fenrik {
namespace {

constexpr std::uint8_t kInfoDisk = 37;
constexpr std::uint8_t kInfoSystem = 43;

class DiskInfoTest : public CommandFixture {
 protected:
  DiskInfoTest() {
    // 512-byte clusters, half of 1000 free.
    faulty_.SetGeometry(DriveGeometry{1, 500, 512, 1000});
    UseFileSystem(faulty_);
  }

  // The text of the one box the command showed, which must be a report.
  std::string Report() {
    const auto& boxes = windows_.messageBoxes();
    if (boxes.size() != 1) {
      ADD_FAILURE() << boxes.size() << " boxes";
      return "";
    }
    EXPECT_EQ(boxes[0].caption, "Fenrik-Information");
    EXPECT_EQ(boxes[0].icon, MessageIcon::None);
    EXPECT_EQ(boxes[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(boxes[0].owner, panes_->mainWindow);
    return boxes[0].text;
  }

  bool Holds(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
  }

  FaultyFileSystem faulty_{*host_};
};

TEST_F(DiskInfoTest, CountsTheWholeDriveWithoutFollowingLinks) {
  tree_.File("a.txt", "1")
      .File("sub/b", std::string(512, 'b'))
      .File("sub/c", std::string(513, 'c'))
      .File("sub/deep/x")
      .File(".versteckt", std::string(100, 'h'))
      .Link("sub/loop", "..")       // a loop: counted as an empty file, never entered
      .Link("lnk", "sub/b");        // a link to a file: empty as well
  ASSERT_DOS(dos::kOk, host_->SetVolumeLabel(3, "DATEN.123"));
  Load(0, "C:\\sub\\deep");  // the pane may show any directory of the drive
  RunAction(kInfoDisk);
  EXPECT_EQ(Report(),
            "Diskettenname: DATEN.123\r\n\r\n"
            "______1126 Bytes belegt (=1,1KB) durch\r\n"
            "_________2 Verzeichnisse und\r\n"
            "_________7 Dateien\r\n\r\n"
            "Zur Datenspeicherung werden\r\n"
            "_________7 Sektoren bzw.\r\n"
            "_________7 Cluster benötigt"
            "\r\n\r\nDavon für 1 versteckte Dateien:\r\n"
            "_______100 Bytes\r\n"
            "_________1 Sektoren\r\n"
            "_________1 Cluster"
            "\r\n\r\nDiskettenkapazität (50,0% belegt):\r\n"
            "____512000 Byte (=500,0KB)\r\n"
            "______1000 Sektoren\r\n"
            "______1000 Cluster\r\n"
            "____256000 Byte frei (=250,0KB)\r\n"
            "_______500 Sektoren frei\r\n"
            "_______500 Cluster frei");
  EXPECT_FALSE(windows_.lastDialog("BusyInfo")) << "a quick count shows no progress window";
  EXPECT_FALSE(panes_->walkRunning);
}

// A directory changed between its listing and its reading: swapped for a link to a tree
// outside the drive, or for another directory moved in; the count, whichever of its readers
// reads it, never takes in what was put there, and its report says that a directory could
// not be read. One that went away in between held nothing to count and is no failure.
TEST_F(DiskInfoTest, ACountReadsOnlyTheDirectoriesItListed) {
  const struct {
    const char* name;
    void (*change)(TreeBuilder& tree, TempDir& outside);
    bool told;
  } cases[] = {
      {"swapped for a link",
       [](TreeBuilder& tree, TempDir& outside) {
         std::filesystem::rename(tree.Path("top/inner"), outside.Path("aside"));
         std::filesystem::create_directory_symlink(outside.Path("victim"), tree.Path("top/inner"));
       },
       true},
      {"swapped for another directory",
       [](TreeBuilder& tree, TempDir& outside) {
         std::filesystem::rename(tree.Path("top/inner"), outside.Path("aside"));
         std::filesystem::rename(outside.Path("victim"), tree.Path("top/inner"));
       },
       true},
      {"gone",
       [](TreeBuilder& tree, TempDir& outside) {
         std::filesystem::rename(tree.Path("top/inner"), outside.Path("aside"));
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir outside;
    outside.WriteFile("victim/v1", "1");
    outside.WriteFile("victim/v2", "2");
    outside.WriteFile("victim/v3", "3");
    std::filesystem::remove_all(tree_.Path("top"));
    tree_.File("a.txt", "1").File("top/inner/f", "f");
    std::atomic<bool> swapped{false};  // the hook runs on the readers
    faulty_.SetFindFirstHook([&](std::string_view pattern) {
      if (pattern != "C:\\top\\inner\\*.*" || swapped.exchange(true)) return;
      c.change(tree_, outside);
    });
    const std::size_t first = windows_.messageBoxes().size();
    Load(0, "C:\\");
    RunAction(kInfoDisk);
    ASSERT_TRUE(swapped);
    ASSERT_EQ(windows_.messageBoxes().size(), first + 1);
    const std::string report = windows_.messageBoxes().back().text;
    EXPECT_TRUE(Holds(report, "_________1 Dateien\r\n")) << report;
    // The report as always, and after it the line for what could not be read.
    const std::string end = c.told ? "_______500 Cluster frei\r\n\r\n"
                                     "Nicht lesbar und nicht mitgezählt:\r\n"
                                     "_________1 Verzeichnisse"
                                   : "_______500 Cluster frei";
    EXPECT_TRUE(report.size() > end.size() &&
                report.compare(report.size() - end.size(), end.size(), end) == 0)
        << report;
    faulty_.SetFindFirstHook(nullptr);
    std::filesystem::remove_all(tree_.Path("top"));
  }
}

TEST_F(DiskInfoTest, AWideTreeIsCountedExactlyByTheReadersTogether) {
  // 60 directories of 5 directories of 3 files: the readers share the work and each
  // directory is counted once.
  std::uint64_t bytes = 0;
  for (int top = 0; top < 60; ++top) {
    for (int sub = 0; sub < 5; ++sub) {
      for (int file = 0; file < 3; ++file) {
        const std::string content(static_cast<std::size_t>(top + sub + file), 'x');
        tree_.File("t" + std::to_string(top) + "/s" + std::to_string(sub) + "/f" +
                       std::to_string(file),
                   content);
        bytes += content.size();
      }
    }
  }
  Load(0, "C:\\");
  RunAction(kInfoDisk);
  const std::string text = Report();
  EXPECT_TRUE(Holds(text, FormatDecimal(bytes, 10, '_') + " Bytes belegt")) << text;
  EXPECT_TRUE(Holds(text, "_______360 Verzeichnisse und\r\n_______900 Dateien\r\n")) << text;
}

TEST_F(DiskInfoTest, StoredHiddenAttributesCountAsHidden) {
  tree_.File("normal", "12").File("versteckt", "123").File("dir/auch", "1234");
  if (!tree_.DosAttributes("versteckt", kAttrHidden) ||
      !tree_.DosAttributes("dir/auch", kAttrHidden | kAttrSystem)) {
    GTEST_SKIP() << "this file system keeps no DOS attributes";
  }
  Load(0, "C:\\");
  RunAction(kInfoDisk);
  const std::string text = Report();
  EXPECT_TRUE(Holds(text, "_________3 Dateien\r\n")) << text;
  EXPECT_TRUE(Holds(text, "Davon für 2 versteckte Dateien:\r\n_________7 Bytes\r\n")) << text;
}

TEST_F(DiskInfoTest, AnotherFileSystemInsideTheDriveIsOneDirectory) {
  tree_.File("a", "x").Dir("tmp").Dir("self");
  ScopedMount tmpfs(tree_.Path("tmp"), "tmpfs", "size=1m");
  if (!tmpfs.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  tree_.File("tmp/inside", std::string(5000, 'i'));
  // The drive bound into itself: a loop a walk by device numbers alone would not see.
  const bool bound = mount(temp_.path().c_str(), tree_.Path("self").c_str(), nullptr, MS_BIND,
                           nullptr) == 0;
  Load(0, "C:\\");
  RunAction(kInfoDisk);
  if (bound) umount2(tree_.Path("self").c_str(), MNT_DETACH);
  const std::string text = Report();
  EXPECT_TRUE(Holds(text, "_________1 Bytes belegt durch")) << text;
  EXPECT_TRUE(Holds(text, "_________2 Verzeichnisse und")) << text;
  EXPECT_TRUE(Holds(text, "_________1 Dateien")) << text;
  if (!bound) std::cout << "[ SKIPPED  ] the bind mount part: cannot bind here\n";
}

// Holds the search of one directory until the test lets it go on, so that a count takes as
// long as a test needs, whatever the machine's speed.
class SearchGate {
 public:
  SearchGate(FaultyFileSystem& files, std::string pattern) : pattern_(std::move(pattern)) {
    files.SetFindFirstHook([this](std::string_view pattern) {
      if (pattern != pattern_) return;
      std::unique_lock<std::mutex> lock(mutex_);
      opened_.wait(lock, [this] { return open_; });
    });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }

 private:
  std::string pattern_;
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

class LongCountTest : public DiskInfoTest {
 protected:
  LongCountTest() {
    tree_.File("a", "a");
    for (int i = 0; i < 20; ++i) tree_.File("big/s" + std::to_string(i) + "/f", "f");
    Load(0, "C:\\");
    // A tenth of a second passes at every look at the clock.
    panes_->monotonicMilliseconds = [this] { return now_ += 100; };
  }
  ~LongCountTest() override { gate_.Open(); }

  std::int64_t now_ = 0;
  SearchGate gate_{faulty_, "C:\\big\\*.*"};
};

TEST_F(LongCountTest, ItsProgressShowsAfterHalfASecondAndAbbruchReportsWhatWasCounted) {
  const int first = windows_.pumps() + 1;
  windows_.clickModelessAtPump("BusyInfo", first, kProgressAbort);
  windows_.atPump(first, [this] { gate_.Open(); });
  RunAction(kInfoDisk);
  const DialogRecord* progress = windows_.lastDialog("BusyInfo");
  ASSERT_NE(progress, nullptr) << "shown once the count has run half a second";
  EXPECT_TRUE(progress->closed);
  EXPECT_EQ(progress->last.text(kProgressTitle), "Bytes werden gezählt");
  // The root and nothing else was read when the window showed: one directory of the two
  // known, one file, no total of files.
  EXPECT_EQ(progress->last.text(kProgressDirCount), "Verzeichnis 1 von 2");
  EXPECT_EQ(progress->last.text(kProgressFileCount), "Datei 1");
  const std::string text = Report();
  // big was read as Abbruch came, its 20 directories were not.
  EXPECT_TRUE(Holds(text, "________21 Verzeichnisse und\r\n_________1 Dateien\r\n")) << text;
  EXPECT_TRUE(Holds(text, "Diskettenkapazität")) << "the rest of the report stands:\n" << text;
  EXPECT_FALSE(panes_->walkRunning);
  EXPECT_EQ(windows_.cursor(), CursorShape::Arrow);
}

TEST_F(LongCountTest, PauseHoldsTheCountAndWeiterFinishesIt) {
  const int first = windows_.pumps() + 1;
  const int before = faulty_.Calls(FsOperation::kFindFirst);
  int whilePaused = -1;
  windows_.clickModelessAtPump("BusyInfo", first, kProgressPause);
  windows_.atPump(first, [this] { gate_.Open(); });
  windows_.atPump(first + 3, [&] {
    // Once big is read, its 20 directories wait for Weiter.
    for (int waited = 0; waited < 500 && faulty_.Calls(FsOperation::kFindFirst) < before + 2;
         ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    whilePaused = faulty_.Calls(FsOperation::kFindFirst);
  });
  windows_.clickModelessAtPump("BusyInfo", first + 6, kProgressPause);
  RunAction(kInfoDisk);
  EXPECT_EQ(whilePaused, before + 2) << "root and big, nothing more while paused";
  const std::string text = Report();
  EXPECT_TRUE(Holds(text, "________21 Verzeichnisse und\r\n________21 Dateien\r\n")) << text;
}

TEST_F(DiskInfoTest, WithoutALabelAndWithoutADriveLetter) {
  tree_.File("a", "xyz");
  Load(0, "C:\\");
  RunAction(kInfoDisk);
  EXPECT_TRUE(Holds(Report(), "Diskettenname: --- Keiner ---\r\n\r\n_________3 Bytes belegt"));

  // A path without a drive letter counts nothing and has no label line; the capacity is the
  // current drive's.
  SetPathText(*panes_, 0, "\\");
  RunAction(kInfoDisk);
  const std::string text = windows_.messageBoxes().back().text;
  EXPECT_EQ(text.rfind("_________0 Bytes belegt durch\r\n", 0), 0u) << text;
  EXPECT_TRUE(Holds(text, "(50,0% belegt)")) << text;
}

TEST_F(DiskInfoTest, AnUnmappedDriveReportsZerosWithoutDividingByThem) {
  faulty_.SetDriveGeometry(17, DriveGeometry{});  // what the host answers for Q:
  SetPathText(*panes_, 0, "Q:\\");
  RunAction(kInfoDisk);
  const std::string text = Report();
  EXPECT_TRUE(Holds(text, "Diskettenname: --- Keiner ---")) << text;
  EXPECT_TRUE(Holds(text, "Diskettenkapazität (0,0% belegt):\r\n_________0 Byte\r\n")) << text;
}

TEST_F(DiskInfoTest, DriveNumbersOfPaths) {
  EXPECT_EQ(DriveNumberOfPath("C:\\x"), 3);
  EXPECT_EQ(DriveNumberOfPath("a:"), 1);
  EXPECT_EQ(DriveNumberOfPath("z:\\"), 26);
  EXPECT_EQ(DriveNumberOfPath("\\DIR"), 0);
  EXPECT_EQ(DriveNumberOfPath(""), 0);
  EXPECT_EQ(DriveNumberOfPath("1:\\"), -1);
}

TEST_F(DiskInfoTest, InfoSystemShowsTheMomentAndTheMemory) {
  system_.now = DosDateTime{1994, 3, 1, 9, 5, 3};
  system_.memory = MemoryState{2000, 8000};
  RunAction(kInfoSystem);
  EXPECT_EQ(Report(),
            "Datum: \t01.03.1994\r\nUhrzeit: \t09:05:03\r\n\r\n"
            "Speicher: 2000Byte (=2,0KB) frei\r\nSystemressourcen: 25% frei");
}

}  // namespace
}  // namespace fenrik

// "Papierkorb" on a real temporary drive: the entries are renamed into the trash of their file
// system with an info file the desktop reads, or stay where they are.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "host/host_drive_fixture.h"

namespace fenrik {
namespace {

constexpr std::uint8_t kTrash = 57;

class TrashTest : public CommandFixture {
 protected:
  TrashTest() { setenv("XDG_DATA_HOME", data_.path().c_str(), 1); }
  ~TrashTest() override { unsetenv("XDG_DATA_HOME"); }

  void Answer(bool yes) {
    windows_.queueDialog("Ask", {yes ? DialogAction::Ok() : DialogAction::Cancel()});
  }
  void Trash(const std::vector<std::string>& marked) {
    MarkNames(0, marked);
    Answer(true);
    RunAction(kTrash);
  }
  // The names of the "Fehler bei der Bearbeitung von" boxes and their reasons.
  std::vector<std::string> Reports() const {
    const std::string head = "Fehler bei der Bearbeitung von\r\n\r\n";
    std::vector<std::string> reports;
    for (const std::string& text : BoxTexts()) {
      if (text.rfind(head, 0) == 0) reports.push_back(text.substr(head.size()));
    }
    return reports;
  }
  static std::string Read(const std::string& path) {
    std::string text;
    if (FILE* const file = std::fopen(path.c_str(), "rb")) {
      char buffer[4096];
      std::size_t got = 0;
      while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
      std::fclose(file);
    }
    return text;
  }
  static bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
  }
  // The info file's text with its date replaced by "DATE" once it has the right form.
  static std::string InfoWithoutDate(const std::string& path) {
    static const std::regex date("DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
    return std::regex_replace(Read(path), date, "DeletionDate=DATE\n");
  }
  std::string HomeTrash(const std::string& relative) const {
    return data_.path() + "/Trash/" + relative;
  }

  TempDir data_;  // $XDG_DATA_HOME, on the drive's file system but outside the drive
};

TEST_F(TrashTest, MarkedFilesAndDirectoriesGoToTheHomeTrashWithTheirInfoAndSizes) {
  tree_.File("Bericht 1.txt", "abc").File("Alt/a.txt", "12345").File("Alt/sub/b.txt", "xy");
  tree_.File("bleibt.txt");
  Load(0, "C:\\");
  Trash({"Bericht 1.txt", "Alt"});
  EXPECT_EQ(windows_.dialogs().front().opened.text(100),
            "Markierte Einträge in den Papierkorb verschieben?");
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(Names(0), std::vector<std::string>{"bleibt.txt"});
  EXPECT_TRUE(MarkedNames(0).empty());
  EXPECT_FALSE(Exists(tree_.Path("Alt")));
  EXPECT_EQ(Read(HomeTrash("files/Bericht 1.txt")), "abc");
  EXPECT_EQ(Read(HomeTrash("files/Alt/sub/b.txt")), "xy");
  EXPECT_EQ(InfoWithoutDate(HomeTrash("info/Bericht 1.txt.trashinfo")),
            "[Trash Info]\nPath=" + tree_.Path("Bericht%201.txt") + "\nDeletionDate=DATE\n");
  EXPECT_EQ(InfoWithoutDate(HomeTrash("info/Alt.trashinfo")),
            "[Trash Info]\nPath=" + tree_.Path("Alt") + "\nDeletionDate=DATE\n");
  struct stat info;
  ASSERT_EQ(stat(HomeTrash("info/Alt.trashinfo").c_str(), &info), 0);
  host_->WaitForDirectorySizes();  // counted beside the walk
  EXPECT_EQ(Read(HomeTrash("directorysizes")),
            "7 " + std::to_string(info.st_mtim.tv_sec) + " Alt\n");
  EXPECT_EQ(Status(0).substr(0, 22), "000/000 Dirs 000/001 F");
}

// Many entries in one command: their info files are written ahead in batches, and the trash
// ends with one info file beside each entry that went and none for those that did not: the
// directory a pane shows, and every entry after a failure the user answers with Abbruch
// (another program deleted f125.txt; the files after it were already prepared).
TEST_F(TrashTest, ManyEntriesGoEachBesideItsInfoAndThoseThatStayLeaveNone) {
  std::vector<std::string> names;
  for (int i = 0; i < 70; ++i) {
    names.push_back("f" + std::to_string(100 + i) + ".txt");
    tree_.File(names.back(), "x");
  }
  tree_.File("d/sub/x.txt");
  Load(1, "C:\\d\\sub");
  Load(0, "C:\\");
  std::vector<std::string> marked = names;
  marked.push_back("d");
  MarkNames(0, marked);
  std::filesystem::remove(tree_.Path("f125.txt"));
  Answer(true);
  RunAction(kTrash);  // the report of f125.txt is answered with Abbruch
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].substr(0, 10), "f125.txt\r\n");
  const std::vector<std::string> went(names.begin(), names.begin() + 25);
  std::vector<std::string> stayed = {"d"};
  stayed.insert(stayed.end(), names.begin() + 25, names.end());
  EXPECT_EQ(Names(0), stayed);
  std::vector<std::string> inFiles, infos;
  for (const auto& entry : std::filesystem::directory_iterator(HomeTrash("files"))) {
    inFiles.push_back(entry.path().filename().string());
  }
  for (const auto& entry : std::filesystem::directory_iterator(HomeTrash("info"))) {
    infos.push_back(entry.path().filename().string());
  }
  std::sort(inFiles.begin(), inFiles.end());
  std::sort(infos.begin(), infos.end());
  EXPECT_EQ(inFiles, went);
  ASSERT_EQ(infos.size(), went.size()) << "an info file for each entry that went, no other";
  for (std::size_t i = 0; i < went.size(); ++i) {
    EXPECT_EQ(infos[i], went[i] + ".trashinfo");
    EXPECT_EQ(InfoWithoutDate(HomeTrash("info/" + infos[i])),
              "[Trash Info]\nPath=" + tree_.Path(went[i]) + "\nDeletionDate=DATE\n");
  }
}

TEST_F(TrashTest, ASecondEntryOfTheSameNameGetsANumberAndNoneIsReplaced) {
  tree_.File("a.txt", "first");
  Load(0, "C:\\");
  Trash({"a.txt"});
  tree_.File("a.txt", "second");
  Load(0, "C:\\");
  Trash({"a.txt"});
  EXPECT_EQ(Read(HomeTrash("files/a.txt")), "first");
  EXPECT_EQ(Read(HomeTrash("files/a.txt.2")), "second");
  EXPECT_TRUE(Exists(HomeTrash("info/a.txt.2.trashinfo")));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(TrashTest, NoAndAReadOnlyFileRefusedKeepEverythingMarked) {
  tree_.File("a.txt").File("ro.txt").Mode("ro.txt", 0444);
  Load(0, "C:\\");
  MarkNames(0, {"a.txt", "ro.txt"});
  Answer(false);
  RunAction(kTrash);
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"a.txt", "ro.txt"}));
  Answer(true);   // the trash
  Answer(false);  // not the read-only file
  RunAction(kTrash);
  EXPECT_EQ(windows_.lastDialog("Ask")->opened.text(102),
            "ist schreibgeschützt. Trotzdem in den Papierkorb verschieben?");
  EXPECT_EQ(Names(0), std::vector<std::string>{"ro.txt"});
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"ro.txt"});
  EXPECT_TRUE(Exists(HomeTrash("files/a.txt")));
}

TEST_F(TrashTest, TheDirectoryAPaneShowsStaysAndSaysWhy) {
  tree_.File("d/sub/x.txt").File("e.txt");
  Load(1, "C:\\d\\sub");
  Load(0, "C:\\");
  Trash({"d", "e.txt"});
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find("kann nicht in den Papierkorb"), std::string::npos);
  EXPECT_TRUE(Exists(tree_.Path("d/sub/x.txt")));
  EXPECT_EQ(Names(0), std::vector<std::string>{"d"});
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"d"});
  EXPECT_TRUE(Exists(HomeTrash("files/e.txt")));
}

// A pane that reached its directory through a link still holds it: the directory, and every
// one above it on the disk, stays whatever the pane's path text says.
struct HeldCase {
  const char* what;
  const char* link;     // made in the drive's root, pointing at target
  const char* target;
  const char* shown;    // pane 1's path
  const char* trashed;  // the directory marked in pane 0
  const char* from;     // pane 0's path
};

TEST_F(TrashTest, ADirectoryAPaneShowsThroughALinkStays) {
  const HeldCase cases[] = {
      {"the pane's directory lies in it", "zu", "d", "C:\\zu\\sub", "d", "C:\\"},
      {"a link straight into its subdirectory", "tief", "d/sub", "C:\\tief", "d", "C:\\"},
      {"the shown directory itself", "tief", "d/sub", "C:\\tief", "sub", "C:\\d"},
  };
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(c.what);
    tree_.File("d/sub/x.txt").File("d/e.txt").Link(c.link, c.target);
    Load(1, c.shown);
    Load(0, c.from);
    const std::size_t before = BoxTexts().size();
    Trash({c.trashed});
    ASSERT_EQ(BoxTexts().size(), before + 1);
    EXPECT_NE(BoxTexts().back().find("kann nicht in den Papierkorb"), std::string::npos);
    EXPECT_TRUE(Exists(tree_.Path("d/sub/x.txt")));
    EXPECT_EQ(MarkedNames(0), std::vector<std::string>{c.trashed});
    EXPECT_EQ(Names(1), std::vector<std::string>{"x.txt"});
    ASSERT_EQ(unlink(tree_.Path(c.link).c_str()), 0);
  }
}

// A directory that holds the trash (the home directory's ".local", say) cannot go into it:
// it stays, and the report gives a reason instead of a platform number.
TEST_F(TrashTest, ADirectoryHoldingTheTrashStaysAndSaysWhy) {
  tree_.File("daten/x.txt", "x");
  setenv("XDG_DATA_HOME", tree_.Path("daten/share").c_str(), 1);
  tree_.File("y.txt", "y");
  Load(0, "C:\\");
  Trash({"y.txt"});  // makes the trash in daten/share
  ASSERT_TRUE(Exists(tree_.Path("daten/share/Trash/files/y.txt")));
  Trash({"daten"});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "daten\r\n\r\nZugriff verweigert");
  EXPECT_EQ(Read(tree_.Path("daten/x.txt")), "x");
  EXPECT_FALSE(Exists(tree_.Path("daten/share/Trash/info/daten.trashinfo")));
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"daten"});
}

// Another file system: its own top directory holds the trash, and the info file names the
// entry relative to it. A ".Trash" that is a link or not sticky is never used.
struct TopCase {
  const char* what;
  const char* prepare;  // "", "sticky", "plain" or "link"
  const char* trash;    // below the mount point
};

TEST_F(TrashTest, OnAnotherFileSystemTheTopDirectorysTrashIsUsed) {
  const std::string uid = std::to_string(geteuid());
  const TopCase cases[] = {
      {"no .Trash", "", ".Trash-"},
      {"sticky .Trash", "sticky", ".Trash/"},
      {".Trash without sticky bit", "plain", ".Trash-"},
      {".Trash a link to a sticky directory", "link", ".Trash-"},
  };
  for (const TopCase& c : cases) {
    SCOPED_TRACE(c.what);
    tree_.Dir("mnt").Dir("elsewhere");
    ScopedMount mount(tree_.Path("mnt"), "tmpfs", "size=1m");
    if (!mount.mounted()) GTEST_SKIP() << "cannot mount tmpfs here";
    const std::string prepare = c.prepare;
    if (prepare == "sticky" || prepare == "plain") {
      tree_.Dir("mnt/.Trash").Mode("mnt/.Trash", prepare == "sticky" ? 01777 : 0777);
    } else if (prepare == "link") {
      tree_.Mode("elsewhere", 01777).Link("mnt/.Trash", "../elsewhere");
    }
    tree_.File("mnt/Fotos/Bild 1.jpg", "jpg");
    Load(0, "C:\\mnt\\Fotos");
    Trash({"Bild 1.jpg"});
    EXPECT_TRUE(Reports().empty());
    const std::string trash = tree_.Path("mnt/" + std::string(c.trash) + uid);
    EXPECT_EQ(Read(trash + "/files/Bild 1.jpg"), "jpg");
    EXPECT_EQ(InfoWithoutDate(trash + "/info/Bild 1.jpg.trashinfo"),
              "[Trash Info]\nPath=Fotos/Bild%201.jpg\nDeletionDate=DATE\n");
    EXPECT_FALSE(Exists(tree_.Path("elsewhere/" + uid)));
    EXPECT_FALSE(Exists(HomeTrash("files/Bild 1.jpg")));
  }
}

// A pane that reached the file system through a link into one of its directories: the trash
// is still the one in the file system's top directory, where the desktop looks for it, and the
// info file names the entry's real place below it. Taking the link's directory for the top
// would hide the entry in a trash no desktop lists.
TEST_F(TrashTest, ThroughALinkIntoTheFileSystemTheTrashIsStillInItsTopDirectory) {
  const std::string uid = std::to_string(geteuid());
  tree_.Dir("mnt");
  ScopedMount mount(tree_.Path("mnt"), "tmpfs", "size=1m");
  if (!mount.mounted()) GTEST_SKIP() << "cannot mount tmpfs here";
  tree_.File("mnt/Fotos/2026/Bild 1.jpg", "jpg").Link("fotos", "mnt/Fotos");
  Load(0, "C:\\fotos\\2026");
  Trash({"Bild 1.jpg"});
  EXPECT_TRUE(Reports().empty());
  const std::string trash = tree_.Path("mnt/.Trash-" + uid);
  EXPECT_EQ(Read(trash + "/files/Bild 1.jpg"), "jpg");
  EXPECT_EQ(InfoWithoutDate(trash + "/info/Bild 1.jpg.trashinfo"),
            "[Trash Info]\nPath=Fotos/2026/Bild%201.jpg\nDeletionDate=DATE\n");
  EXPECT_FALSE(Exists(tree_.Path("mnt/Fotos/.Trash-" + uid)));
}

// Where no trash can be made on the entry's file system, nothing is copied and nothing is
// deleted: the entry is reported and stays marked, the walk goes on.
TEST_F(TrashTest, WithoutAUsableTrashTheEntryStaysAndIsReported) {
  tree_.Dir("mnt").File("here.txt");
  ScopedMount mount(tree_.Path("mnt"), "tmpfs", "size=1m");
  if (!mount.mounted()) GTEST_SKIP() << "cannot mount tmpfs here";
  tree_.File("mnt/.Trash-" + std::to_string(geteuid()), "no directory").File("mnt/x.txt", "x");
  Load(0, "C:\\mnt");
  MarkNames(0, {"x.txt"});
  Answer(true);
  RunAction(kTrash);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "x.txt\r\n\r\nKein Papierkorb auf diesem Dateisystem (nichts gelöscht)");
  EXPECT_EQ(Read(tree_.Path("mnt/x.txt")), "x");
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"x.txt"});
}

// "Alle überspringen" stands for the rest of the walk, for an entry without a trash too.
TEST_F(TrashTest, AfterAlleUeberspringenAnEntryWithoutATrashIsPassedByInSilence) {
  tree_.Dir("mnt");
  ScopedMount mount(tree_.Path("mnt"), "tmpfs", "size=1m");
  if (!mount.mounted()) GTEST_SKIP() << "cannot mount tmpfs here";
  tree_.Dir("mnt/sub");
  ScopedMount inner(tree_.Path("mnt/sub"), "tmpfs", "size=1m");
  ASSERT_TRUE(inner.mounted());
  tree_.File("mnt/.Trash-" + std::to_string(geteuid()), "no directory").File("mnt/x.txt", "x");
  Load(0, "C:\\mnt");
  MarkNames(0, {"sub", "x.txt"});
  Answer(true);
  windows_.queueMessageBoxAnswer(MessageResult::SkipAll);  // the mount point is refused
  RunAction(kTrash);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "sub\r\n\r\nZugriff verweigert");
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"sub", "x.txt"}));
  EXPECT_EQ(Read(tree_.Path("mnt/x.txt")), "x");
}

// The trash is there, but its info file cannot be written: the report says what failed (not
// that there is no trash), nothing is moved and no half-written info file is left.
TEST_F(TrashTest, AnInfoFileThatCannotBeWrittenIsReportedForWhatFailed) {
  struct Case {
    const char* what;
    const char* reason;
  };
  const Case cases[] = {
      {"a full disk", "Schreibfehler"},
      {"a read-only file system", "Zugriff verweigert"},
  };
  const std::string trash = ".Trash-" + std::to_string(geteuid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree_.Dir("mnt");
    ScopedMount mount(tree_.Path("mnt"), "tmpfs", "size=64k");
    if (!mount.mounted()) GTEST_SKIP() << "cannot mount tmpfs here";
    tree_.Dir("mnt/" + trash + "/files").Dir("mnt/" + trash + "/info").File("mnt/x.txt", "x");
    tree_.File("mnt/y.txt", "y").Mode("mnt/" + trash, 0700).Mode("mnt/" + trash + "/files", 0700);
    tree_.Mode("mnt/" + trash + "/info", 0700);
    if (std::string(c.what) == "a full disk") {
      FILE* const fill = std::fopen(tree_.Path("mnt/fill").c_str(), "wb");
      ASSERT_NE(fill, nullptr);
      const std::string block(4096, 'f');
      while (std::fwrite(block.data(), 1, block.size(), fill) == block.size()) {
      }
      std::fclose(fill);
    } else {
      ASSERT_EQ(::mount("none", tree_.Path("mnt").c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                      "size=64k"),
                0);
    }
    Load(0, "C:\\mnt");
    const std::size_t before = Reports().size();
    MarkNames(0, {"x.txt", "y.txt"});
    Answer(true);
    // Überspringen goes on with the next entry, as in Lösche; Abbruch (by default) stops.
    windows_.queueMessageBoxAnswer(MessageResult::Skip);
    RunAction(kTrash);
    ASSERT_EQ(Reports().size(), before + 2);
    EXPECT_EQ(Reports()[before], "x.txt\r\n\r\n" + std::string(c.reason));
    EXPECT_EQ(Reports()[before + 1], "y.txt\r\n\r\n" + std::string(c.reason));
    EXPECT_EQ(Read(tree_.Path("mnt/x.txt")), "x");
    EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"x.txt", "y.txt"}));
    EXPECT_FALSE(Exists(tree_.Path("mnt/" + trash + "/info/x.txt.trashinfo")));
    EXPECT_FALSE(Exists(tree_.Path("mnt/" + trash + "/files/x.txt")));
  }
}

}  // namespace
}  // namespace fenrik

// Drives: path resolution, current drive and directories, free space, geometry, labels.
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "host/host_drive_fixture.h"

namespace fenrik {
namespace {

// Drives HostFileSystem against temporary directories and compares each answer with a host path, a
// DOS code or the text of the ini file. Most tests build a DriveTable, hand it over with a start
// directory and then work through the public calls; path resolution is also tested directly on a
// DriveState filled in by hand. Indexes into the table count from 0 for A:, while the public calls
// count from 1 and take 0 as the current drive, so T: is index 19 but drive 20. Changing the
// current directory moves the whole process, which WorkingDirectory reads back, giving an empty
// string if getcwd fails.
std::string WorkingDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

// The change to T:\DIR gives the relative rows their base: "Sub" and "T:Sub" both start there,
// while "\top" starts at the root.
TEST_F(HostDriveTest, DosPathsToHostPaths) {
  temp.MakeDirectory("DIR/Sub");
  ASSERT_DOS(dos::kOk, files.ChangeDirectory("T:\\DIR"));
  struct Row {
    const char* dos;
    const char* below;  // host path below the drive's root
  };
  const Row rows[] = {
      {"T:\\DIR\\Sub", "/DIR/Sub"},
      {"t:\\DIR\\Sub", "/DIR/Sub"},       // drive letters without case
      {"T:/DIR/Sub/", "/DIR/Sub"},        // '/' separates too
      {"T:\\DIR\\.\\Sub\\..\\Sub", "/DIR/Sub"},
      {"T:\\..\\..\\DIR", "/DIR"},        // never above the drive's root
      {"Sub", "/DIR/Sub"},                // relative to the current directory
      {"T:Sub", "/DIR/Sub"},              // drive-relative
      {"\\top", "/top"},
      {"T:\\", ""},
  };
  for (const Row& row : rows) {
    std::string host;
    ASSERT_DOS(dos::kOk, files.DosToHost(row.dos, host)) << row.dos;
    EXPECT_EQ(host, temp.path() + row.below) << row.dos;
  }
  std::string host;
  EXPECT_DOS(dos::kPathNotFound, files.DosToHost("Q:\\x", host));
  EXPECT_DOS(dos::kPathNotFound, files.DosToHost("T:\\" + std::string(256, 'n'), host))
      << "a name over 255 bytes";
  // Each round adds 9 bytes to the 2 of "T:", so the loop ends at 467 names and 4205 bytes, too
  // long even before the root is put in front.
  std::string deep = "T:";
  while (deep.size() < 4200) deep += "\\abcdefgh";
  EXPECT_DOS(dos::kPathNotFound, files.DosToHost(deep, host)) << "a path over 4095 bytes";
  SearchResult entry;
  EXPECT_DOS(dos::kPathNotFound, LookupEntry(files, deep, entry));
}

// Every field of a resolved path, on roots with and without a trailing '/', below the root
// and above it, with the current directory of the drive and with the stand-in of a reserved
// character.
TEST(HostDrives, ResolvedPathsHoldHostPathBelowRootAndLastName) {
  // Nothing is created on disk for these roots, so the expected results have to come from the text
  // of the paths alone.
  DriveState state;
  state.table.roots[2] = "/";
  state.table.roots[3] = "/mnt/daten";
  state.table.roots[4] = "/srv/";
  state.currentDrive = 3;
  // Kept relative to the drive's root, without a backslash at either end, the same form belowRoot
  // has in the rows.
  state.currentDirectories[3] = "Briefe\\2024";
  const std::string longName(255, 'n');
  struct Row {
    std::string dos;
    int drive;
    std::string host;
    std::string belowRoot;
    std::string lastName;
  };
  const Row rows[] = {
      {"C:\\", 2, "/", "", ""},
      {"C:\\usr\\lib", 2, "/usr/lib", "usr\\lib", "lib"},
      {"C:\\usr\\..", 2, "/", "", ""},
      {"C:\\..\\usr", 2, "/usr", "usr", "usr"},  // never above the root
      {"C:/a//b/./c/", 2, "/a/b/c", "a\\b\\c", "c"},
      {"D:\\", 3, "/mnt/daten", "", ""},
      {"D:\\x\\..\\..\\y", 3, "/mnt/daten/y", "y", "y"},
      {"brief.txt", 3, "/mnt/daten/Briefe/2024/brief.txt", "Briefe\\2024\\brief.txt",
       "brief.txt"},
      {"..\\..\\..", 3, "/mnt/daten", "", ""},
      {"D:..\\2025", 3, "/mnt/daten/Briefe/2025", "Briefe\\2025", "2025"},
      {"\\top", 3, "/mnt/daten/top", "top", "top"},
      {"E:\\", 4, "/srv/", "", ""},
      {"E:\\www\\..\\ftp", 4, "/srv/ftp", "ftp", "ftp"},
      {"C:\\a\xef\x80\xba" "b", 2, "/a:b", "a\xef\x80\xba" "b", "a:b"},  // U+F03A is ':'
      {"C:\\" + longName, 2, "/" + longName, longName, longName},
      {"C:\\" + longName + "x\\..\\ok", 2, "/ok", "ok", "ok"},  // a name taken back
  };
  for (const Row& row : rows) {
    ResolvedPath resolved;
    ASSERT_DOS(dos::kOk, ResolveDosPath(state, row.dos, resolved)) << row.dos;
    EXPECT_EQ(resolved.drive, row.drive) << row.dos;
    EXPECT_EQ(resolved.host, row.host) << row.dos;
    EXPECT_EQ(resolved.belowRoot, row.belowRoot) << row.dos;
    EXPECT_EQ(resolved.lastName, row.lastName) << row.dos;
  }
  // The last string is given its length of 6, as building it from a plain literal would stop at
  // the NUL and test only "C:\a".
  const std::string bad[] = {
      "Q:\\x",                                // no such drive
      "C:\\" + longName + "x",                // a name over 255 bytes
      "C:\\" + longName + "x\\y",             // also when it is not the last one
      std::string("C:\\a\0b", 6),            // a NUL
  };
  for (const std::string& dos : bad) {
    ResolvedPath resolved;
    EXPECT_DOS(dos::kPathNotFound, ResolveDosPath(state, dos, resolved)) << dos.substr(0, 40);
  }
  std::string deep = "C:";
  for (int i = 0; i < 456; ++i) deep += "\\abcdefgh";  // 4104 bytes on the host
  ResolvedPath resolved;
  EXPECT_DOS(dos::kPathNotFound, ResolveDosPath(state, deep, resolved)) << "over 4095 bytes";
  // The limit applies to the result and not to what was typed: two names taken back leave 454 * 9
  // = 4086 bytes.
  EXPECT_DOS(dos::kOk, ResolveDosPath(state, deep + "\\..\\..", resolved))
      << "back within the limit";
}

// The temporary directory lies below "/" and holds "inner", so a path in it can match three roots
// at once and the most specific must win.
TEST(HostDrives, HostPathsTakeTheLongestRoot) {
  TempDir temp;
  DriveTable table;
  table.roots[2] = "/";
  table.roots[3] = temp.path();
  table.roots[4] = temp.path() + "/inner";
  HostFileSystem files(table, "", temp.path());
  struct Row {
    std::string host;
    const char* dos;
  };
  const Row rows[] = {
      {"/", "C:\\"},
      {"/usr//lib/", "C:\\usr\\lib"},
      {temp.path(), "D:\\"},
      {temp.path() + "/a/b", "D:\\a\\b"},
      {temp.path() + "/inner", "E:\\"},
      {temp.path() + "/inner/x", "E:\\x"},
      {temp.path() + "/innerly", "D:\\innerly"},  // a root matches whole names only
  };
  for (const Row& row : rows) {
    std::string dos;
    ASSERT_TRUE(files.HostToDos(row.host, dos)) << row.host;
    EXPECT_EQ(dos, row.dos) << row.host;
  }
  // On failure the caller's string has to stay as it was.
  std::string dos = "unchanged";
  EXPECT_FALSE(files.HostToDos("relative/path", dos));
  EXPECT_EQ(dos, "unchanged");
}

TEST(HostDrives, StartDirectoryOutsideEveryDriveGetsTheFirstFreeLetter) {
  TempDir temp;
  DriveTable table;
  // Only "c" is created below, yet D: counts as taken too: a root in the table holds its letter
  // whether or not the directory exists.
  table.roots[2] = temp.path() + "/c";
  table.roots[3] = temp.path() + "/d";
  temp.MakeDirectory("c");
  temp.MakeDirectory("start");
  HostFileSystem files(table, "", temp.path() + "/start/");
  // A: and B: have no root either, but the letter given is E:, so the choice has to pass over the
  // first two. The trailing '/' of the start directory is dropped.
  EXPECT_EQ(files.drives().roots[4], temp.path() + "/start");
  EXPECT_EQ(files.CurrentDirectory(), "E:\\");
  EXPECT_EQ(WorkingDirectory(), temp.path() + "/start");

  HostFileSystem plain(DriveTable{}, "", temp.path() + "/start");
  EXPECT_EQ(plain.drives().roots[2], "/") << "without a table C: is the root";
  // Where the temporary directory lies depends on the machine, so the expected DOS path is
  // computed instead of written out.
  std::string expected;
  ASSERT_TRUE(plain.HostToDos(temp.path() + "/start", expected));
  EXPECT_EQ(plain.CurrentDirectory(), expected);
}

// Follows one process through two drives: a change on one must not disturb the directory
// remembered for the other.
TEST(HostDrives, CurrentDirectoryPerDriveFollowsTheProcess) {
  TempDir t, u;
  t.MakeDirectory("work/deeper");
  u.MakeDirectory("other");
  DriveTable table = t.AsDrive('T');
  table.roots[DriveIndex('U')] = u.path();
  HostFileSystem files(table, "", t.path() + "/work");
  EXPECT_EQ(files.CurrentDirectory(), "T:\\work");

  ASSERT_DOS(dos::kOk, files.ChangeDirectory("deeper"));
  EXPECT_EQ(files.CurrentDirectory(), "T:\\work\\deeper");
  EXPECT_EQ(WorkingDirectory(), t.path() + "/work/deeper");

  // A path with a drive letter makes that drive the current drive as well.
  ASSERT_DOS(dos::kOk, files.ChangeDirectory("U:\\other"));
  EXPECT_EQ(files.CurrentDirectory(), "U:\\other");
  EXPECT_EQ(WorkingDirectory(), u.path() + "/other");
  std::string directory;
  ASSERT_DOS(dos::kOk, files.CurrentDirectoryOf(20, directory));
  EXPECT_EQ(directory, "T:\\work\\deeper") << "each drive keeps its own";

  // Returning to T: leads back to its remembered directory, not to its root, and takes the process
  // along.
  ASSERT_DOS(dos::kOk, files.SetCurrentDrive(20));
  EXPECT_EQ(WorkingDirectory(), t.path() + "/work/deeper");
  ASSERT_DOS(dos::kOk, files.ChangeDirectory("\\"));
  EXPECT_EQ(files.CurrentDirectory(), "T:\\");

  EXPECT_DOS(dos::kPathNotFound, files.ChangeDirectory("T:\\missing"));
  t.WriteFile("file");
  EXPECT_DOS(dos::kPathNotFound, files.ChangeDirectory("T:\\file"));
  EXPECT_DOS(dos::kPathNotFound, files.ChangeDirectory("Q:\\"));
  // 17 is Q:, which has no root here, and 27 lies beyond Z:. These calls answer with an invalid
  // drive, where a path on Q: gives path not found.
  EXPECT_DOS(dos::kInvalidDrive, files.SetCurrentDrive(17));
  EXPECT_DOS(dos::kInvalidDrive, files.CurrentDirectoryOf(27, directory));
  EXPECT_EQ(files.CurrentDirectory(), "T:\\");
}

TEST_F(HostDriveTest, FreeBytesAndGeometry) {
  struct statvfs info;
  ASSERT_EQ(statvfs(temp.path().c_str(), &info), 0);
  EXPECT_GT(files.FreeBytes(20), 0);
  // Free space moves while other programs write, so drive 0 is recognised as the current one
  // by its size instead.
  EXPECT_GT(files.FreeBytes(0), 0);
  EXPECT_EQ(files.GetDriveGeometry(0).totalClusters, files.GetDriveGeometry(20).totalClusters)
      << "0 is the current drive";
  EXPECT_EQ(files.FreeBytes(3), -1);
  EXPECT_EQ(files.FreeBytes(27), -1);
  const DriveGeometry geometry = files.GetDriveGeometry(0);
  EXPECT_EQ(geometry.bytesPerSector, 512u);
  // The cluster is the file system's fragment: with an f_frsize of 4096 it has 8 sectors.
  EXPECT_EQ(geometry.sectorsPerCluster, info.f_frsize / 512);
  EXPECT_EQ(geometry.totalClusters, info.f_blocks);
  // Only the bound is checked, because the number of free clusters can change between two calls.
  EXPECT_LE(geometry.freeClusters, geometry.totalClusters);
  EXPECT_EQ(files.GetDriveGeometry(1).sectorsPerCluster, kInvalidGeometry);
  EXPECT_EQ(files.GetDriveGeometry(1).totalClusters, 0u);
}

// Reads and writes labels through an ini file in the start directory, comparing the whole text so
// that a change to the other sections would show.
TEST(HostDrives, LabelsLiveInTheIniFile) {
  TempDir temp;
  temp.MakeDirectory("drive");
  const std::string ini = temp.WriteFile(
      "Fenrik.INI", "[windows]\nDevice=lp,raw,usb\n[Laufwerke]\nT=" + temp.path() +
                        "/drive\n[Laufwerksnamen]\nT=ALT\n");
  std::unique_ptr<HostFileSystem> files = HostFileSystem::ForStartDirectory(temp.path());
  EXPECT_EQ(files->drives().roots[DriveIndex('T')], temp.path() + "/drive");
  std::string label;
  ASSERT_DOS(dos::kOk, files->GetVolumeLabel(20, label));
  EXPECT_EQ(label, "ALT");

  ASSERT_DOS(dos::kOk, files->SetVolumeLabel(20, "ABCDEFGHIJKL"));
  ASSERT_DOS(dos::kOk, files->GetVolumeLabel(20, label));
  // The label is cut to eight and three characters with a dot between them, so the twelfth letter,
  // L, is lost.
  EXPECT_EQ(label, "ABCDEFGH.IJK");
  EXPECT_EQ(temp.ReadFile("Fenrik.INI"), "[windows]\nDevice=lp,raw,usb\n[Laufwerke]\nT=" +
                                             temp.path() +
                                             "/drive\n[Laufwerksnamen]\nT=ABCDEFGH.IJK\n");
  // Setting an empty label removes it, which is why the next read finds none.
  ASSERT_DOS(dos::kOk, files->SetVolumeLabel(20, ""));
  EXPECT_DOS(dos::kFileNotFound, files->GetVolumeLabel(20, label));
  ASSERT_DOS(dos::kOk, files->SetVolumeLabel(0, "NEU"));
  ASSERT_DOS(dos::kOk, files->RemoveVolumeLabel(0));
  ASSERT_DOS(dos::kOk, files->RemoveVolumeLabel(0)) << "no label is no error";
  // The section's heading goes together with its last label.
  EXPECT_EQ(temp.ReadFile("Fenrik.INI").find("Laufwerksnamen"), std::string::npos);
  EXPECT_DOS(dos::kInvalidDrive, files->SetVolumeLabel(17, "X"));
  EXPECT_DOS(dos::kInvalidDrive, files->GetVolumeLabel(17, label));

  // The file has no label section at this point, so this write must add it again; a newly made
  // file system then proves that the label reached the disk.
  HostFileSystem reread(ParseDriveTable(temp.ReadFile("Fenrik.INI")), ini, temp.path());
  ASSERT_DOS(dos::kOk, reread.SetVolumeLabel(20, "DATEN.123"));
  ASSERT_DOS(dos::kOk, HostFileSystem::ForStartDirectory(temp.path())->GetVolumeLabel(20, label));
  EXPECT_EQ(label, "DATEN.123");
}

TEST(HostDrives, AnUnwritableLabelStoreKeepsTheOldLabel) {
  TempDir temp;
  DriveTable table = temp.AsDrive('T');
  table.labels[DriveIndex('T')] = "ALT";
  // The ini file's directory does not exist, so writing fails. The label in memory may change only
  // once the write has succeeded, or the two would disagree.
  HostFileSystem files(table, temp.path() + "/missing/Fenrik.INI", temp.path());
  EXPECT_DOS(dos::kAccessDenied, files.SetVolumeLabel(20, "NEU"));
  std::string label;
  ASSERT_DOS(dos::kOk, files.GetVolumeLabel(20, label));
  EXPECT_EQ(label, "ALT");
}

}  // namespace
}  // namespace fenrik

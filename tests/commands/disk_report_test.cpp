// The counting rule and the texts of the disk, byte-count, copy-test and system reports, with
// the geometry and the moment given by the test.
#include "commands/disk_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fenrik {
namespace {

// Checks how directory entries add up and how the sums read in the reports, with no drive behind
// them. File, Directory and Link build entries, Geometry makes empty counters for a drive, and
// CountEntry adds each entry to them; DiskReportText or CopyFitText then turns the counters into
// the text that is compared. Geometry has to come first, because CountEntry finds the cluster size
// in the counters it is given. The helpers for percentages and the system report take plain
// numbers, so the tests share no state.
SearchResult File(std::int64_t size, std::uint8_t attr = kAttrArchive) {
  SearchResult entry;
  entry.name = "f";
  entry.attr = attr;
  entry.size = size;
  return entry;
}

// Leaves the size at its default: a directory is expected to cost one cluster and no bytes.
SearchResult Directory() {
  SearchResult entry;
  entry.name = "d";
  entry.attr = kAttrDirectory;
  return entry;
}

// The attributes stay free to choose, so a link can carry the directory bit as well. The rows use
// that to show that isLink wins: such a link adds to files and not to directories.
SearchResult Link(std::uint8_t attr, std::int64_t size) {
  SearchResult entry = File(size, attr);
  entry.isLink = true;
  return entry;
}

// Takes the total before the free clusters, while the geometry lists free, then bytes per sector,
// then total. Sectors are fixed at 512 bytes, so Geometry(4, 1000, 996) is a drive of 1000
// clusters of 2048 bytes with 996 of them free.
DiskCounters Geometry(std::uint32_t sectorsPerCluster, std::uint64_t total = 0,
                      std::uint64_t free = 0) {
  return CountersForGeometry({sectorsPerCluster, free, 512, total});
}

TEST(CountEntryTest, CountsFilesByClustersAndDirectoriesAsOneCluster) {
  struct Row {
    const char* name;
    std::uint32_t sectorsPerCluster;
    std::vector<SearchResult> entries;
    DiskCounters expected;  // geometry fields ignored
  };
  // In each pair index 0 is for visible entries and index 1 for hidden ones. Directories are a
  // single number, since a hidden one is counted as visible.
  const auto counts = [](std::array<std::uint64_t, 2> bytes, std::array<std::uint64_t, 2> sectors,
                         std::array<std::uint64_t, 2> clusters, std::array<std::uint64_t, 2> files,
                         std::uint64_t directories) {
    DiskCounters c;
    c.bytes = bytes;
    c.sectors = sectors;
    c.clusters = clusters;
    c.files = files;
    c.directories = directories;
    return c;
  };
  // Sectors follow from whole clusters, not from the bytes: 2049 bytes would fit in 5 sectors, but
  // at 4 sectors per cluster they take 2 clusters and so 8 sectors. The 5368709121 bytes are
  // 1310720 clusters of 4096 and one byte more, hence 1310721 clusters and 10485768 sectors; a
  // size held in 32 bits would fail here.
  const Row rows[] = {
      {"an empty file needs nothing", 4, {File(0)}, counts({0, 0}, {0, 0}, {0, 0}, {1, 0}, 0)},
      {"2049 bytes at 4 sectors per cluster", 4, {File(2049)},
       counts({2049, 0}, {8, 0}, {2, 0}, {1, 0}, 0)},
      {"a cluster exactly", 4, {File(2048)}, counts({2048, 0}, {4, 0}, {1, 0}, {1, 0}, 0)},
      {"a directory is one visible cluster and no bytes", 4, {Directory()},
       counts({0, 0}, {4, 0}, {1, 0}, {0, 0}, 1)},
      {"a hidden directory still counts as visible", 4,
       {[] { SearchResult d = Directory(); d.attr |= kAttrHidden; return d; }()},
       counts({0, 0}, {4, 0}, {1, 0}, {0, 0}, 1)},
      {"hidden files go to index 1", 1, {File(513, kAttrHidden), File(1, kAttrSystem)},
       counts({1, 513}, {1, 2}, {1, 2}, {1, 1}, 0)},
      {"read-only and system files are visible", 1, {File(10, kAttrReadOnly | kAttrSystem)},
       counts({10, 0}, {1, 0}, {1, 0}, {1, 0}, 0)},
      {"one directory with 1, 512 and 513 bytes at 512-byte clusters", 1,
       {Directory(), File(1), File(512), File(513)},
       counts({1026, 0}, {5, 0}, {5, 0}, {3, 0}, 1)},
      {"a link is an empty file, also one to a directory", 4,
       {Link(kAttrArchive, 5000), Link(kAttrDirectory, 0), Link(kAttrDirectory | kAttrHidden, 0)},
       counts({0, 0}, {0, 0}, {0, 0}, {2, 1}, 0)},
      {"a file over 4 GiB keeps every byte", 8, {File(5368709121)},
       counts({5368709121, 0}, {10485768, 0}, {1310721, 0}, {1, 0}, 0)},
      {"no geometry: bytes and files, no clusters for files", 0, {File(100), Directory()},
       counts({100, 0}, {0, 0}, {1, 0}, {1, 0}, 1)},
  };
  for (const Row& row : rows) {
    DiskCounters c = Geometry(row.sectorsPerCluster);
    // Geometry(0) would still set 512 bytes per sector. The row without a geometry needs that
    // field zero too, as on an invalid drive.
    if (row.sectorsPerCluster == 0) c = CountersForGeometry(DriveGeometry{});
    // A row's entries add up in the same counters. The directory with files of 1, 512 and 513
    // bytes takes 1 + 1 + 1 + 2 = 5 clusters.
    for (const SearchResult& entry : row.entries) CountEntry(c, entry);
    EXPECT_EQ(c.bytes, row.expected.bytes) << row.name;
    EXPECT_EQ(c.sectors, row.expected.sectors) << row.name;
    EXPECT_EQ(c.clusters, row.expected.clusters) << row.name;
    EXPECT_EQ(c.files, row.expected.files) << row.name;
    EXPECT_EQ(c.directories, row.expected.directories) << row.name;
  }
}

// The zeros must come through unchanged, with no fallback such as 512-byte sectors. The counting
// row without a geometry builds on them: its file adds bytes but no clusters.
TEST(CountEntryTest, AnInvalidDriveGivesNoGeometryAtAll) {
  const DiskCounters c = CountersForGeometry(DriveGeometry{});
  EXPECT_EQ(c.sectorsPerCluster, 0u);
  EXPECT_EQ(c.bytesPerSector, 0u);
  EXPECT_EQ(c.totalClusters, 0u);
  EXPECT_EQ(c.freeClusters, 0u);
}

TEST(DiskReportTest, TheWholeDiskReport) {
  DiskCounters c = Geometry(4, 1000, 996);  // 2048-byte clusters, 0.4 % used
  CountEntry(c, Directory());
  CountEntry(c, File(1536));
  CountEntry(c, File(2049, kAttrHidden));
  // The used share comes from the geometry, 1000 - 996 = 4 clusters of 1000, and not from the 4
  // clusters counted, which are equal here by their numbers only.
  EXPECT_EQ(DiskReportText(c, DiskPart{true, "DATEN.123"}),
            "Diskettenname: DATEN.123\r\n\r\n"
            "______3585 Bytes belegt (=3,5KB) durch\r\n"
            "_________1 Verzeichnisse und\r\n"
            "_________2 Dateien\r\n\r\n"
            "Zur Datenspeicherung werden\r\n"
            "________16 Sektoren bzw.\r\n"
            "_________4 Cluster benötigt"
            "\r\n\r\nDavon für 1 versteckte Dateien:\r\n"
            "______2049 Bytes (=2,0KB)\r\n"
            "_________8 Sektoren\r\n"
            "_________2 Cluster"
            "\r\n\r\nDiskettenkapazität (0,4% belegt):\r\n"
            "___2048000 Byte (=2,0MB)\r\n"
            "______4000 Sektoren\r\n"
            "______1000 Cluster\r\n"
            "___2039808 Byte frei (=1,9MB)\r\n"
            "______3984 Sektoren frei\r\n"
            "_______996 Cluster frei");
}

// Without a disk part both the label line and the capacity block are gone, although the counters
// hold 100 clusters with 50 free. 999 bytes stay below 1024 and so get no size note.
TEST(DiskReportTest, TheByteCountReportHasNoDiskPart) {
  DiskCounters c = Geometry(1, 100, 50);
  CountEntry(c, File(999));
  EXPECT_EQ(DiskReportText(c, std::nullopt),
            "_______999 Bytes belegt durch\r\n"
            "_________0 Verzeichnisse und\r\n"
            "_________1 Dateien\r\n\r\n"
            "Zur Datenspeicherung werden\r\n"
            "_________2 Sektoren bzw.\r\n"
            "_________2 Cluster benötigt");
}

// The pieces of a report that vary, each found in the text of one case.
TEST(DiskReportTest, ThePartsThatVary) {
  struct Row {
    const char* name;
    DiskCounters counters;
    // Three cases: nullopt leaves out the whole disk part, a false flag drops just the label line,
    // and a true flag without a label prints "--- Keiner ---".
    std::optional<DiskPart> disk;
    const char* present;  // a piece the text holds
    const char* absent;   // a piece it must not hold ("" for none)
  };
  DiskCounters bytes1536 = Geometry(1, 10, 0);
  CountEntry(bytes1536, File(1536));
  DiskCounters visibleOnly = Geometry(1, 10, 0);
  CountEntry(visibleOnly, File(5));
  DiskCounters big = Geometry(8, 4000000000ull, 1000000000ull);  // 16 TB at 4 KiB clusters
  CountEntry(big, File(5368709120));
  // The first row's absent piece has one underscore more than its present piece, which pins the
  // padding to ten characters. For big, 4000000000 clusters of 4096 bytes are 16384000000000
  // bytes, or 14.9 TB; the cluster count would fit in 32 bits, but the sectors and bytes would
  // not. 3000000000 of its clusters are used, hence 75,0%.
  const Row rows[] = {
      {"1536 bytes with their size note", bytes1536, std::nullopt,
       "______1536 Bytes belegt (=1,5KB) durch\r\n", "_______1536"},
      {"no hidden files: no hidden part", visibleOnly, std::nullopt, "Cluster benötigt",
       "Davon für"},
      {"no label", visibleOnly, DiskPart{true, std::nullopt},
       "Diskettenname: --- Keiner ---\r\n\r\n", ""},
      {"no drive letter: no label line, capacity still shown", visibleOnly, DiskPart{false, {}},
       "Diskettenkapazität (100,0% belegt):", "Diskettenname"},
      {"a drive without blocks", Geometry(8, 0, 0), DiskPart{true, {}},
       "Diskettenkapazität (0,0% belegt):\r\n_________0 Byte\r\n", ""},
      {"numbers wider than ten digits take more", big, DiskPart{true, {}},
       "\r\n16384000000000 Byte (=14,9TB)\r\n32000000000 Sektoren\r\n"
       "4000000000 Cluster\r\n4096000000000 Byte frei (=3,7TB)\r\n", ""},
      {"and so do their byte counts", big, std::nullopt,
       "5368709120 Bytes belegt (=5,0GB) durch", ""},
      {"75 % used", big, DiskPart{true, {}}, "(75,0% belegt)", ""},
  };
  for (const Row& row : rows) {
    const std::string text = DiskReportText(row.counters, row.disk);
    EXPECT_NE(text.find(row.present), std::string::npos) << row.name << ":\n" << text;
    // An empty piece would be found in any text, so a row with nothing to rule out skips this
    // search.
    if (*row.absent != '\0') {
      EXPECT_EQ(text.find(row.absent), std::string::npos) << row.name << ":\n" << text;
    }
  }
}

TEST(DiskReportTest, TheUsedShareInTenthsOfAPercent) {
  struct Row {
    std::uint64_t total;
    std::uint64_t free;
    std::uint64_t tenths;
  };
  // The result is cut, not rounded: 1 used cluster of 3 gives 333. A total of zero gives 0 instead
  // of a division, and more free than total gives 0 instead of wrapping around. In the last two
  // rows the used clusters times 1000 no longer fit in 64 bits.
  const Row rows[] = {
      {1000, 1000, 0},  {1000, 995, 5},   {1000, 877, 123}, {1000, 0, 1000},
      {3, 2, 333},      {0, 0, 0},        {10, 20, 0},      {1000, 996, 4},
      {~0ull, 0, 1000}, {~0ull, ~0ull / 2, 500},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(UsedTenthsOfPercent(row.total, row.free), row.tenths)
        << row.total << " clusters, " << row.free << " free";
  }
}

TEST(CopyFitTest, TheThreeVerdictsAtTheReceivingDrivesClusterSize) {
  struct Row {
    const char* name;
    std::uint32_t sectorsPerCluster;  // of the receiving drive
    std::uint64_t freeClusters;
    const char* text;
  };
  // The same 2049 bytes need 2 clusters of 2048 or 5 of 512, so the verdict depends on the drive
  // that receives them. Needing exactly what is free still fits, with 0 left over.
  const Row rows[] = {
      {"2049 bytes need 2 clusters of 2048", 4, 3,
       "Dateien passen auf die Zieldiskette\r\nEs bleiben 1 Cluster frei."},
      {"exactly what is free", 4, 2, "Dateien passen auf die Zieldiskette\r\nEs bleiben 0 Cluster frei."},
      {"2049 bytes need 5 clusters of 512", 1, 3,
       "Dateien passen NICHT auf die Zieldiskette\r\nEs fehlen 2 Cluster."},
      {"a full drive", 1, 0, "Dateien passen NICHT auf die Zieldiskette\r\nEs fehlen 5 Cluster."},
  };
  for (const Row& row : rows) {
    DiskCounters c = Geometry(row.sectorsPerCluster, 1000, row.freeClusters);
    CountEntry(c, File(2049));
    EXPECT_EQ(CopyFitText(c), row.text) << row.name;
  }
  EXPECT_EQ(CopyFitText(Geometry(1, 10, 10)), "") << "nothing counted: no message";
  // This file needs 0 clusters, just as if nothing had been counted. What calls for a message is
  // therefore the number of files, not the clusters.
  DiskCounters emptyFile = Geometry(1, 10, 0);
  CountEntry(emptyFile, File(0));
  EXPECT_EQ(CopyFitText(emptyFile),
            "Dateien passen auf die Zieldiskette\r\nEs bleiben 0 Cluster frei.")
      << "an empty file was counted, though it needs nothing";
}

TEST(SystemReportTest, DateTimeAndMemory) {
  EXPECT_EQ(SystemReportText({1994, 3, 1, 9, 5, 3}, 2000, 42),
            "Datum: \t01.03.1994\r\nUhrzeit: \t09:05:03\r\n\r\n"
            "Speicher: 2000Byte (=2,0KB) frei\r\nSystemressourcen: 42% frei");
  struct Row {
    std::uint64_t memory;
    const char* line;
  };
  // The unit and the size note both begin at 1024: 1023 stands bare, 1024 becomes "1024Byte
  // (=1,0KB)".
  const Row rows[] = {
      {1000, "Speicher: 1000 frei\r\n"},
      {1023, "Speicher: 1023 frei\r\n"},
      {1024, "Speicher: 1024Byte (=1,0KB) frei\r\n"},
      {0, "Speicher: 0 frei\r\n"},
      {8589934592ull, "Speicher: 8589934592Byte (=8,0GB) frei\r\n"},
  };
  for (const Row& row : rows) {
    EXPECT_NE(SystemReportText({2026, 12, 31, 23, 59, 59}, row.memory, 100).find(row.line),
              std::string::npos)
        << row.memory;
  }
  // A packed DOS date counts years from 1980 in seven bits and so ends at 2107. The 19 characters
  // reach to the carriage return, which shows that nothing follows the year.
  EXPECT_EQ(SystemReportText({2108, 1, 2, 0, 0, 0}, 0, 0).substr(0, 19), "Datum: \t02.01.2108\r")
      << "the real year, beyond the packed range";
}

TEST(SystemReportTest, FreeResourcesAreTheAvailableShareOfMemory) {
  struct Row {
    std::uint64_t available;
    std::uint64_t total;
    std::uint64_t percent;
  };
  // Cut to whole percent, so 999 of 1000 is 99. More available than total is capped at 100, and a
  // total of zero gives 0. In the row next to the 64-bit limit, available times 100 would
  // overflow.
  const Row rows[] = {
      {0, 0, 0},        {50, 100, 50},   {999, 1000, 99}, {1000, 1000, 100},
      {2000, 1000, 100}, {1, 3, 33},     {~0ull - 1, ~0ull, 99},
      {8ull << 30, 16ull << 30, 50},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FreeMemoryPercent(row.available, row.total), row.percent)
        << row.available << " of " << row.total;
  }
}

}  // namespace
}  // namespace fenrik

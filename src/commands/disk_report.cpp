/*
 * Turns search results into counters and counters into German report texts, without touching the
 * file system. CountersForGeometry comes first, because CountEntry computes clusters and sectors
 * from the geometry stored in the counters. Counters filled separately are merged with AddCounts,
 * and DiskReportText or CopyFitText then reads the sums. The percentages all go through ShareOf,
 * whose callers clamp their values to its precondition.
 */
#include "commands/disk_report.h"


#include "util/format.h"

namespace fenrik {

namespace {

// Numbers line up in a proportional font when they are padded with underscores.
std::string Column(std::uint64_t value) { return FormatDecimal(value, 10, '_'); }

// Empty below 1024, where the short form would add nothing to the exact number before it.
std::string SizeNote(std::uint64_t bytes) {
  return bytes < 1024 ? std::string() : " (=" + FormatSize(bytes) + "B)";
}

std::uint64_t BytesPerCluster(const DiskCounters& counters) {
  return std::uint64_t{counters.sectorsPerCluster} * counters.bytesPerSector;
}

// Splits off the last digit as the decimal: 666 gives "66,6" and 5 gives "0,5".
std::string TenthsText(std::uint64_t tenths) {
  std::string text = FormatDecimal(tenths / 10);
  text += ',';
  text += static_cast<char>('0' + tenths % 10);
  return text;
}

// part x 10^digits / whole, truncated, for part <= whole and whole > 0: long division one
// decimal digit at a time, and each rest x 10 as ten additions that subtract whole as they
// reach it, so that nothing ever has to hold more than whole.
std::uint64_t ShareOf(std::uint64_t part, std::uint64_t whole, int digits) {
  // For 1 of 3 with two digits, share starts at 0 and rest at 1. Ten additions of 1 reach 3 three
  // times and leave 1, so each round appends a 3 and the result is 33.
  std::uint64_t share = part / whole;
  std::uint64_t rest = part % whole;
  for (int digit = 0; digit < digits; ++digit) {
    std::uint64_t next = 0;
    std::uint64_t value = 0;
    for (int i = 0; i < 10; ++i) {
      // Asks whether next + rest would reach whole, written as a difference so that the sum is
      // never formed. Both next and rest stay below whole, so the subtraction cannot wrap and
      // value ends at 9 at most.
      if (next >= whole - rest) {
        next -= whole - rest;
        ++value;
      } else {
        next += rest;
      }
    }
    share = share * 10 + value;
    rest = next;
  }
  return share;
}

}  // namespace

DiskCounters CountersForGeometry(const DriveGeometry& geometry) {
  DiskCounters counters;
  // Returning before the copy keeps the marker value out of the counters, where it would be
  // multiplied as a real cluster size.
  if (geometry.sectorsPerCluster == kInvalidGeometry) return counters;
  counters.sectorsPerCluster = geometry.sectorsPerCluster;
  counters.bytesPerSector = geometry.bytesPerSector;
  counters.freeClusters = geometry.freeClusters;
  counters.totalClusters = geometry.totalClusters;
  return counters;
}

void CountEntry(DiskCounters& counters, const SearchResult& entry) {
  // The isLink test sends a link to a directory on to the file branch. Directories return here
  // before the hidden attribute is looked at, so a hidden one lands in index 0 too.
  if ((entry.attr & kAttrDirectory) != 0 && !entry.isLink) {
    ++counters.directories;
    ++counters.clusters[0];
    counters.sectors[0] += counters.sectorsPerCluster;
    return;
  }
  const int hidden = (entry.attr & kAttrHidden) != 0 ? 1 : 0;
  // A negative size counts as 0; cast unchecked, it would become a huge unsigned number.
  const std::uint64_t size =
      entry.isLink || entry.size < 0 ? 0 : static_cast<std::uint64_t>(entry.size);
  const std::uint64_t clusterSize = BytesPerCluster(counters);
  // size / clusterSize rounded up, without size + clusterSize - 1 ever overflowing.
  const std::uint64_t clusters =
      clusterSize == 0 ? 0 : size / clusterSize + (size % clusterSize != 0 ? 1 : 0);
  // With 8 sectors of 512 bytes a cluster has 4096 bytes: a file of 4097 bytes adds 2 clusters and
  // 16 sectors, an empty one adds a file but no cluster.
  ++counters.files[hidden];
  counters.bytes[hidden] += size;
  counters.clusters[hidden] += clusters;
  counters.sectors[hidden] += clusters * counters.sectorsPerCluster;
}

// The clusters of part were already rounded up at its own cluster size, so the sums only make
// sense when both counters were set up with the same geometry.
void AddCounts(DiskCounters& total, const DiskCounters& part) {
  for (int i = 0; i < 2; ++i) {
    total.bytes[i] += part.bytes[i];
    total.sectors[i] += part.sectors[i];
    total.clusters[i] += part.clusters[i];
    total.files[i] += part.files[i];
  }
  total.directories += part.directories;
  total.unreadableDirectories += part.unreadableDirectories;
}

std::uint64_t UsedTenthsOfPercent(std::uint64_t totalClusters, std::uint64_t freeClusters) {
  if (totalClusters == 0) return 0;
  // More free than total clusters counts as nothing used, which also keeps the subtraction from
  // wrapping. With 3 clusters and 1 free, 2 of 3 gives 666.
  return ShareOf(freeClusters >= totalClusters ? 0 : totalClusters - freeClusters, totalClusters,
                 3);
}

std::string DiskReportText(const DiskCounters& c, const std::optional<DiskPart>& disk) {
  std::string text;
  if (disk && disk->hasDriveLetter) {
    text += "Diskettenname: ";
    text += disk->label ? *disk->label : "--- Keiner ---";
    text += "\r\n\r\n";
  }
  const std::uint64_t bytes = c.bytes[0] + c.bytes[1];
  text += Column(bytes) + " Bytes belegt" + SizeNote(bytes) + " durch\r\n";
  text += Column(c.directories) + " Verzeichnisse und\r\n";
  text += Column(c.files[0] + c.files[1]) + " Dateien\r\n\r\n";
  text += "Zur Datenspeicherung werden\r\n";
  text += Column(c.sectors[0] + c.sectors[1]) + " Sektoren bzw.\r\n";
  text += Column(c.clusters[0] + c.clusters[1]) + " Cluster benötigt";
  // These numbers are already contained in the totals above. Each optional block brings its own
  // leading blank line, so leaving one out leaves no gap and the text never ends in a line break.
  if (c.files[1] != 0) {
    text += "\r\n\r\nDavon für " + FormatDecimal(c.files[1]) + " versteckte Dateien:\r\n";
    text += Column(c.bytes[1]) + " Bytes" + SizeNote(c.bytes[1]) + "\r\n";
    text += Column(c.sectors[1]) + " Sektoren\r\n";
    text += Column(c.clusters[1]) + " Cluster";
  }
  // Depends on disk alone: a path without a drive letter loses the label line but keeps the
  // capacity lines.
  if (disk) {
    const std::uint64_t clusterSize = BytesPerCluster(c);
    const std::uint64_t capacity = c.totalClusters * clusterSize;
    const std::uint64_t free = c.freeClusters * clusterSize;
    text += "\r\n\r\nDiskettenkapazität (" +
            TenthsText(UsedTenthsOfPercent(c.totalClusters, c.freeClusters)) + "% belegt):\r\n";
    text += Column(capacity) + " Byte" + SizeNote(capacity) + "\r\n";
    text += Column(c.totalClusters * c.sectorsPerCluster) + " Sektoren\r\n";
    text += Column(c.totalClusters) + " Cluster\r\n";
    text += Column(free) + " Byte frei" + SizeNote(free) + "\r\n";
    text += Column(c.freeClusters * c.sectorsPerCluster) + " Sektoren frei\r\n";
    text += Column(c.freeClusters) + " Cluster frei";
  }
  if (c.unreadableDirectories != 0) {
    text += "\r\n\r\nNicht lesbar und nicht mitgezählt:\r\n";
    text += Column(c.unreadableDirectories) + " Verzeichnisse";
  }
  return text;
}

std::string CopyFitText(const DiskCounters& c) {
  // Tests entries rather than clusters, so that empty files, which need no cluster, still get a
  // verdict.
  if (c.files[0] + c.files[1] + c.directories == 0) return "";
  const std::uint64_t needed = c.clusters[0] + c.clusters[1];
  // An exact fit counts as fitting, with 0 clusters left. Comparing first keeps both unsigned
  // differences from wrapping: 10 free and 12 needed reports 2 missing.
  if (c.freeClusters >= needed) {
    return "Dateien passen auf die Zieldiskette\r\nEs bleiben " +
           FormatDecimal(c.freeClusters - needed) + " Cluster frei.";
  }
  return "Dateien passen NICHT auf die Zieldiskette\r\nEs fehlen " +
         FormatDecimal(needed - c.freeClusters) + " Cluster.";
}

std::uint64_t FreeMemoryPercent(std::uint64_t available, std::uint64_t total) {
  if (total == 0) return 0;
  // Limiting available to total meets ShareOf's precondition; 3 of 8 gives 37, not 38.
  return ShareOf(available >= total ? total : available, total, 2);
}

std::string SystemReportText(const DosDateTime& now, std::uint64_t freeMemory,
                             std::uint64_t freeResourcesPercent) {
  // A negative part of the date or time is shown as 00.
  const auto two = [](int value) { return FormatDecimal(value < 0 ? 0 : value, 2, '0'); };
  std::string text = "Datum: \t" + two(now.day) + "." + two(now.month) + "." +
                     FormatDecimal(now.year < 0 ? 0 : now.year, 4, '0') + "\r\n";
  text += "Uhrzeit: \t" + two(now.hour) + ":" + two(now.minute) + ":" + two(now.second) +
          "\r\n\r\n";
  text += "Speicher: " + FormatDecimal(freeMemory);
  if (freeMemory >= 1024) text += "Byte (=" + FormatSize(freeMemory) + "B)";
  text += " frei\r\n";
  text += "Systemressourcen: " + FormatDecimal(freeResourcesPercent) + "% frei";
  return text;
}

}  // namespace fenrik

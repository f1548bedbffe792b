// The counters of "Info Disk", "Bytes zählen" and "Kopieren Testen", the rule that counts one
// entry, and the texts of the reports, as pure functions of the counters (the drive's geometry
// is in them) and of the moment and memory for the system report.
//
// Counters are 64-bit: a drive of terabytes has more clusters and a file more bytes than
// 32 bits hold. Every text keeps its layout for the values that fit the classic widths and
// simply takes more digits for larger ones.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "util/dos_date.h"

namespace fenrik {

struct DiskCounters {
  // The drive's geometry, from FileSystem::GetDriveGeometry. An unusable drive leaves all
  // four 0, so nothing is divided by them and nothing is counted in clusters.
  std::uint32_t sectorsPerCluster = 0;
  std::uint32_t bytesPerSector = 0;
  std::uint64_t freeClusters = 0;
  std::uint64_t totalClusters = 0;
  // Index 0 visible, 1 hidden (attribute 0x02). Index 0 of sectors and clusters also takes
  // the directories.
  std::array<std::uint64_t, 2> bytes{};
  std::array<std::uint64_t, 2> sectors{};
  std::array<std::uint64_t, 2> clusters{};
  std::array<std::uint64_t, 2> files{};
  std::uint64_t directories = 0;
  // Directories the count could not read (their contents are in no number above).
  std::uint64_t unreadableDirectories = 0;
};

// The counters reset, with the geometry of a drive (an invalid one gives zeros).
DiskCounters CountersForGeometry(const DriveGeometry& geometry);

// Counts one entry as a search found it: a directory is one cluster (its sectors in index 0);
// a file adds its size and the clusters it needs at the counters' cluster size, in index 1
// when hidden. A symbolic link counts as an empty file, whatever it points to, so a link to a
// directory is never counted as one.
void CountEntry(DiskCounters& counters, const SearchResult& entry);

// Adds what part counted to total (the geometry of total stays).
void AddCounts(DiskCounters& total, const DiskCounters& part);

// How the report begins. Without a drive letter in the pane's path there is no label line.
struct DiskPart {
  bool hasDriveLetter = false;
  std::optional<std::string> label;  // dot form; none: "--- Keiner ---"
};

// The report text of ShowDiskReport: with disk, the label line (when the path has a drive
// letter) and the capacity lines; without, only the counts.
std::string DiskReportText(const DiskCounters& counters, const std::optional<DiskPart>& disk);

// The used share of the drive in tenths of a percent, truncated; 0 for a drive without
// clusters.
std::uint64_t UsedTenthsOfPercent(std::uint64_t totalClusters, std::uint64_t freeClusters);

// The verdict of "Kopieren Testen" for counters counted with the receiving drive's geometry,
// or "" when nothing was counted (no message then).
std::string CopyFitText(const DiskCounters& counters);

// The free share of memory in whole percent, truncated: available of total (0 when the total
// is unknown, 100 at most).
std::uint64_t FreeMemoryPercent(std::uint64_t available, std::uint64_t total);

// The text of "Info System".
std::string SystemReportText(const DosDateTime& now, std::uint64_t freeMemory,
                             std::uint64_t freeResourcesPercent);

}  // namespace fenrik

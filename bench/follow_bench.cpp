// A pane of 1,000,000 entries following the disk: after 1,000 files are created in its
// directory, bringing the pane up to date (taking the watcher's notices, looking up the new
// names, putting them into the list) beside one full reload of the same pane, interleaved,
// CPU time beside wall time, medians with their range and the ratio.
//   follow_bench DIR [ENTRIES] [REPETITIONS]   (DIR empty or missing: it is filled first)
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_panes.h"
#include "bench_support.h"
#include "bench_windows.h"
#include "panes/pane_follow.h"
#include "panes/panes_context.h"
#include "platform/host/host_file_system.h"
#include "platform/host/inotify_watcher.h"

namespace {

// Times two ways of bringing one pane up to date after its directory has grown, and prints their
// costs side by side. The main function fills the directory, builds a pane context over it with an
// inotify watcher and loads the left pane once. Each round then creates new files untimed,
// measures the incremental update, checks the entry count and measures a full reload. The samples
// gather in four vectors, which are reduced to medians and ranges after the last round.
double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Cost {
  double cpu = 0;
  double wall = 0;
};

// Process CPU time sums over all threads, so cpu can exceed wall when the work runs in parallel.
template <class Work>
Cost Measure(Work work) {
  const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
  const double wall = Seconds(CLOCK_MONOTONIC);
  work();
  return {Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu, Seconds(CLOCK_MONOTONIC) - wall};
}

// Opening without O_EXCL or O_TRUNC leaves a file that already exists as it is, so a directory
// filled by an earlier run is reused.
void MakeFiles(const std::string& dir, const std::string& prefix, int count) {
  char name[64];
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "/%s%07d.dat", prefix.c_str(), i);
    const int fd = open((dir + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
  }
}

struct Summary {
  double median, low, high;
};

// Takes its own copy to sort. The median is the element at size / 2: the third of 5 values, and
// the upper of the middle two for an even count.
Summary Summarize(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front(), values.back()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "Aufruf: follow_bench VERZEICHNIS [EINTRÄGE] [WIEDERHOLUNGEN]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int entries = argc > 2 ? std::atoi(argv[2]) : 1000000;
  const int repetitions = argc > 3 ? std::atoi(argv[3]) : 5;
  constexpr int kCreated = 1000;
  MakeFiles(dir, "e", entries);

  BenchWindows windows;
  // Drive C: is mapped to the benchmark directory, so "C:\\" below names it.
  fenrik::HostFileSystem files(fenrik::bench::Drive('C', dir), "", dir);
  fenrik::InotifyWatcher watcher(files);
  fenrik::PanesContext context(windows, files);
  NoEvents events;
  context.mainWindow = windows.createMainWindow("", {}, events);
  fenrik::InitPane(context.panes[0], fenrik::kDosTimeMax);
  fenrik::InitPane(context.panes[1], fenrik::kDosTimeMax);
  fenrik::bench::AttachNewControls(windows, context.mainWindow, context.panes[0]);
  fenrik::bench::AttachNewControls(windows, context.mainWindow, context.panes[1]);
  context.follow.watcher = &watcher;
  fenrik::StartFollowing(context);
  fenrik::SetPathText(context, 0, "C:\\");
  fenrik::SetPathText(context, 1, "C:\\");
  // The first load gives the update a full list to add to; without it the count check would fail.
  fenrik::ReloadPane(context, 0);
  // The other pane stays off the directory: one pane is measured.
  std::vector<double> updateCpu, updateWall, reloadCpu, reloadWall;
  for (int round = 0; round < repetitions; ++round) {
    // The round number in the prefix keeps names distinct: n0_0000000.dat, then n1_0000000.dat.
    // The files stay, so the list grows by 1,000 a round.
    MakeFiles(dir, "n" + std::to_string(round) + "_", kCreated);
    const std::size_t before = fenrik::EntryCount(context.panes[0]);
    // No event loop runs here, so both steps are called by hand, taking the notices before
    // applying them.
    const Cost update = Measure([&] {
      fenrik::OnWatchReady(context);
      fenrik::ApplyPendingChanges(context);
    });
    // Stops with 1, so that an incomplete update is not reported as a fast one.
    if (fenrik::EntryCount(context.panes[0]) != before + kCreated) {
      std::fprintf(stderr, "Fehler: %zu statt %zu Einträge nach dem Nachführen\n",
                   fenrik::EntryCount(context.panes[0]), before + kCreated);
      return 1;
    }
    const Cost reload = Measure([&] { fenrik::ReloadPane(context, 0); });
    updateCpu.push_back(update.cpu * 1e3);
    updateWall.push_back(update.wall * 1e3);
    reloadCpu.push_back(reload.cpu * 1e3);
    reloadWall.push_back(reload.wall * 1e3);
  }
  const Summary uc = Summarize(updateCpu), uw = Summarize(updateWall);
  const Summary rc = Summarize(reloadCpu), rw = Summarize(reloadWall);
  std::printf("%d Einträge, %d neue Dateien, %d Wiederholungen (abwechselnd)\n", entries, kCreated,
              repetitions);
  std::printf("Nachführen: CPU %.1f ms (%.1f-%.1f), Wand %.1f ms (%.1f-%.1f)\n", uc.median, uc.low,
              uc.high, uw.median, uw.low, uw.high);
  std::printf("Neu laden:  CPU %.1f ms (%.1f-%.1f), Wand %.1f ms (%.1f-%.1f)\n", rc.median, rc.low,
              rc.high, rw.median, rw.low, rw.high);
  // A ratio of the medians, not a median of per-round ratios: 20 ms against 400 ms prints 0.050x.
  std::printf("Nachführen / Neu laden: CPU %.3fx (Ziel <= 0.1x), Wand %.3fx\n", uc.median / rc.median,
              uw.median / rw.median);
  return 0;
}

// The machine's figures: memory read from a /proc/meminfo text, and the live services.
#include "platform/host/host_system_info.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <thread>

namespace fenrik {
namespace {

TEST(MemInfoTest, ReadsAvailableAndTotalInBytes) {
  struct Row {
    const char* name;
    const char* text;
    std::uint64_t available;
    std::uint64_t total;
  };
  // The text counts in kB and the results in bytes, so 9 kB must give 9216, even with no newline
  // after it. A bad line zeroes only its own figure: with MemTotal unreadable, MemAvailable of 1
  // kB still gives 1024.
  const Row rows[] = {
      {"a usual file",
       "MemTotal:       16303148 kB\nMemFree:          512000 kB\n"
       "MemAvailable:   10000000 kB\nBuffers:          100 kB\n",
       10000000ull * 1024, 16303148ull * 1024},
      {"an old kernel without MemAvailable", "MemTotal: 2048 kB\nMemFree: 1024 kB\n",
       1024ull * 1024, 2048ull * 1024},
      {"lines that only begin alike", "MemTotalX: 5 kB\nMemAvailableNot: 7 kB\nMemTotal: 9 kB",
       0, 9216},
      {"a number that does not read", "MemTotal: lots kB\nMemAvailable: 1 kB\n", 1024, 0},
      {"a number too large for bytes", "MemTotal: 99999999999999999999 kB\n", 0, 0},
      {"empty", "", 0, 0},
  };
  for (const Row& row : rows) {
    const MemoryState memory = ParseMemInfo(row.text);
    EXPECT_EQ(memory.available, row.available) << row.name;
    EXPECT_EQ(memory.total, row.total) << row.name;
  }
}

TEST(HostSystemInfoTest, TheLiveFiguresAreSensible) {
  HostSystemInfo system;
  const MemoryState memory = system.Memory();
  // Zero is what the parser gives for a figure it did not find, so a live zero would mean nothing
  // was read.
  EXPECT_GT(memory.total, 0u);
  EXPECT_GT(memory.available, 0u);
  EXPECT_LE(memory.available, memory.total);
  EXPECT_GE(system.Now().year, 2024);
}

// A thread held to some CPUs (as taskset holds a process) is told those, not the machine's.
TEST(ProcessorsTest, CountTheCpusTheThreadMayRunOn) {
  cpu_set_t all;
  CPU_ZERO(&all);
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(UsableProcessors(), static_cast<unsigned>(CPU_COUNT(&all)));
  // CPU 0 may be outside the allowed set, so the CPU to pin to is taken from the mask itself.
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  unsigned seen = 0;
  // The mask is narrowed in a thread of its own, which leaves this thread's mask whole for the
  // checks after it.
  std::thread held([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    // If pinning fails, seen stays 0 and the check for 1 fails.
    if (pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0) seen = UsableProcessors();
  });
  // The join must come before seen is read, as the other thread writes it without a lock.
  held.join();
  EXPECT_EQ(seen, 1u);
  HostSystemInfo system;
  EXPECT_EQ(system.Processors(), UsableProcessors());
}

}  // namespace
}  // namespace fenrik

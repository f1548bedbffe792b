// The searches' helper threads: every part runs once, also with more parts than threads, and
// a forked child (which has none of its parent's threads) still gets its parts done.
#include "platform/host/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "host/child_process.h"

namespace fenrik {
namespace {

bool EveryPartOnce(WorkerPool& pool, unsigned parts) {
  std::vector<std::atomic<int>> runs(parts);
  pool.Run(parts, [&](unsigned part) { runs[part].fetch_add(1); });
  for (const std::atomic<int>& count : runs) {
    if (count.load() != 1) return false;
  }
  return true;
}

TEST(WorkerPool, RunsEveryPartOnce) {
  WorkerPool pool(3);
  EXPECT_EQ(pool.Width(), 4u);
  for (const unsigned parts : {0u, 1u, 4u, 9u, 4u}) {
    EXPECT_TRUE(EveryPartOnce(pool, parts)) << parts << " parts";
  }
  const int child = RunInChild([&] { return EveryPartOnce(pool, 4) ? 0 : 1; }, ChildUser::kSame,
                               std::chrono::seconds(5));
  EXPECT_EQ(child, 0) << "in a forked child (-2: it waited for threads it does not have)";
  WorkerPool none(0);
  EXPECT_TRUE(EveryPartOnce(none, 3));
}

}  // namespace
}  // namespace fenrik

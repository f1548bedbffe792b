// The searches' helper threads: every part runs once, also with more parts than threads, and
// a forked child (which has none of its parent's threads) still gets its parts done; pieces
// offered while their owner goes on are each done once, on a thread of their own at a time.
#include "platform/host/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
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

// Pieces offered a few at a time by two owners at once, each finishing or withdrawing its
// job: a finished job has every piece done exactly once, a withdrawn one none twice and none
// still running when Withdraw returns. Worker 0 is always the owner's own thread, and no
// helper runs two pieces at once.
TEST(WorkerPool, PiecesOfferedAsTheyComeAreDoneOnce) {
  WorkerPool pool(3);
  constexpr std::size_t kPieces = 2000;
  std::vector<std::atomic<int>> busy(pool.Width());
  std::atomic<bool> wrongWorker{false};
  const auto owner = [&](bool withdraw) {
    const std::thread::id self = std::this_thread::get_id();
    std::vector<std::atomic<int>> runs(kPieces);
    std::atomic<int> running{0};
    WorkerPool::Job job([&](std::size_t piece, unsigned worker) {
      const bool helper = worker != 0;
      if (worker >= busy.size() || (helper && busy[worker].fetch_add(1) != 0) ||
          (!helper && std::this_thread::get_id() != self)) {
        wrongWorker = true;
      }
      running.fetch_add(1);
      runs[piece].fetch_add(1);
      std::this_thread::yield();
      running.fetch_sub(1);
      if (helper && worker < busy.size()) busy[worker].fetch_sub(1);
    });
    for (std::size_t offered = 0; offered < kPieces; offered += 7) pool.Offer(job, offered);
    pool.Offer(job, kPieces);
    if (withdraw) {
      pool.Withdraw(job);
    } else {
      pool.Finish(job);
    }
    bool right = running.load() == 0;
    for (const std::atomic<int>& count : runs) {
      right = right && (withdraw ? count.load() <= 1 : count.load() == 1);
    }
    return right;
  };
  std::atomic<int> wrong{0};
  std::vector<std::thread> owners;
  for (int who = 0; who < 2; ++who) {
    owners.emplace_back([&, who] {
      for (int round = 0; round < 20; ++round) {
        if (!owner((round + who) % 3 == 2)) wrong.fetch_add(1);
      }
    });
  }
  for (std::thread& thread : owners) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_FALSE(wrongWorker.load());
  EXPECT_TRUE(EveryPartOnce(pool, 9)) << "Run after jobs";
  const int child = RunInChild(
      [&] {
        std::atomic<int> done{0};
        WorkerPool::Job job([&](std::size_t, unsigned) { done.fetch_add(1); });
        pool.Offer(job, 5);
        pool.Finish(job);
        return done.load() == 5 && EveryPartOnce(pool, 4) ? 0 : 1;
      },
      ChildUser::kSame, std::chrono::seconds(5));
  EXPECT_EQ(child, 0) << "in a forked child (-2: it waited for threads it does not have)";
}

}  // namespace
}  // namespace fenrik

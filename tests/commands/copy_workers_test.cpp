// The copies on threads while the walk waits for them: the walk's window is looked at between
// slices of the wait, and when it says stop, the copy running ends at its next piece with
// nothing of it left and the copies not begun are dropped.
#include "commands/copy_workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/host/host_file_system.h"
#include "support/common_temp_dir.h"

namespace fenrik {
namespace {

TEST(CopyWorkersTest, AWaitThatIsToldToStopEndsTheCopiesAndLeavesNothing) {
  TempDir temp;
  temp.WriteFile("big", std::string(std::size_t{48} << 20, 'b'));  // six pieces
  temp.WriteFile("small", "small");
  HostFileSystem files(temp.AsDrive('T'), "", temp.path());
  ASSERT_TRUE(files.CopiesConcurrently());
  CopyWorkers workers(files, 1, 4);
  int looks = 0;
  workers.SetWaitHook([&looks] {
    ++looks;
    return false;  // "Abbruch" at the first look
  });
  FileCopyJob big;
  big.source = "T:\\big";
  big.target = "T:\\big.copy";
  // A slow disk: each piece takes a while, so the wait looks at the window meanwhile.
  big.onBytes = [](std::uint64_t, std::uint64_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * CopyWorkers::kWaitSliceMs));
    return true;
  };
  workers.Submit(big);
  FileCopyJob small;
  small.source = "T:\\small";
  small.target = "T:\\small.copy";
  workers.Submit(small);
  const auto began = std::chrono::steady_clock::now();
  workers.Finish();
  const auto waited = std::chrono::steady_clock::now() - began;

  EXPECT_EQ(looks, 1);
  EXPECT_LT(waited, std::chrono::seconds(2)) << "the running copy ended at its next piece";
  const std::vector<CopyWorkers::Failure> failures = workers.TakeFailures();
  ASSERT_EQ(failures.size(), 1u) << "the copy not begun was dropped, not failed";
  EXPECT_EQ(failures[0].job.source, "T:\\big");
  EXPECT_EQ(failures[0].code, dos::kCancelled);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"big", "small"})) << "no copy and no pending file";

  workers.Submit(small);  // after the stop, nothing more is copied
  workers.Finish();
  EXPECT_FALSE(std::filesystem::exists(temp.Path("small.copy")));
}

// Every copy handed over is made and Finish returns, whether the walk hands them over faster
// than the threads copy (they wait for room) or slower (they wait for work, and each copy
// handed over must wake one of them), with and without a wait hook.
TEST(CopyWorkersTest, EveryCopyHandedOverIsMadeWhateverTheWalksPace) {
  struct Case {
    unsigned threads;
    std::size_t waitingLimit;
    bool slowWalk;
    bool hook;
  };
  const Case cases[] = {
      {1, 1, false, false}, {3, 12, false, false}, {3, 1, false, true},
      {3, 12, true, false}, {2, 4, true, true},
  };
  constexpr int kFiles = 120;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.threads << " threads, limit " << c.waitingLimit
                                    << (c.slowWalk ? ", slow walk" : "")
                                    << (c.hook ? ", hook" : ""));
    TempDir temp;
    for (int i = 0; i < kFiles; ++i) temp.WriteFile("f" + std::to_string(i), "x");
    HostFileSystem files(temp.AsDrive('T'), "", temp.path());
    CopyWorkers workers(files, c.threads, c.waitingLimit);
    if (c.hook) workers.SetWaitHook([] { return true; });
    for (int i = 0; i < kFiles; ++i) {
      FileCopyJob job;
      job.source = "T:\\f" + std::to_string(i);
      job.target = "T:\\f" + std::to_string(i) + ".copy";
      workers.Submit(std::move(job));
      if (c.slowWalk && i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    workers.Finish();
    EXPECT_TRUE(workers.TakeFailures().empty());
    int copies = 0;
    for (int i = 0; i < kFiles; ++i) {
      copies += std::filesystem::exists(temp.Path("f" + std::to_string(i) + ".copy")) ? 1 : 0;
    }
    EXPECT_EQ(copies, kFiles);
  }
}

}  // namespace
}  // namespace fenrik

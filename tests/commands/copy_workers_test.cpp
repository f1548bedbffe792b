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

}  // namespace
}  // namespace fenrik

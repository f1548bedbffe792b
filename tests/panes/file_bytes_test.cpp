// How the progress window follows the copy of one large file: its bytes in words, the file
// bar by bytes, looks at most every interval, and "Abbruch" heard between two pieces.
#include <gtest/gtest.h>

#include <cstdint>

#include "panes/pane_fixture.h"
#include "panes/progress_window.h"

namespace fenrik {
namespace {

// 64 bits wide because the tests multiply these units: 12000 * kGiB is far beyond 32 bits.
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// The total alone picks the unit, in steps of 1024: 512 MB done of 700 MB stays in MB, and 1536 of
// 4096 bytes is 1,5 KB of 4,0 KB.
TEST(BytesTextTest, BothInTheUnitOfTheTotalWithOneDecimal) {
  const struct {
    std::uint64_t done;
    std::uint64_t total;
    const char* text;
  } rows[] = {
      {0, 3 * kGiB, "0,0 GB von 3,0 GB"},
      {kGiB + kGiB / 5, 3 * kGiB, "1,2 GB von 3,0 GB"},
      {kGiB - 1, kGiB, "1,0 GB von 1,0 GB"},  // rounded, not cut
      {512 * kMiB, 700 * kMiB, "512,0 MB von 700,0 MB"},
      {1536, 4096, "1,5 KB von 4,0 KB"},
      {5000 * kGiB, 12000 * kGiB, "5000,0 GB von 12000,0 GB"},  // no larger unit
  };
  for (const auto& row : rows) EXPECT_EQ(BytesText(row.done, row.total), row.text);
}

class FileBytesTest : public PaneFixture {
 protected:
  void SetUp() override {
    // Time moves only when a test changes clock_, so the interval can be hit to the millisecond.
    context_->monotonicMilliseconds = [this] { return clock_; };
  }
  void TearDown() override {
    CloseProgress(*context_);
    // The callback reads clock_, a member of this class that is gone before the base's context_
    // is, so it must not outlive the test.
    context_->monotonicMilliseconds = nullptr;
  }
  std::string FileCount() const {
    return windows_.openDialogView("BusyInfo")->text(kProgressFileCount);
  }
  std::int64_t clock_ = 1'000'000;
};

TEST_F(FileBytesTest, TheWindowFollowsTheBytesAtMostEveryIntervalAndHearsAbbruch) {
  EXPECT_TRUE(ShowFileBytes(*context_, kGiB, 4 * kGiB)) << "no window: nothing to stop";
  EXPECT_EQ(windows_.pumps(), 0) << "a walk without a window handles no events";

  OpenProgress(*context_, "Kopieren");
  ASSERT_TRUE(ShowProgress(*context_, "", "gross.bin", 0, 0, 1, 1));
  // Taken after ShowProgress so that only events handled by ShowFileBytes count from here on.
  const int pumps = windows_.pumps();
  clock_ += kFileBytesIntervalMs - 1;
  EXPECT_TRUE(ShowFileBytes(*context_, kGiB, 4 * kGiB));
  EXPECT_EQ(windows_.pumps(), pumps) << "too soon after the entry was shown";
  EXPECT_EQ(FileCount(), "Datei 1 von 1");

  // Together with the step before, exactly one interval has passed, which is already enough for a
  // look.
  clock_ += 1;
  EXPECT_TRUE(ShowFileBytes(*context_, kGiB, 4 * kGiB));
  EXPECT_EQ(windows_.pumps(), pumps + 1);
  EXPECT_EQ(FileCount(), "1,0 GB von 4,0 GB");
  // 1 of 4 GiB is 250 thousandths. Dividing by 1000 before multiplying drops a remainder, and the
  // expected width must drop it too.
  const std::int32_t full = context_->progress.barFullWidth;
  EXPECT_EQ(windows_.openDialogView("BusyInfo")->item(kProgressFileBar)->rect.width,
            full / 1000 * 250 / 65536)
      << "the file bar at a quarter";

  // The click is set for the next pump, so the clock must first advance a full interval for the
  // following call to pump and hear it.
  windows_.clickModelessAtPump("BusyInfo", windows_.pumps() + 1, kProgressAbort);
  clock_ += kFileBytesIntervalMs;
  EXPECT_FALSE(ShowFileBytes(*context_, 2 * kGiB, 4 * kGiB));
  clock_ += 1;
  EXPECT_FALSE(ShowFileBytes(*context_, 3 * kGiB, 4 * kGiB)) << "between looks it still says stop";
}

}  // namespace
}  // namespace fenrik

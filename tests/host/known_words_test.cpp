// A listing keeps what it read of user.DOSATTRIB for the next listing of the directory, as
// long as the entry's ctime vouches for it; any change of the value changes the ctime.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <string>
#include <thread>

#include "platform/host/dos_attrib.h"
#include "platform/host/entry_info.h"
#include "support/common_temp_dir.h"

namespace fenrik {
namespace {

struct Described {
  std::uint8_t attr = 0;
  KnownWord learned;
};

Described Describe(int directoryFd, const std::string& directory, const KnownWords* known,
                   std::int64_t trustedBefore) {
  AttributeSource source;
  source.directoryFd = directoryFd;
  source.directoryPath = directory;
  source.known = known;
  source.trustedBefore = trustedBefore;
  struct stat info;
  fstat(directoryFd, &info);
  SearchResult result;
  Described described;
  EXPECT_EQ(DescribeEntry(source, "f", false, info.st_dev, result, &described.learned), 0);
  described.attr = result.attr;
  return described;
}

void Store(const std::string& path, const char* value) {
  // A change in the same clock tick as the last one could keep the ctime; real listings
  // only keep values whose ctime is seconds old, this test trusts every ctime.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(setxattr(path.c_str(), kDosAttribName, value, std::string(value).size(), 0), 0);
}

TEST(KnownWords, AValueIsTakenWhileItsCtimeVouchesForIt) {
  TempDir temp;
  const std::string path = temp.WriteFile("f", "x");
  Store(path, "0x2");
  const int fd = open(temp.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  constexpr std::int64_t kTrustAll = LLONG_MAX;

  const Described first = Describe(fd, temp.path(), nullptr, kTrustAll);
  EXPECT_EQ(first.attr, kAttrHidden);
  ASSERT_NE(first.learned.inode, 0u);
  EXPECT_EQ(first.learned.Word(), std::optional<std::uint32_t>(kAttrHidden));

  // What is known is taken as long as the ctime is the same: here a made-up value proves it.
  KnownWords known;
  KnownWord madeUp = first.learned;
  madeUp.changeFraction = (madeUp.changeFraction & ~0xFu) | 0x1 | 0x4;  // stored, system
  known.Add(madeUp);
  known.Seal();
  EXPECT_EQ(Describe(fd, temp.path(), &known, kTrustAll).attr, kAttrSystem);

  // Another program changes the value: the ctime moves, the value is read again.
  Store(path, "0x26");
  const Described changed = Describe(fd, temp.path(), &known, kTrustAll);
  EXPECT_EQ(changed.attr, kAttrHidden | kAttrSystem | kAttrArchive);
  KnownWords after;
  after.Add(changed.learned);
  after.Seal();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(removexattr(path.c_str(), kDosAttribName), 0);
  EXPECT_EQ(Describe(fd, temp.path(), &after, kTrustAll).attr, kAttrArchive)
      << "no value any more: a file shows archive only";

  // A value whose ctime is not older than the trust horizon is not kept at all.
  const Described fresh = Describe(fd, temp.path(), nullptr, 0);
  EXPECT_EQ(fresh.learned.inode, 0u);
  close(fd);
}

}  // namespace
}  // namespace fenrik

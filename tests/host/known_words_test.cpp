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

#include "host/child_process.h"
#include "host/old_kernel.h"
#include "platform/host/dos_attrib.h"
#include "platform/host/entry_info.h"
#include "platform/host/host_file_system.h"
#include "support/common_temp_dir.h"

namespace fenrik {
namespace {

struct Described {
  std::uint8_t attr = 0;
  KnownWord learned;
};

Described Describe(int directoryFd, const std::string& directory, const KnownWords* known,
                   std::int64_t trustedBefore, const char* name = "f") {
  AttributeSource source;
  source.directoryFd = directoryFd;
  source.directoryPath = directory;
  source.known = known;
  source.trustedBefore = trustedBefore;
  struct stat info;
  fstat(directoryFd, &info);
  SearchResult result;
  Described described;
  EXPECT_EQ(DescribeEntry(source, name, false, info.st_dev, result, &described.learned), 0);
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
  KnownWords known(KnownWords::Clocks::Now());
  KnownWord madeUp = first.learned;
  madeUp.changeFraction = (madeUp.changeFraction & ~0xFu) | 0x1 | 0x4;  // stored, system
  known.Add(madeUp);
  known.Seal();
  EXPECT_EQ(Describe(fd, temp.path(), &known, kTrustAll).attr, kAttrSystem);

  // Another program changes the value: the ctime moves, the value is read again.
  Store(path, "0x26");
  const Described changed = Describe(fd, temp.path(), &known, kTrustAll);
  EXPECT_EQ(changed.attr, kAttrHidden | kAttrSystem | kAttrArchive);
  KnownWords after(KnownWords::Clocks::Now());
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

// A clock set back can give a later change the ctime of an earlier one: what was read
// before is not taken then. A clock that is only slowed down gives no ctime twice.
TEST(KnownWords, NothingKeptIsTakenAfterTheClockWasSetBack) {
  constexpr std::int64_t kSecond = 1000000000;
  const KnownWords::Clocks readAt{1700000000 * kSecond, 50 * kSecond};
  const KnownWords words(readAt);
  struct Row {
    const char* name;
    std::int64_t passed;  // by the boot clock
    std::int64_t real;    // by the real-time clock
    bool setBack;
  };
  const Row rows[] = {
      {"both went on alike", 60 * kSecond, 60 * kSecond, false},
      {"slowed by 0.05 % for a day", 86400 * kSecond, 86400 * kSecond - 43 * kSecond, false},
      {"half a second behind after a wake-up", 600 * kSecond, 600 * kSecond - kSecond / 2,
       false},
      {"set back by three seconds", 60 * kSecond, 57 * kSecond, true},
      {"set back by an hour, a day ago", 86400 * kSecond, 82800 * kSecond, true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(words.ClockSetBackSince({readAt.real + row.real, readAt.boot + row.passed}),
              row.setBack)
        << row.name;
  }
}

// What is kept of a link is its target's value, under the target's inode; a link that
// leads to another file by the next listing shows that file's value.
TEST(KnownWords, ALinkKeepsTheValueOfTheFileItLeadsTo) {
  TempDir temp;
  const std::string first = temp.WriteFile("first", "x");
  Store(first, "0x2");
  Store(temp.WriteFile("second", "x"), "0x4");
  ASSERT_EQ(symlink("first", temp.Path("link").c_str()), 0);
  const int fd = open(temp.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const Described link = Describe(fd, temp.path(), nullptr, LLONG_MAX, "link");
  EXPECT_EQ(link.attr, kAttrHidden);
  struct stat info;
  ASSERT_EQ(stat(first.c_str(), &info), 0);
  EXPECT_EQ(link.learned.inode, info.st_ino);
  EXPECT_EQ(link.learned.Word(), std::optional<std::uint32_t>(kAttrHidden));

  KnownWords known(KnownWords::Clocks::Now());
  known.Add(link.learned);
  known.Seal();
  ASSERT_EQ(unlink(temp.Path("link").c_str()), 0);
  ASSERT_EQ(symlink("second", temp.Path("link").c_str()), 0);
  EXPECT_EQ(Describe(fd, temp.path(), &known, LLONG_MAX, "link").attr, kAttrSystem);
  close(fd);
}

// Only regular files and directories can carry a value; a listing reads none for a FIFO or
// a link to one, and keeps "none" for it. A file put in its place under the same name is a
// new inode with a new ctime: its value is read, not the FIFO's "none" taken.
TEST(KnownWords, EntriesThatCannotCarryAValueShowNoneAndTheirSuccessorsTheirOwn) {
  TempDir temp;
  ASSERT_EQ(mkfifo(temp.Path("fifo").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo(temp.Path(".hidden-fifo").c_str(), 0444), 0);
  ASSERT_EQ(symlink("fifo", temp.Path("fifolink").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", temp.Path("dangling").c_str()), 0);
  const int fd = open(temp.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct Row {
    const char* name;
    std::uint8_t attr;
    bool keeps;  // what was read may be taken by the next listing
  } const rows[] = {
      {"fifo", kAttrArchive, true},
      {".hidden-fifo", kAttrArchive | kAttrHidden | kAttrReadOnly, true},
      {"fifolink", kAttrArchive, true},
      {"dangling", kAttrArchive, false},
  };
  for (const Row& row : rows) {
    const Described described = Describe(fd, temp.path(), nullptr, LLONG_MAX, row.name);
    EXPECT_EQ(described.attr, row.attr) << row.name;
    EXPECT_EQ(described.learned.inode != 0, row.keeps) << row.name;
    EXPECT_EQ(described.learned.Word(), std::nullopt) << row.name;
  }

  const Described fifo = Describe(fd, temp.path(), nullptr, LLONG_MAX, "fifo");
  KnownWords known(KnownWords::Clocks::Now());
  known.Add(fifo.learned);
  known.Seal();
  ASSERT_EQ(unlink(temp.Path("fifo").c_str()), 0);
  Store(temp.WriteFile("fifo", "x"), "0x6");
  EXPECT_EQ(Describe(fd, temp.path(), &known, LLONG_MAX, "fifo").attr,
            kAttrHidden | kAttrSystem);
  close(fd);
}

#ifdef FENRIK_HAS_GETXATTRAT_NUMBER
// Where the kernel cannot read a value relative to the open directory, it is read by the
// directory's path. A directory moved away during its listing, and another one put under
// its name, must not lend its values to the entries of the first for later listings.
TEST(KnownWords, ValuesReadByPathAreKeptOnlyWhileThePathLeadsToTheDirectory) {
  TempDir temp;
  constexpr int kEntries = 4096 + 300;  // a second batch of the search
  for (int i = 0; i < kEntries; ++i) {
    const std::string name = "/f" + std::to_string(i);
    ASSERT_EQ(setxattr(temp.WriteFile("list" + name).c_str(), kDosAttribName, "0x4", 3, 0), 0);
    ASSERT_EQ(setxattr(temp.WriteFile("other" + name).c_str(), kDosAttribName, "0x2", 3, 0), 0);
  }
  // Only values whose ctime is seconds old are kept.
  std::this_thread::sleep_for(std::chrono::milliseconds(3100));
  const int wrong = RunInChild(
      [&] {
        if (!WithoutGetxattrat()) return 255;
        HostFileSystem files(temp.AsDrive('T'), "", temp.path());
        SearchResult entry;
        std::unique_ptr<DirectorySearch> search;
        if (files.FindFirst("T:\\list\\*.*", kAttrAll, entry, search) != dos::kOk) return 254;
        // The first batch is read; the rest is read after the swap.
        if (rename(temp.Path("list").c_str(), temp.Path("list.old").c_str()) != 0 ||
            rename(temp.Path("other").c_str(), temp.Path("list").c_str()) != 0) {
          return 253;
        }
        while (search->FindNext(entry) == dos::kOk) {
        }
        search.reset();
        if (rename(temp.Path("list").c_str(), temp.Path("other").c_str()) != 0 ||
            rename(temp.Path("list.old").c_str(), temp.Path("list").c_str()) != 0) {
          return 253;
        }
        int shownWrong = 0;
        DosCode code = files.FindFirst("T:\\list\\*.*", kAttrAll, entry, search);
        for (; code == dos::kOk; code = search->FindNext(entry)) {
          if (entry.name[0] == 'f' && entry.attr != kAttrSystem) ++shownWrong;
        }
        return code == dos::kNoMoreFiles ? std::min(shownWrong, 200) : 252;
      },
      ChildUser::kSame, std::chrono::seconds(30));
  EXPECT_EQ(wrong, 0) << "entries shown with the other directory's values (250 and up: the "
                         "test could not run its steps)";
}
#endif

}  // namespace
}  // namespace fenrik

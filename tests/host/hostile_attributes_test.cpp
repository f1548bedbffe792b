// Attributes and listings that must not report what is not so: a directory that can be read
// but not searched, and stored DOS attributes in a form the layer cannot parse.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "host/child_process.h"
#include "host/host_drive_fixture.h"
#include "host/old_kernel.h"
#include "platform/host/dos_attrib.h"
#include "platform/host/relative_calls.h"
#include "util/dos_date.h"

namespace fenrik {
namespace {

// Searching a directory needs its x bit, reading its names the r bit. Without x the names
// are there but no entry can be looked at: that is an unreadable directory, not an empty
// one. Root may search any directory, so the search runs as an ordinary user.
TEST(HostileAttributes, ADirectoryThatCannotBeSearchedIsUnreadableNotEmpty) {
  TempDir temp;
  ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
  struct Row {
    const char* name;  // also the directory's
    mode_t mode;
    DosCode code;
  };
  const Row rows[] = {
      {"r-x", 0555, dos::kOk},
      {"r-- names but no entry", 0444, dos::kAccessDenied},
      {"--x no names", 0111, dos::kAccessDenied},
  };
  for (const Row& row : rows) {
    temp.WriteFile(std::string(row.name) + "/file", "x");
    ASSERT_EQ(chmod(temp.Path(row.name).c_str(), row.mode), 0);
    const std::string pattern = "T:\\" + std::string(row.name) + "\\*.*";
    const int answer = RunInChild(
        [&] {
          HostFileSystem files(temp.AsDrive('T'), "", temp.path());
          SearchResult entry;
          std::unique_ptr<DirectorySearch> search;
          return static_cast<int>(files.FindFirst(pattern, kAttrAll, entry, search));
        },
        ChildUser::kNobody);
    EXPECT_EQ(answer, row.code) << row.name;
  }
}

std::string UnknownVersionBlob() {
  std::string blob("0x20\0\0", 6);
  blob += std::string("\x09\x00\x09\x00\x00\x00\x00\x00", 8);  // version 9, level 9, padding
  blob += std::string("\x01\x00\x00\x00\x20\x00\x00\x00", 8);  // valid flags, attribute word
  blob += std::string(24, '\0');
  return blob;
}

// A stored value that cannot be parsed (a blob of another version, a cut-off blob, one larger
// than any known form) is replaced by the text form: the bits asked for are stored, never just
// reported as stored.
TEST_F(HostDriveTest, AttributesAreStoredOverAValueThatCannotBeParsed) {
  struct Row {
    const char* name;
    std::string stored;
  };
  const Row rows[] = {
      {"blob of an unknown version", UnknownVersionBlob()},
      // Version 3: hex string, version and level, valid flags, half of the attribute word.
      {"blob cut off inside its attribute word",
       std::string("0x20\0\0\x03\x00\x03\x00\x00\x00\x01\x00\x00\x00\x20\x00", 18)},
      {"value over 512 bytes", std::string(600, 'x')},
  };
  for (const Row& row : rows) {
    const std::string path = temp.WriteFile("f");
    ASSERT_EQ(setxattr(path.c_str(), kDosAttribName, row.stored.data(), row.stored.size(), 0), 0)
        << row.name;
    ASSERT_DOS(dos::kOk, files.SetAttributes("T:\\f", kAttrHidden | kAttrSystem)) << row.name;
    std::uint8_t attr = 0;
    ASSERT_DOS(dos::kOk, files.GetAttributes("T:\\f", attr)) << row.name;
    EXPECT_EQ(attr, kAttrHidden | kAttrSystem) << row.name;
    ASSERT_DOS(dos::kOk, files.SetAttributes("T:\\f", kAttrArchive)) << row.name;
    ASSERT_DOS(dos::kOk, files.GetAttributes("T:\\f", attr)) << row.name;
    EXPECT_EQ(attr, kAttrArchive) << row.name;
    unlink(path.c_str());
  }
}

#ifdef FENRIK_HAS_GETXATTRAT_NUMBER
// Kernels before 6.13 read a stored value only by path. A directory near the host's path
// limit may hold entries whose full path is longer than any path the kernel takes; they are
// listed all the same and must show their stored bits.
TEST(HostileAttributes, EntriesBeyondThePathLimitShowTheirStoredBitsOnOlderKernels) {
  TempDir temp;
  std::string relative;
  while (temp.path().size() + relative.size() < 3900) relative += "/" + std::string(200, 'd');
  const std::string directory = temp.MakeDirectory(relative.substr(1));
  const int fd = open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const std::string name(250, 'f');
  const int file = openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(file, 0);
  ASSERT_EQ(fsetxattr(file, kDosAttribName, "0x6", 3, 0), 0);
  close(file);
  close(fd);
  ASSERT_GT(directory.size() + 1 + name.size(), kHostPathMax);
  const int attr = RunInChild([&] {
    if (!WithoutGetxattrat()) return 255;
    HostFileSystem files(temp.AsDrive('T'), "", temp.path());
    SearchResult entry;
    std::unique_ptr<DirectorySearch> search;
    DosCode code = files.FindFirst("T:" + relative + "/*.*", kAttrAll, entry, search);
    for (; code == dos::kOk; code = search->FindNext(entry)) {
      if (entry.name == name) return int{entry.attr};
    }
    return 254;
  });
  EXPECT_EQ(attr, kAttrHidden | kAttrSystem) << "254: not listed";
}
#endif

}  // namespace
}  // namespace fenrik

namespace fenrik {
namespace {

// While a walk reads a directory (its search holds it), the attribute and date changes of
// its entries never follow a link that took the place of an entry the walk saw: the walk
// would act on what the link leads to, outside its tree. They refuse (5) and the file the
// link leads to keeps its mode, stored value and date. Without a search there (a marked
// link), the link stands for its file as always.
TEST_F(HostDriveTest, EntriesOfAWalkedDirectoryAreNeverReachedThroughALinkPutInTheirPlace) {
  struct Case {
    const char* name;
    DosCode (*change)(FileSystem& files);
  };
  const Case cases[] = {
      {"ChangeAttributes",
       [](FileSystem& files) {
         std::uint8_t attr = 0;
         return files.ChangeAttributes("T:\\p\\f", 0, kAttrReadOnly | kAttrSystem, attr);
       }},
      {"SetAttributes",
       [](FileSystem& files) { return files.SetAttributes("T:\\p\\f", kAttrReadOnly | kAttrSystem); }},
      {"SetFileDate",
       [](FileSystem& files) { return files.SetFileDate("T:\\p\\f", PackDosDateTime({2001, 2, 3, 4, 5, 6})); }},
      {"TouchEntry",
       [](FileSystem& files) {
         std::uint8_t attr = 0;
         bool isLink = false;
         return files.TouchEntry("T:\\p\\f", PackDosDateTime({2001, 2, 3, 4, 5, 6}), true, attr,
                                 isLink);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied, not removed: the drive's root is the process's working directory.
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
      std::filesystem::remove_all(entry.path());
    }
    temp.WriteFile("p/f", "own");
    temp.WriteFile("victim", "secret");
    ASSERT_EQ(chmod(temp.Path("victim").c_str(), 0644), 0);
    struct stat before;
    ASSERT_EQ(stat(temp.Path("victim").c_str(), &before), 0);
    {
      SearchResult entry;
      std::unique_ptr<DirectorySearch> search;
      ASSERT_EQ(files.FindFirstNames("T:\\p\\*.*", entry, search), dos::kOk);
      std::filesystem::remove(temp.Path("p/f"));
      std::filesystem::create_symlink(temp.Path("victim"), temp.Path("p/f"));
      EXPECT_EQ(c.change(files), dos::kAccessDenied);
    }
    struct stat after;
    ASSERT_EQ(stat(temp.Path("victim").c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    char value[64];
    EXPECT_LT(getxattr(temp.Path("victim").c_str(), "user.DOSATTRIB", value, sizeof value), 0)
        << "a stored value was written through the link";
    // Marked by the user, the link stands for its file.
    EXPECT_EQ(c.change(files), dos::kOk);
  }
}

}  // namespace
}  // namespace fenrik

#ifdef FENRIK_HAS_GETXATTRAT_NUMBER
namespace fenrik {
namespace {

// On kernels before 6.13 the stored value of an entry is read and written by a path: in a
// directory a walk reads, through the walk's own descriptor of it, and still without following
// a link put in the entry's place.
TEST(HostileAttributes, ValuesByPathOnOlderKernelsKeepTheWalksRules) {
  TempDir temp;
  temp.WriteFile("p/f", "own");
  temp.WriteFile("p/g", "own");
  temp.WriteFile("victim", "secret");
  const int outcome = RunInChild([&] {
    if (!WithoutGetxattrat()) return 255;
    HostFileSystem files(temp.AsDrive('T'), "", temp.path());
    SearchResult entry;
    std::unique_ptr<DirectorySearch> search;
    if (files.FindFirstNames("T:\\p\\*.*", entry, search) != dos::kOk) return 254;
    int bits = 0;
    std::uint8_t attr = 0;
    if (files.ChangeAttributes("T:\\p\\g", 0xFF, kAttrSystem, attr) == dos::kOk &&
        attr == (kAttrSystem | kAttrArchive)) {
      bits |= 1;
    }
    std::filesystem::remove(temp.Path("p/f"));
    std::filesystem::create_symlink(temp.Path("victim"), temp.Path("p/f"));
    if (files.ChangeAttributes("T:\\p\\f", 0, kAttrSystem, attr) == dos::kAccessDenied) bits |= 2;
    return bits;
  });
  EXPECT_EQ(outcome, 3) << "1: stored by path, 2: the link refused";
  char value[64];
  const ssize_t length = getxattr(temp.Path("p/g").c_str(), kDosAttribName, value, sizeof value);
  EXPECT_EQ(std::string(value, length > 0 ? static_cast<std::size_t>(length) : 0), "0x24");
  EXPECT_LT(getxattr(temp.Path("victim").c_str(), kDosAttribName, value, sizeof value), 0);
}

// The relative calls are given up for the whole process only on an answer by path that shows a
// sandbox refused them: an EPERM that the entry gives both ways, or an entry renamed away between
// the two calls, must leave them on, as going by path for good gives up what they protect against.
TEST(RelativeCalls, OnlyAnAnswerTheRelativeCallWouldHaveGivenTooTurnsThemOff) {
  struct Case {
    const char* what;
    int relativeError;  // 0: the relative call answers
    ssize_t pathAnswer;
    int pathError;
    bool givenUp;
  };
  const Case cases[] = {
      {"answered relative", 0, 0, 0, false},
      {"no such call: the kernel", ENOSYS, 4, 0, true},
      {"no such call, and no name by path", ENOSYS, -1, ENOENT, true},
      {"a sandbox refuses, the value read by path", EPERM, 4, 0, true},
      {"a sandbox refuses, no value by path", EPERM, -1, ENODATA, true},
      {"a sandbox refuses, a value too long", EPERM, -1, ERANGE, true},
      {"the entry refuses both ways", EPERM, -1, EPERM, false},
      {"renamed away between the calls", EPERM, -1, ENOENT, false},
      {"its directory renamed away between the calls", EPERM, -1, ENOTDIR, false},
      {"another refusal of the relative call", EACCES, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::atomic<bool> missing{false};
    int byPathCalls = 0;
    const auto relative = [&]() -> ssize_t {
      if (c.relativeError == 0) return 3;
      errno = c.relativeError;
      return -1;
    };
    const auto byPath = [&]() -> ssize_t {
      ++byPathCalls;
      errno = c.pathError;
      return c.pathAnswer;
    };
    const ssize_t answer = RelativeOrByPath(missing, relative, byPath);
    EXPECT_EQ(missing.load(), c.givenUp);
    if (c.relativeError == 0) {
      EXPECT_EQ(answer, 3);
    } else if (c.relativeError == EACCES) {
      EXPECT_EQ(answer, -1);
      EXPECT_EQ(errno, EACCES);
      EXPECT_EQ(byPathCalls, 0);
    } else {
      EXPECT_EQ(answer, c.pathAnswer);
      if (c.pathAnswer < 0) {
        EXPECT_EQ(errno, c.pathError);
      }
    }
  }
}

// A sandbox that does not know the relative calls refuses them, with ENOSYS or, as container
// runtimes do, with EPERM, which is also a link's or FIFO's answer for a value it cannot have:
// the stored bits are still shown, kept and written, by path.
TEST(HostileAttributes, StoredValuesGoByPathWhereASandboxRefusesTheRelativeCalls) {
  for (const int refusal : {ENOSYS, EPERM}) {
    SCOPED_TRACE(refusal);
    TempDir temp;
    temp.WriteFile("p/h", "x");
    temp.WriteFile("p/t", "x");
    ASSERT_EQ(setxattr(temp.Path("p/h").c_str(), kDosAttribName, "0x22", 4, 0), 0);
    ASSERT_EQ(mkfifo(temp.Path("p/fifo").c_str(), 0644), 0);
    const int outcome = RunInChild([&] {
      if (!RefusingXattratCalls(refusal)) return 255;
      HostFileSystem files(temp.AsDrive('T'), "", temp.path());
      int bits = 0;
      {
        SearchResult entry;
        std::unique_ptr<DirectorySearch> search;
        DosCode code = files.FindFirst("T:\\p\\*.*", kAttrAll, entry, search);
        for (; code == dos::kOk; code = search->FindNext(entry)) {
          if (entry.name == "h" && entry.attr == (kAttrHidden | kAttrArchive)) bits |= 1;
        }
      }
      std::uint8_t attr = 0;
      if (files.ChangeAttributes("T:\\p\\h", 0xFF, kAttrSystem, attr) == dos::kOk &&
          attr == (kAttrHidden | kAttrSystem | kAttrArchive)) {
        bits |= 2;
      }
      bool isLink = false;
      if (files.TouchEntry("T:\\p\\t", PackDosDateTime({2001, 2, 3, 4, 5, 6}), true, attr,
                           isLink) == dos::kOk &&
          files.ChangeAttributes("T:\\p\\t", 0, kAttrHidden, attr) == dos::kOk) {
        bits |= 4;
      }
      return bits;
    });
    EXPECT_EQ(outcome, 7) << "1: listed, 2: kept and stored, 4: touched and stored";
    char value[64];
    ssize_t length = getxattr(temp.Path("p/h").c_str(), kDosAttribName, value, sizeof value);
    EXPECT_EQ(std::string(value, length > 0 ? static_cast<std::size_t>(length) : 0), "0x26");
    length = getxattr(temp.Path("p/t").c_str(), kDosAttribName, value, sizeof value);
    EXPECT_EQ(std::string(value, length > 0 ? static_cast<std::size_t>(length) : 0), "0x2");
  }
}

}  // namespace
}  // namespace fenrik
#endif

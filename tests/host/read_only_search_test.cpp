// The search for names, kinds and read-only bits (the delete's walk), whose entries a helper
// thread looks up ahead of the caller, and the delete of an entry such a search found.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "host/host_drive_fixture.h"

namespace fenrik {
namespace {

// One entry as the delete sees it: name, directory bit, read-only bit, isLink, isMountPoint.
using Kind = std::tuple<std::string, bool, bool, bool, bool>;

Kind KindOf(const SearchResult& entry) {
  return {entry.name, (entry.attr & kAttrDirectory) != 0, (entry.attr & kAttrReadOnly) != 0,
          entry.isLink, entry.isMountPoint};
}

class ReadOnlySearchTest : public HostDriveTest {
 protected:
  // Every entry of the search in its order; between(n) runs after the n-th entry.
  std::vector<Kind> Collect(FileSystem& fs, std::string_view pattern, bool readOnlySearch,
                            const std::function<void(std::size_t)>& between = {}) {
    std::vector<Kind> kinds;
    SearchResult entry;
    std::unique_ptr<DirectorySearch> search;
    DosCode code = readOnlySearch ? fs.FindFirstNamesAndReadOnly(pattern, entry, search)
                                  : fs.FindFirst(pattern, kAttrAll, entry, search);
    while (code == dos::kOk) {
      kinds.push_back(KindOf(entry));
      if (between) between(kinds.size());
      code = search->FindNext(entry);
    }
    EXPECT_DOS(dos::kNoMoreFiles, code) << pattern;
    return kinds;
  }
  std::vector<Kind> Collect(std::string_view pattern, bool readOnlySearch,
                            const std::function<void(std::size_t)>& between = {}) {
    return Collect(files, pattern, readOnlySearch, between);
  }

  // A directory of count entries: every 7th a read-only file, every 11th a directory, every
  // 13th a link to a read-only file, and a hidden file, a dangling link and a FIFO.
  void MakeMixed(const std::string& directory, int count) {
    temp.MakeDirectory(directory);
    for (int i = 0; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "/e%05d", i);
      const std::string path = directory + name;
      if (i % 11 == 5) {
        temp.MakeDirectory(path);
      } else if (i % 13 == 6) {
        ASSERT_EQ(symlink("e00000", temp.Path(path).c_str()), 0);
      } else {
        temp.WriteFile(path);
        if (i % 7 == 0) { ASSERT_EQ(chmod(temp.Path(path).c_str(), 0444), 0); }
      }
    }
    temp.WriteFile(directory + "/.versteckt");
    ASSERT_EQ(symlink("fehlt", temp.Path(directory + "/ins-leere").c_str()), 0);
    ASSERT_EQ(mkfifo(temp.Path(directory + "/rohr").c_str(), 0600), 0);
  }
};

TEST_F(ReadOnlySearchTest, KindsAndReadOnlyBitsAgreeWithTheFullSearch) {
  // A batch the caller describes alone, one large enough for a descriptor of the helper's
  // own, and more than one batch of directory entries.
  for (const int count : {1, 3, 700, 5000}) {
    SCOPED_TRACE(count);
    const std::string directory = "d" + std::to_string(count);
    MakeMixed(directory, count);
    const std::string pattern = "T:\\" + directory + "\\*.*";
    const std::vector<Kind> full = Collect(pattern, false);
    EXPECT_EQ(Collect(pattern, true), full);
    ASSERT_EQ(full.size(), static_cast<std::size_t>(count) + 5);  // and ".", ".."
    for (const Kind& kind : full) {
      if (std::get<0>(kind) == "e00000") {
        EXPECT_EQ(kind, Kind("e00000", false, true, false, false));
      }
      if (std::get<0>(kind) == "e00006" && count > 6) {
        EXPECT_EQ(kind, Kind("e00006", false, true, true, false)) << "its target's bit";
      }
    }
  }
  SearchResult entry;
  std::unique_ptr<DirectorySearch> search;
  EXPECT_DOS(dos::kPathNotFound, files.FindFirstNamesAndReadOnly("T:\\fehlt\\*.*", entry, search));
  EXPECT_DOS(dos::kFileNotFound, files.FindFirstNamesAndReadOnly("T:\\d3\\*.doc", entry, search));
}

// A walk starts the search of a subdirectory while the search of its parent is under way, and
// may end a search early (Abbruch); a search on another thread meanwhile gets no helper.
TEST_F(ReadOnlySearchTest, NestedEndedAndConcurrentSearchesKeepTheirEntries) {
  MakeMixed("outer", 2000);
  MakeMixed("inner", 600);
  MakeMixed("other", 3000);
  const std::vector<Kind> outer = Collect("T:\\outer\\*.*", false);
  const std::vector<Kind> inner = Collect("T:\\inner\\*.*", false);
  const std::vector<Kind> other = Collect("T:\\other\\*.*", false);

  std::vector<Kind> otherSeen;
  std::thread elsewhere([&] {
    // Its own file system: one is used from one thread, besides concurrent searches.
    HostFileSystem second(temp.AsDrive('T'), "", temp.path());
    otherSeen = Collect(second, "T:\\other\\*.*", true);
  });
  const std::vector<Kind> outerSeen = Collect("T:\\outer\\*.*", true, [&](std::size_t n) {
    if (n == 3 || n == 1500) { EXPECT_EQ(Collect("T:\\inner\\*.*", true), inner); }
    if (n == 10) {
      // Ended after two entries, while the helper may still work on its batch.
      SearchResult entry;
      std::unique_ptr<DirectorySearch> search;
      ASSERT_DOS(dos::kOk, files.FindFirstNamesAndReadOnly("T:\\other\\*.*", entry, search));
      ASSERT_DOS(dos::kOk, search->FindNext(entry));
    }
  });
  elsewhere.join();
  EXPECT_EQ(outerSeen, outer);
  EXPECT_EQ(otherSeen, other);
}

// Deleting what the search found keeps the rules of DeleteFile, also for an entry changed
// since the search looked at it.
TEST_F(ReadOnlySearchTest, AFoundEntryIsDeletedWithEveryRule) {
  temp.WriteFile("d/plain");
  temp.WriteFile("d/ro");
  ASSERT_EQ(chmod(temp.Path("d/ro").c_str(), 0444), 0);
  temp.MakeDirectory("d/sub");
  temp.WriteFile("outside/ro");
  ASSERT_EQ(chmod(temp.Path("outside/ro").c_str(), 0444), 0);
  temp.WriteFile("outside/sub/kept");
  ASSERT_EQ(symlink("../outside/ro", temp.Path("d/to-ro").c_str()), 0);
  ASSERT_EQ(symlink("../outside/sub", temp.Path("d/to-dir").c_str()), 0);
  ASSERT_EQ(symlink("fehlt", temp.Path("d/dangling").c_str()), 0);
  ASSERT_EQ(mkfifo(temp.Path("d/fifo").c_str(), 0600), 0);
  temp.WriteFile("d/swapped");
  temp.WriteFile("d/vanished");

  std::map<std::string, SearchResult> found;
  SearchResult entry;
  std::unique_ptr<DirectorySearch> search;
  DosCode code = files.FindFirstNamesAndReadOnly("T:\\d\\*.*", entry, search);
  for (; code == dos::kOk; code = search->FindNext(entry)) found[entry.name] = entry;
  ASSERT_DOS(dos::kNoMoreFiles, code);
  // Changed after the look: a directory in a file's place, a file gone.
  ASSERT_EQ(unlink(temp.Path("d/swapped").c_str()), 0);
  temp.MakeDirectory("d/swapped");
  ASSERT_EQ(unlink(temp.Path("d/vanished").c_str()), 0);

  struct Row {
    const char* name;
    DosCode code;
    bool stays;
  };
  const Row rows[] = {
      {"plain", dos::kOk, false},           {"ro", dos::kAccessDenied, true},
      {"sub", dos::kAccessDenied, true},    {"to-ro", dos::kOk, false},
      {"to-dir", dos::kOk, false},          {"dangling", dos::kOk, false},
      {"fifo", dos::kOk, false},            {"swapped", dos::kAccessDenied, true},
      {"vanished", dos::kFileNotFound, false},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(found.count(row.name), 1u) << row.name;
    const std::string path = std::string("T:\\d\\") + row.name;
    EXPECT_DOS(row.code, files.DeleteFoundFile(path, found.at(row.name))) << row.name;
    EXPECT_EQ(std::filesystem::symlink_status(temp.Path(std::string("d/") + row.name)).type() !=
                  std::filesystem::file_type::not_found,
              row.stays)
        << row.name;
  }
  EXPECT_TRUE(temp.Exists("outside/ro")) << "a link goes itself";
  EXPECT_TRUE(temp.Exists("outside/sub/kept"));
  search.reset();
  // Without a search of the directory the path leads as always.
  temp.WriteFile("d/later");
  EXPECT_DOS(dos::kOk, files.DeleteFoundFile("T:\\d\\later", found.at("plain")));
  EXPECT_DOS(dos::kAccessDenied, files.DeleteFoundFile("T:\\", found.at("plain")));
}

// The directory part of a path is resolved once for the entries deleted from it one after
// the other; every spelling still leads where it leads for the other operations.
TEST_F(ReadOnlySearchTest, AFoundEntryIsDeletedByWhateverSpellingOfItsPath) {
  for (const char* name : {"a1", "a2", "a3", "a4", "a5", "x:y"}) {
    temp.WriteFile(std::string("d/") + name);
  }
  SearchResult plain;  // a file as the search shows it: neither directory nor read-only
  std::unique_ptr<DirectorySearch> search;
  ASSERT_DOS(dos::kOk, files.FindFirstNamesAndReadOnly("T:\\d\\*.*", plain, search));
  plain.attr = 0;
  ASSERT_DOS(dos::kOk, files.ChangeDirectory("T:\\d"));
  struct Row {
    std::string path;
    DosCode code;
    const char* gone;  // the host entry it removes, or null
  };
  const Row rows[] = {
      {"T:\\d\\a1", dos::kOk, "d/a1"},
      {"T:\\d\\..\\d\\a2", dos::kOk, "d/a2"},
      {"t:/d/a3", dos::kOk, "d/a3"},
      {"a4", dos::kOk, "d/a4"},  // in the current directory
      {"T:\\d\\x\xEF\x80\xBAy", dos::kOk, "d/x:y"},
      {"T:\\d\\" + std::string(256, 'n'), dos::kPathNotFound, nullptr},
      {"T:\\d\\fehlt\\a5", dos::kPathNotFound, nullptr},
      {"T:\\d\\fehlt", dos::kFileNotFound, nullptr},
      {"T:\\d\\a5", dos::kOk, "d/a5"},
  };
  for (const Row& row : rows) {
    EXPECT_DOS(row.code, files.DeleteFoundFile(row.path, plain)) << row.path;
    if (row.gone != nullptr) { EXPECT_FALSE(temp.Exists(row.gone)) << row.path; }
  }
}

}  // namespace
}  // namespace fenrik

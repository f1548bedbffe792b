// Large listings: the search hands the names readdir gives it to its helper threads in pieces
// while it reads on, and reads the next batch while the helpers look up the last. Whatever
// the size of a directory against the batches and pieces, and while entries vanish and
// appear during the read, it must deliver what a search without helpers delivers: the same
// entries with the same data in the same order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/child_process.h"
#include "host/host_drive_fixture.h"
#include "platform/host/dos_attrib.h"
#include "platform/host/dos_names.h"

namespace fenrik {
namespace {

// Everything a listing tells of an entry, as one line.
std::string Line(const SearchResult& entry) {
  char data[160];
  std::snprintf(data, sizeof data,
                " attr=%02x time=%08x size=%lld link=%d/%d mount=%d special=%d id=%llu", entry.attr,
                entry.time, static_cast<long long>(entry.size), entry.isLink,
                entry.isDanglingLink, entry.isMountPoint, entry.isSpecial,
                static_cast<unsigned long long>(entry.id.inode));
  return entry.name + data;
}

// The whole listing, one line per entry, and the code it ended with.
std::vector<std::string> Listing(FileSystem& files, std::string_view pattern) {
  std::vector<std::string> lines;
  SearchResult entry;
  std::unique_ptr<DirectorySearch> search;
  DosCode code = files.FindFirst(pattern, kAttrAll, entry, search);
  for (; code == dos::kOk; code = search->FindNext(entry)) lines.push_back(Line(entry));
  lines.push_back("end " + std::to_string(code));
  return lines;
}

// The listing by a file system of a child process, as user, on every processor this one may
// use or on one alone (where the search has no helper to hand entries to). The child writes
// it to a file beside the drive (made beforehand, so that any user may write it), read back
// here.
std::vector<std::string> ListingInChild(const TempDir& temp, std::string_view pattern,
                                        bool oneProcessor, ChildUser user) {
  const TempDir out;
  const std::string file = out.Path("listing");
  const int fd = open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return {"no file"};
  const bool open = fchmod(fd, 0666) == 0 && chmod(out.path().c_str(), 0755) == 0;
  close(fd);
  if (!open) return {"no file for any user"};
  const int answer = RunInChild(
      [&] {
        if (oneProcessor) {
          cpu_set_t one;
          CPU_ZERO(&one);
          CPU_SET(sched_getcpu(), &one);
          if (sched_setaffinity(0, sizeof one, &one) != 0) return 1;
        }
        HostFileSystem files(temp.AsDrive('T'), "", temp.path());
        std::ofstream out(file);
        for (const std::string& line : Listing(files, pattern)) out << line << '\n';
        return out.good() ? 0 : 1;
      },
      user, std::chrono::seconds(60));
  if (answer != 0) return {"child " + std::to_string(answer)};
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> ReaddirOrder(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

std::vector<std::string> NamesOf(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    const std::string name = line.substr(0, line.find(" attr="));
    if (name != "." && name != ".." && !line.starts_with("end ")) names.push_back(name);
  }
  return names;
}

class SearchPiecesTest : public HostDriveTest {
 protected:
  // count entries of every kind a listing meets: files of several sizes, directories, links
  // to a file and to nowhere, hidden and read-only files, stored system bits, names the DOS
  // form spells otherwise (a ':' in the host name), FIFOs. unreadable: every 9th file has
  // mode 000, so that an ordinary user cannot read its stored value.
  void MakeMixed(const std::string& directory, int count, bool unreadable = false) {
    temp.MakeDirectory(directory);
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, i % 50 == 3 ? ".h%05d" : i % 101 == 7 ? "e:%05d" : "e%05d",
                    i);
      const std::string path = temp.Path(directory + "/" + name);
      if (i % 11 == 5) {
        temp.MakeDirectory(directory + "/" + name);
      } else if (i % 13 == 6) {
        ASSERT_EQ(symlink(i % 2 == 0 ? "e00000" : "fehlt", path.c_str()), 0);
      } else if (i % 211 == 9) {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      } else {
        temp.WriteFile(directory + "/" + name, std::string(static_cast<std::size_t>(i % 7), 'x'));
        if (i % 97 == 0) {
          ASSERT_EQ(setxattr(path.c_str(), kDosAttribName, "0x4", 3, 0), 0);
        }
        if (i % 7 == 1) {
          ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        }
        if (unreadable && i % 9 == 4) {
          ASSERT_EQ(chmod(path.c_str(), 0), 0);
        }
      }
    }
  }
};

TEST_F(SearchPiecesTest, EveryDirectorySizeListsAsASearchWithoutHelpers) {
  // With "." and "..": around the size from which helpers take part (512 entries), a last
  // piece shorter than the others (128), a batch (4096) and the batch read ahead of the one
  // delivered.
  for (const int count : {1, 510, 511, 700, 4094, 4095, 8190, 8191, 12500}) {
    SCOPED_TRACE(count);
    const std::string directory = "d" + std::to_string(count);
    MakeMixed(directory, count);
    const std::string pattern = "T:\\" + directory + "\\*.*";
    const std::vector<std::string> listed = Listing(files, pattern);
    EXPECT_EQ(listed, ListingInChild(temp, pattern, true, ChildUser::kSame));
    // "." and ".." besides every entry made, in the directory's order.
    EXPECT_EQ(listed.size(), static_cast<std::size_t>(count) + 3);
    std::vector<std::string> order = ReaddirOrder(temp.Path(directory));
    for (std::string& name : order) name = HostNameToDos(name);
    EXPECT_EQ(NamesOf(listed), order);
    // The next listing takes the stored values the first one learned: the same again.
    EXPECT_EQ(Listing(files, pattern), listed);
  }
}

TEST_F(SearchPiecesTest, UnreadableEntriesAndDirectoriesAsWithoutHelpers) {
  ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
  MakeMixed("unlesbar", 6000, true);
  // A directory whose names can be read but whose entries cannot be looked at, larger than
  // two batches: refused whole, also while its next batch is with the helpers.
  MakeMixed("gesperrt", 9000);
  ASSERT_EQ(chmod(temp.Path("gesperrt").c_str(), 0444), 0);
  for (const char* directory : {"unlesbar", "gesperrt"}) {
    SCOPED_TRACE(directory);
    const std::string pattern = "T:\\" + std::string(directory) + "\\*.*";
    const std::vector<std::string> all = ListingInChild(temp, pattern, false, ChildUser::kNobody);
    EXPECT_EQ(all, ListingInChild(temp, pattern, true, ChildUser::kNobody));
    EXPECT_EQ(all.back(), directory == std::string("gesperrt") ? "end 5" : "end 18");
  }
}

// Files vanish and appear while a large directory is read: removed after readdir gave their
// names, some are looked up by the helpers before and some after their removal. Whatever
// the timing, an entry is delivered at most once and only with its own data, and every file
// that stays is delivered, in the directory's order.
TEST_F(SearchPiecesTest, EntriesVanishingAndAppearingDuringTheReadKeepTheirOwnData) {
  constexpr int kFiles = 12000;
  for (int i = 0; i < kFiles; ++i) {
    temp.WriteFile("viele/f" + std::to_string(i),
                   std::string(static_cast<std::size_t>(i % 13), 'x'));
  }
  const std::vector<std::string> before = ReaddirOrder(temp.Path("viele"));
  // From the middle of the first batch on, every second file goes.
  std::set<std::string> removed;
  for (std::size_t at = 2000; at < before.size(); at += 2) removed.insert(before[at]);
  std::mutex mutex;
  std::condition_variable changed;
  bool go = false, done = false;
  std::thread changer([&] {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return go; });
    lock.unlock();
    int made = 0;
    for (const std::string& name : removed) {
      EXPECT_EQ(unlink(temp.Path("viele/" + name).c_str()), 0) << name;
      if (made < 3000) {
        // Written beside and moved in: it appears whole.
        const std::string name = "g" + std::to_string(made);
        temp.WriteFile("neu/" + name, std::string(static_cast<std::size_t>(made % 5), 'y'));
        EXPECT_EQ(rename(temp.Path("neu/" + name).c_str(), temp.Path("viele/" + name).c_str()), 0);
        ++made;
      }
    }
    lock.lock();
    done = true;
    changed.notify_all();
  });
  std::vector<SearchResult> found;
  SearchResult entry;
  std::unique_ptr<DirectorySearch> search;
  DosCode code = files.FindFirst("T:\\viele\\*.*", kAttrAll, entry, search);
  for (; code == dos::kOk; code = search->FindNext(entry)) {
    found.push_back(entry);
    if (found.size() == 1500) {
      // Two batches have been read; the second is with the helpers.
      std::unique_lock<std::mutex> lock(mutex);
      go = true;
      changed.notify_all();
    }
    if (found.size() == 1600) {
      // Half way through the changes: the rest happens while the search goes on.
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait_for(lock, std::chrono::milliseconds(20), [&] { return done; });
    }
  }
  changer.join();
  EXPECT_DOS(dos::kNoMoreFiles, code);
  std::set<std::string> seen;
  std::vector<std::string> stayed;
  for (const SearchResult& listed : found) {
    if (listed.name == "." || listed.name == "..") continue;
    EXPECT_TRUE(seen.insert(listed.name).second) << listed.name << " twice";
    const int number = std::stoi(listed.name.substr(1));
    const int size = listed.name[0] == 'f' ? number % 13 : number % 5;
    EXPECT_EQ(listed.size, size) << listed.name;
    EXPECT_EQ(listed.attr, kAttrArchive) << listed.name;
    if (listed.name[0] == 'f' && !removed.contains(listed.name)) stayed.push_back(listed.name);
  }
  std::vector<std::string> expected;
  for (const std::string& name : before) {
    if (!removed.contains(name)) expected.push_back(name);
  }
  EXPECT_EQ(stayed, expected);
}

// A walk lists a subdirectory while the search of its parent has a batch with the helpers,
// on the same thread; a search given up early leaves its batches to no one. Each listing is
// still whole and its own, and the helpers serve the next one.
TEST_F(SearchPiecesTest, ListingsWithinAListingAndListingsGivenUpEarly) {
  MakeMixed("aussen", 9000);
  MakeMixed("aussen/innen", 5000);
  const std::vector<std::string> outer = Listing(files, "T:\\aussen\\*.*");
  const std::vector<std::string> inner = Listing(files, "T:\\aussen\\innen\\*.*");
  for (int round = 0; round < 3; ++round) {
    std::vector<std::string> lines;
    SearchResult entry;
    std::unique_ptr<DirectorySearch> search;
    DosCode code = files.FindFirst("T:\\aussen\\*.*", kAttrAll, entry, search);
    for (; code == dos::kOk; code = search->FindNext(entry)) {
      lines.push_back(Line(entry));
      if (lines.size() == 100 || lines.size() == 4500) {
        EXPECT_EQ(Listing(files, "T:\\aussen\\innen\\*.*"), inner) << lines.size();
        std::unique_ptr<DirectorySearch> givenUp;
        SearchResult first;
        ASSERT_DOS(dos::kOk, files.FindFirst("T:\\aussen\\innen\\*.*", kAttrAll, first, givenUp));
      }
    }
    lines.push_back("end " + std::to_string(code));
    EXPECT_EQ(lines, outer) << round;
  }
}

}  // namespace
}  // namespace fenrik

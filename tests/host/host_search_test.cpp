// Directory search on a real temporary drive: order, wildcards, masks, name mapping, links.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/xattr.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <thread>

#include "platform/host/dos_attrib.h"
#include "platform/host/host_time.h"

#include "host/host_drive_fixture.h"

namespace fenrik {
namespace {

// The host's own listing is the yardstick, since neither creation order nor sorting says how a
// file system returns its names. The mixed names cover both cases, no extension, two dots and a
// leading dot.
TEST_F(HostDriveTest, SearchDeliversTheDirectoryOrderWithDotEntriesBelowTheRoot) {
  temp.MakeDirectory("SUB");
  for (const char* name : {"b.txt", "A.TXT", "README", "c.tar.gz", ".hidden", "Dir"}) {
    temp.WriteFile(std::string("SUB/") + name);
  }
  // The two seeds bring the expected count to eight: six files plus "." and "..".
  std::vector<std::string> readdirOrder = {".", ".."};
  for (const auto& entry : std::filesystem::directory_iterator(temp.Path("SUB"))) {
    readdirOrder.push_back(entry.path().filename().string());
  }
  const std::vector<std::string> names = Names("T:\\SUB\\*.*");
  // directory_iterator leaves out "." and ".."; readdir returns them first on these disks.
  ASSERT_EQ(names.size(), readdirOrder.size());
  // Dot entries are dropped before the comparison, so it tests the order of the six files alone
  // and not where the dots fall among them.
  std::vector<std::string> withoutDots(names.begin(), names.end());
  withoutDots.erase(std::remove_if(withoutDots.begin(), withoutDots.end(),
                                   [](const std::string& n) { return n == "." || n == ".."; }),
                    withoutDots.end());
  EXPECT_EQ(withoutDots, std::vector<std::string>(readdirOrder.begin() + 2, readdirOrder.end()));
  EXPECT_NE(std::find(names.begin(), names.end(), ".."), names.end());

  temp.WriteFile("top");
  std::vector<std::string> root = Names("T:\\*.*");
  // Sorted because the order of the root's entries is not under test here. The exact match also
  // fails if "." or ".." turns up.
  std::sort(root.begin(), root.end());
  EXPECT_EQ(root, (std::vector<std::string>{"SUB", "top"})) << "a drive's root has no . and ..";
}

// Each file's size, attributes and time derive from its number, so an entry that received another
// file's data is likely to show it.
TEST_F(HostDriveTest, LargeDirectoriesKeepTheirOrderAndEveryEntrysData) {
  // More entries than one batch of the search, so its batches and threads take part. Their
  // times are so many and so spread that the search's store of converted times is full and
  // its slots are taken by several times each; a few lie before 1980.
  temp.MakeDirectory("many");
  struct Expected {
    int size;
    std::uint8_t attr;
    std::uint32_t time;
  };
  std::map<std::string, Expected> expected;
  for (int i = 0; i < 5000; ++i) {
    const std::string name = "f" + std::to_string(i);
    const std::string path = temp.WriteFile("many/" + name, std::string(i % 7, 'x'));
    std::uint8_t attr = kAttrArchive;
    if (i % 97 == 0) {
      // The value is three bytes without a terminating NUL. Its bits replace the default
      // attributes: the expected result is system alone, without archive.
      ASSERT_EQ(setxattr(path.c_str(), kDosAttribName, "0x4", 3, 0), 0);
      attr = kAttrSystem;
    }
    // % and * bind equally and from the left, so this is (i % 1300) * 3601 + i. File 1301 gets 1 *
    // 3601 + 1301 = 4902 seconds past the base. Adding i keeps files with the same remainder
    // apart: file 1 gets 3602. Every 500th file gets a time in 1973.
    const std::time_t modified = i % 500 == 0 ? 100000000 : 1700000000 + i % 1300 * 3601 + i;
    const struct timespec times[2] = {{modified, 0}, {modified, 0}};
    // Set after the content is written, because a later write would move the modification time.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    // The expected time comes from the shared conversion function, so this test checks that the
    // listing agrees with it and not that the conversion itself is right.
    expected[name] = {i % 7, attr, PackedFromHostTime(modified)};
  }
  std::vector<std::string> readdirOrder;
  for (const auto& entry : std::filesystem::directory_iterator(temp.Path("many"))) {
    readdirOrder.push_back(entry.path().filename().string());
  }
  std::vector<std::string> listed;
  for (const SearchResult& entry : Search("T:\\many\\*.*")) {
    if (entry.name == "." || entry.name == "..") continue;
    listed.push_back(entry.name);
    // at() throws for a name that was never created, which fails the test instead of comparing
    // against an empty record.
    const Expected& data = expected.at(entry.name);
    EXPECT_EQ(entry.size, data.size) << entry.name;
    EXPECT_EQ(entry.attr, data.attr) << entry.name;
    EXPECT_EQ(entry.time, data.time) << entry.name;
  }
  // The loop above sees just what was delivered. This comparison also catches entries that are
  // missing, repeated or out of place.
  EXPECT_EQ(listed, readdirOrder);
}

// The whole-drive count runs searches on several threads at once. Each must get exactly its
// own directory's entries while they share the helper threads and what earlier listings of
// the same directories learned.
TEST_F(HostDriveTest, SearchesOnSeveralThreadsAtOnceEachGetTheirOwnEntries) {
  constexpr int kDirectories = 3;
  constexpr int kEntries = 700;  // enough for a search to use the helper threads
  for (int d = 0; d < kDirectories; ++d) {
    for (int i = 0; i < kEntries; ++i) {
      const std::string path = temp.WriteFile("d" + std::to_string(d) + "/f" + std::to_string(i),
                                              std::string(static_cast<std::size_t>(d), 'x'));
      if (i % (d + 2) == 0) {
        ASSERT_EQ(setxattr(path.c_str(), kDosAttribName, "0x4", 3, 0), 0);
      }
    }
  }
  const auto listingIsRight = [&](int d) {
    std::unique_ptr<DirectorySearch> search;
    SearchResult entry;
    int seen = 0;
    DosCode code = d % 2 == 0
                       ? files.FindFirst("T:\\d" + std::to_string(d) + "\\*.*", kAttrAll, entry,
                                         search)
                       : files.FindFirstNames("T:\\d" + std::to_string(d) + "\\*", entry, search);
    for (; code == dos::kOk; code = search->FindNext(entry)) {
      if (entry.name == "." || entry.name == "..") continue;
      ++seen;
      if (d % 2 != 0) continue;  // names and kinds only
      const bool system = std::stoi(entry.name.substr(1)) % (d + 2) == 0;
      if (entry.size != d || entry.attr != (system ? kAttrSystem : kAttrArchive)) return false;
    }
    return code == dos::kNoMoreFiles && seen == kEntries;
  };
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int reader = 0; reader < 4; ++reader) {
    readers.emplace_back([&, reader] {
      for (int round = 0; round < 8; ++round) {
        if (!listingIsRight((reader + round) % kDirectories)) wrong.fetch_add(1);
      }
    });
  }
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(HostDriveTest, WildcardsAndExactNames) {
  for (const char* name : {"brief.txt", "Brief.TXT", "notiz.txt.bak", "a.c", "ab.c", "README"}) {
    temp.WriteFile(name);
  }
  struct Row {
    const char* pattern;
    std::vector<std::string> names;
  };
  // Wildcard patterns ignore case, and *.TXT goes by the last extension, so notiz.txt.bak stays
  // out. README.* also finds a name without a dot. The expected names are in byte order, capitals
  // first, to match the sort below.
  const Row rows[] = {
      {"T:\\*.TXT", {"Brief.TXT", "brief.txt"}},
      {"T:\\?.C", {"a.c"}},
      {"T:\\README.*", {"README"}},
      {"T:\\*", {"Brief.TXT", "README", "a.c", "ab.c", "brief.txt", "notiz.txt.bak"}},
      {"T:\\brief.txt", {"brief.txt"}},  // an exact name finds exactly that entry
      {"T:\\Brief.TXT", {"Brief.TXT"}},
  };
  for (const Row& row : rows) {
    std::vector<std::string> names = Names(row.pattern);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, row.names) << row.pattern;
  }
  SearchResult entry;
  std::unique_ptr<DirectorySearch> search;
  // With brief.txt and Brief.TXT both present, a third spelling matches neither.
  EXPECT_DOS(dos::kFileNotFound, files.FindFirst("T:\\BRIEF.TXT", kAttrAll, entry, search));
  EXPECT_EQ(search, nullptr);
  EXPECT_DOS(dos::kFileNotFound, files.FindFirst("T:\\*.none", kAttrAll, entry, search));
  EXPECT_DOS(dos::kFileNotFound, files.FindFirst("T:\\..", kAttrAll, entry, search))
      << "nothing above the drive's root";
  // A missing directory gives kPathNotFound whether the last part is a pattern or a plain name.
  // kFileNotFound means the directory was there but nothing in it matched.
  EXPECT_DOS(dos::kPathNotFound, files.FindFirst("T:\\missing\\*.*", kAttrAll, entry, search));
  EXPECT_DOS(dos::kPathNotFound, files.FindFirst("T:\\missing\\x", kAttrAll, entry, search));
  EXPECT_DOS(dos::kPathNotFound, files.FindFirst("Q:\\*.*", kAttrAll, entry, search));
}

// The mask admits kinds of entries on top of the ordinary files and never narrows the result to
// one kind: asking for directories still returns plain and locked.
TEST_F(HostDriveTest, AttributeMaskSelectsAsDosDoes) {
  temp.WriteFile("plain");
  temp.WriteFile(".dotted");
  temp.MakeDirectory("dir");
  temp.WriteFile("locked");
  // A file without write permission appears under every mask, even 0, so being read-only does not
  // hold an entry back.
  chmod(temp.Path("locked").c_str(), 0444);
  temp.WriteFile("sys");
  ASSERT_DOS(dos::kOk, files.SetAttributes("T:\\sys", kAttrSystem));
  struct Row {
    std::uint8_t mask;
    std::vector<std::string> names;
  };
  const Row rows[] = {
      {0, {"locked", "plain"}},
      {kAttrHidden, {".dotted", "locked", "plain"}},
      {kAttrDirectory, {"dir", "locked", "plain"}},
      {kAttrSystem, {"locked", "plain", "sys"}},
      {kAttrAll, {".dotted", "dir", "locked", "plain", "sys"}},
  };
  for (const Row& row : rows) {
    std::vector<std::string> names = Names("T:\\*.*", row.mask);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, row.names) << "mask " << int{row.mask};
  }
}

TEST_F(HostDriveTest, EntriesCarryAttributesDateAndSize) {
  temp.WriteFile("file.txt", "12345");
  temp.MakeDirectory("dir");
  temp.WriteFile(".profile");
  const SearchResult file = Entry("T:\\file.txt");
  EXPECT_EQ(file.attr, kAttrArchive) << "no stored attributes: a file has archive set";
  EXPECT_EQ(file.size, 5);
  EXPECT_FALSE(file.isLink);
  EXPECT_FALSE(file.isMountPoint);
  const SearchResult dir = Entry("T:\\dir");
  EXPECT_EQ(dir.attr, kAttrDirectory) << "and a directory has it clear";
  EXPECT_EQ(dir.size, 0);
  // The leading dot adds hidden to the default archive bit and does not replace it.
  EXPECT_EQ(Entry("T:\\.profile").attr, kAttrHidden | kAttrArchive);
  const std::vector<SearchResult> inDir = Search("T:\\dir\\*.*");
  // An empty directory still lists "." and "..". This must be an ASSERT, as the next line indexes
  // the result.
  ASSERT_EQ(inDir.size(), 2u);
  EXPECT_EQ(inDir[0].attr & kAttrHidden, 0) << "\".\" and \"..\" are not hidden";
}

// A listing reads a stored value with a small buffer first and a longer one again in full:
// values of every length up to the largest known form show their bits, as the attribute
// query does, and one larger than that counts as none.
TEST_F(HostDriveTest, StoredValuesOfEveryLengthShowTheirBits) {
  // The length counts the "0x" and the final digit, so 127 gives 124 zeros. It must be at least 3,
  // or the unsigned subtraction wraps around.
  const auto zeroPadded = [](std::size_t length) {  // "0x000...06": hidden and system
    return "0x" + std::string(length - 3, '0') + "6";
  };
  struct Row {
    const char* name;
    std::string stored;
    std::uint8_t attr;
  };
  // The lengths step across 128 and across the limit: 512 bytes are still read, while 513 count as
  // no stored value and the file falls back to archive. The explicit length 4 keeps the NUL inside
  // the string.
  const Row rows[] = {
      {"short", "0x6", kAttrHidden | kAttrSystem},
      {"short-nul", std::string("0x6\0", 4), kAttrHidden | kAttrSystem},
      {"l127", zeroPadded(127), kAttrHidden | kAttrSystem},
      {"l128", zeroPadded(128), kAttrHidden | kAttrSystem},
      {"l129", zeroPadded(129), kAttrHidden | kAttrSystem},
      {"l300", zeroPadded(300), kAttrHidden | kAttrSystem},
      {"l512", zeroPadded(512), kAttrHidden | kAttrSystem},
      {"l513", zeroPadded(513), kAttrArchive},
  };
  for (const Row& row : rows) {
    const std::string path = temp.WriteFile(row.name);
    ASSERT_EQ(setxattr(path.c_str(), kDosAttribName, row.stored.data(), row.stored.size(), 0), 0)
        << row.name;
  }
  std::map<std::string, std::uint8_t> listed;
  for (const SearchResult& found : Search("T:\\*.*")) listed[found.name] = found.attr;
  for (const Row& row : rows) {
    // A name missing from the listing reads as 0 here, which no row expects, so it fails too.
    EXPECT_EQ(listed[row.name], row.attr) << row.name;
    std::uint8_t attr = 0;
    ASSERT_DOS(dos::kOk, files.GetAttributes(std::string("T:\\") + row.name, attr)) << row.name;
    EXPECT_EQ(attr, row.attr) << row.name << ": the attribute query";
  }
}

// A listing asks an entry only for the length of its value after an entry without one, and
// reads it at once after an entry with one: every length shows its bits either way, alone in
// its directory after "." and ".." (which carry none) and among values of every length.
TEST_F(HostDriveTest, StoredValuesShowTheirBitsAfterEntriesWithAndWithoutValues) {
  struct Row {
    std::size_t length;  // of "0x000...06" (hidden and system)
    std::uint8_t attr;
  };
  const Row rows[] = {{3, kAttrHidden | kAttrSystem},   {127, kAttrHidden | kAttrSystem},
                      {128, kAttrHidden | kAttrSystem}, {129, kAttrHidden | kAttrSystem},
                      {512, kAttrHidden | kAttrSystem}, {513, kAttrArchive}};
  for (const Row& row : rows) {
    const std::string value = "0x" + std::string(row.length - 3, '0') + "6";
    for (const std::string& path : {temp.WriteFile("allein" + std::to_string(row.length) + "/f"),
                                    temp.WriteFile("alle/f" + std::to_string(row.length))}) {
      ASSERT_EQ(setxattr(path.c_str(), kDosAttribName, value.data(), value.size(), 0), 0);
    }
  }
  temp.WriteFile("alle/ohne");
  std::map<std::string, std::uint8_t> together;
  for (const SearchResult& found : Search("T:\\alle\\*.*")) together[found.name] = found.attr;
  EXPECT_EQ(together["ohne"], kAttrArchive);
  for (const Row& row : rows) {
    const std::string length = std::to_string(row.length);
    EXPECT_EQ(together["f" + length], row.attr) << length << " among others";
    const std::vector<SearchResult> alone = Search("T:\\allein" + length + "\\*.*");
    const auto file = std::find_if(alone.begin(), alone.end(),
                                   [](const SearchResult& entry) { return entry.name == "f"; });
    ASSERT_NE(file, alone.end()) << length;
    EXPECT_EQ(file->attr, row.attr) << length << " alone";
  }
}

TEST_F(HostDriveTest, ReservedCharactersRoundTripAndAreOperatedOnExactly) {
  // Legal in a host name, but the backslash, colon and star all have a meaning in a DOS path. The
  // files "a" and "d" are what a name cut at one of them could hit by mistake.
  const std::string host = "a\\b:c*d";
  temp.WriteFile(host, "exact");
  temp.WriteFile("d", "other");
  temp.WriteFile("a", "other");
  const std::vector<std::string> names = Names("T:\\*.*");
  // The literal is split after each escape because b, c and d are hex digits and would be read as
  // part of the \x sequence before them.
  const std::string dosName = "a\xEF\x81\x9C" "b\xEF\x80\xBA" "c\xEF\x80\xAA" "d";
  ASSERT_NE(std::find(names.begin(), names.end(), dosName), names.end());
  const std::string path = "T:\\" + dosName;
  EXPECT_EQ(Entry(path).size, 5);

  FileHandle file = kNoFile;
  ASSERT_DOS(dos::kOk, files.Open(path, OpenMode::kRead, file));
  char buffer[16];
  std::size_t read = 0;
  EXPECT_DOS(dos::kOk, files.Read(file, buffer, sizeof buffer, read));
  EXPECT_EQ(std::string(buffer, read), "exact");
  EXPECT_DOS(dos::kOk, files.Close(file));

  ASSERT_DOS(dos::kOk, files.Rename(path, dosName + "?"));  // mapped '?', not a wildcard
  EXPECT_EQ(temp.ReadFile(host + "?"), "exact");
  ASSERT_DOS(dos::kOk, files.DeleteFile(path + "\xEF\x80\xBF"));
  EXPECT_FALSE(temp.Exists(host + "?"));
  EXPECT_EQ(temp.ReadFile("d"), "other");
  EXPECT_EQ(temp.ReadFile("a"), "other");

  std::string dosPath;
  // The file was renamed and deleted above, so the conversion works on a path that no longer
  // exists.
  ASSERT_TRUE(files.HostToDos(temp.Path(host), dosPath));
  EXPECT_EQ(dosPath, path);

  // A name that holds the stand-in of '*' itself is another file than "x*", listed apart.
  const std::string standIn = "\xEF\x80\xAA";  // U+F02A
  const std::string escape = "\xEF\x81\xBF";   // U+F07F
  temp.WriteFile("x*", "star");
  temp.WriteFile("x" + standIn, "stand-in");
  std::vector<std::string> listed = Names("T:\\x*");
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"x" + standIn, "x" + escape + standIn}));
  EXPECT_EQ(Entry("T:\\x" + standIn).size, 4) << "the DOS name of \"x*\"";
  ASSERT_DOS(dos::kOk, files.DeleteFile("T:\\x" + escape + standIn));
  EXPECT_FALSE(temp.Exists("x" + standIn));
  EXPECT_EQ(temp.ReadFile("x*"), "star");
}

TEST_F(HostDriveTest, LinksShowTheirTargetAndAreFlagged) {
  temp.MakeDirectory("target/inner");
  temp.WriteFile("file", "1234");
  ASSERT_EQ(symlink("target", temp.Path("dirlink").c_str()), 0);
  ASSERT_EQ(symlink("file", temp.Path("filelink").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", temp.Path("dangling").c_str()), 0);
  const SearchResult dirLink = Entry("T:\\dirlink");
  EXPECT_EQ(dirLink.attr, kAttrDirectory);
  EXPECT_TRUE(dirLink.isLink);
  EXPECT_FALSE(dirLink.isDanglingLink);
  EXPECT_FALSE(dirLink.isMountPoint);
  const SearchResult fileLink = Entry("T:\\filelink");
  EXPECT_EQ(fileLink.size, 4);
  EXPECT_TRUE(fileLink.isLink);
  EXPECT_FALSE(fileLink.isDanglingLink);
  const SearchResult dangling = Entry("T:\\dangling");
  EXPECT_TRUE(dangling.isLink);
  EXPECT_TRUE(dangling.isDanglingLink);
  EXPECT_EQ(dangling.size, 7) << "the link's own size: \"nowhere\"";
  EXPECT_FALSE(Entry("T:\\file").isDanglingLink);
  EXPECT_EQ(dangling.attr & kAttrDirectory, 0);
  EXPECT_EQ(Names("T:\\dirlink\\*.*").size(), 3u) << "a link to a directory can be entered";

  // Removing a link never touches what it points to.
  EXPECT_DOS(dos::kOk, files.DeleteFile("T:\\filelink"));
  EXPECT_EQ(temp.ReadFile("file"), "1234");
  EXPECT_DOS(dos::kOk, files.RemoveDirectory("T:\\dirlink"));
  EXPECT_TRUE(temp.Exists("target/inner"));
  EXPECT_FALSE(temp.Exists("dirlink"));

  EXPECT_DOS(dos::kOk, files.CopyLink("T:\\dangling", "T:\\copy", Replace::kNever, LinkDate::kNow));
  char text[32] = {};
  ASSERT_EQ(readlink(temp.Path("copy").c_str(), text, sizeof text - 1), 7);
  EXPECT_STREQ(text, "nowhere");
  EXPECT_DOS(dos::kAccessDenied,
             files.CopyLink("T:\\dangling", "T:\\copy", Replace::kNever, LinkDate::kNow));
  EXPECT_DOS(dos::kAccessDenied,
             files.CopyLink("T:\\file", "T:\\copy2", Replace::kNever, LinkDate::kNow));
  EXPECT_DOS(dos::kFileNotFound,
             files.CopyLink("T:\\none", "T:\\copy3", Replace::kNever, LinkDate::kNow));
}

TEST_F(HostDriveTest, VolumeLabelSearch) {
  temp.WriteFile("file");
  SearchResult entry;
  std::unique_ptr<DirectorySearch> search;
  // A search for the label alone ignores the file in the root, so without a label it finds
  // nothing.
  EXPECT_DOS(dos::kFileNotFound, files.FindFirst("T:\\*.*", kAttrVolumeLabel, entry, search));
  // The label set for drive number 20 is the one found through T: below.
  ASSERT_DOS(dos::kOk, files.SetVolumeLabel(20, "DATEN.123"));
  ASSERT_DOS(dos::kOk, files.FindFirst("T:\\*.*", kAttrVolumeLabel, entry, search));
  EXPECT_EQ(entry.name, "DATEN.123");
  EXPECT_EQ(entry.attr, kAttrVolumeLabel);
  EXPECT_DOS(dos::kNoMoreFiles, search->FindNext(entry));
  // Setting a label must not add an entry to an ordinary listing of the root.
  for (const SearchResult& listed : Search("T:\\*.*")) {
    EXPECT_EQ(listed.attr & kAttrVolumeLabel, 0) << listed.name;
  }
}

}  // namespace
}  // namespace fenrik

namespace fenrik {
namespace {

// A walk reads a subdirectory right after its parent's search delivered it: the directory is
// opened relative to the parent as that search holds it, never through a link, and only while
// it is still the directory delivered. A directory the user names (a pane's, a link among its
// components) is read by its path as always.
TEST_F(HostDriveTest, ASubdirectoryReadWithinItsParentsSearchMustBeTheOneDelivered) {
  struct Case {
    const char* name;
    void (*change)(TempDir& temp);  // between the delivery of p/sub and its search
    DosCode code;
  };
  const Case cases[] = {
      {"unchanged", [](TempDir&) {}, dos::kOk},
      {"swapped for a link",
       [](TempDir& temp) {
         std::filesystem::rename(temp.Path("p/sub"), temp.Path("aside"));
         std::filesystem::create_directory_symlink(temp.Path("victim"), temp.Path("p/sub"));
       },
       dos::kAccessDenied},
      {"swapped for another directory",
       [](TempDir& temp) {
         std::filesystem::rename(temp.Path("p/sub"), temp.Path("aside"));
         std::filesystem::rename(temp.Path("victim"), temp.Path("p/sub"));
       },
       dos::kAccessDenied},
      {"swapped for a file",
       [](TempDir& temp) {
         std::filesystem::rename(temp.Path("p/sub"), temp.Path("aside"));
         temp.WriteFile("p/sub", "file");
       },
       dos::kAccessDenied},
      {"gone", [](TempDir& temp) { std::filesystem::rename(temp.Path("p/sub"), temp.Path("aside")); },
       dos::kPathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied, not removed: the drive's root is the process's working directory.
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
      std::filesystem::remove_all(entry.path());
    }
    temp.WriteFile("p/sub/own.txt", "own");
    temp.WriteFile("victim/secret.txt", "secret");
    SearchResult entry;
    std::unique_ptr<DirectorySearch> parent;
    ASSERT_EQ(files.FindFirstNames("T:\\p\\*.*", entry, parent), dos::kOk);
    while (entry.name != "sub") ASSERT_EQ(parent->FindNext(entry), dos::kOk);
    c.change(temp);
    SearchResult inside;
    std::unique_ptr<DirectorySearch> search;
    EXPECT_EQ(files.FindFirstNames("T:\\p\\sub\\*.*", inside, search), c.code);
    if (c.code != dos::kOk) continue;
    std::vector<std::string> names{inside.name};
    while (search->FindNext(inside) == dos::kOk) names.push_back(inside.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "own.txt"), names.end());
  }
  // Without a search of its parent, a link the user goes through is followed.
  for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
    std::filesystem::remove_all(entry.path());
  }
  temp.WriteFile("victim/secret.txt", "secret");
  std::filesystem::create_directory_symlink(temp.Path("victim"), temp.Path("shown"));
  const std::vector<std::string> shown = Names("T:\\shown\\*.*");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "secret.txt"), shown.end());
}

}  // namespace
}  // namespace fenrik

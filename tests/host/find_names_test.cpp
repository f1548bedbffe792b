// The search for names and kinds only (the walks' search): every entry a full search finds,
// with the same name, directory bit, link and mount flags, though most are never looked up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <tuple>

#include "host/child_process.h"
#include "host/host_drive_fixture.h"

namespace fenrik {
namespace {

// name -> (directory bit, isLink, isMountPoint)
using Kinds = std::map<std::string, std::tuple<bool, bool, bool>>;

class FindNamesTest : public HostDriveTest {
 protected:
  Kinds Collect(std::string_view pattern, bool namesOnly) {
    Kinds kinds;
    SearchResult entry;
    std::unique_ptr<DirectorySearch> search;
    DosCode code = namesOnly ? files.FindFirstNames(pattern, entry, search)
                             : files.FindFirst(pattern, kAttrAll, entry, search);
    while (code == dos::kOk) {
      kinds[entry.name] = {(entry.attr & kAttrDirectory) != 0, entry.isLink, entry.isMountPoint};
      code = search->FindNext(entry);
    }
    return kinds;
  }
};

TEST_F(FindNamesTest, KindsAgreeWithTheFullSearch) {
  temp.WriteFile("w/datei.txt", "abc");
  temp.WriteFile("w/.versteckt");
  temp.MakeDirectory("w/verzeichnis");
  temp.MakeDirectory("w/.config");
  ASSERT_EQ(symlink("verzeichnis", temp.Path("w/zum-verzeichnis").c_str()), 0);
  ASSERT_EQ(symlink("datei.txt", temp.Path("w/zur-datei").c_str()), 0);
  ASSERT_EQ(symlink("fehlt", temp.Path("w/ins-leere").c_str()), 0);
  ASSERT_EQ(mkfifo(temp.Path("w/rohr").c_str(), 0600), 0);

  const Kinds full = Collect("T:\\w\\*.*", false);
  EXPECT_EQ(Collect("T:\\w\\*.*", true), full);
  EXPECT_EQ(full.size(), 10u);  // the eight entries, "." and ".."
  EXPECT_EQ(full.at("zum-verzeichnis"), std::make_tuple(true, true, false));
  EXPECT_EQ(full.at("ins-leere"), std::make_tuple(false, true, false));
  EXPECT_EQ(Collect("T:\\w\\*.txt", true), (Kinds{{"datei.txt", {false, false, false}}}));
  EXPECT_EQ(Collect("T:\\*.*", true), Collect("T:\\*.*", false));  // a root without dots

  SearchResult entry;
  std::unique_ptr<DirectorySearch> search;
  EXPECT_DOS(dos::kPathNotFound, files.FindFirstNames("T:\\fehlt\\*.*", entry, search));
  EXPECT_DOS(dos::kFileNotFound, files.FindFirstNames("T:\\w\\*.doc", entry, search));
}

TEST_F(FindNamesTest, AMountPointIsToldWithoutItsAttributes) {
  temp.MakeDirectory("m/platte");
  ScopedMount mounted(temp.Path("m/platte"), "tmpfs", "size=1m");
  if (!mounted.mounted()) GTEST_SKIP() << "cannot mount tmpfs here";
  EXPECT_EQ(Collect("T:\\m\\*.*", true).at("platte"), std::make_tuple(true, false, true));
}

// Reading a directory's names needs its r bit, looking at its entries its x bit. Without x a
// names-only search must not pass for one of an empty or a plain directory: it is refused as
// FindFirst refuses it. Root may search any directory, so this runs as an ordinary user.
TEST(FindNames, ADirectoryThatCannotBeSearchedIsRefused) {
  TempDir temp;
  ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
  for (const char* file : {"a.txt", "b.txt", "c.txt"}) temp.WriteFile(std::string("r--/") + file);
  ASSERT_EQ(chmod(temp.Path("r--").c_str(), 0444), 0);
  const int answer = RunInChild(
      [&] {
        HostFileSystem files(temp.AsDrive('T'), "", temp.path());
        SearchResult entry;
        std::unique_ptr<DirectorySearch> search;
        DosCode code = files.FindFirstNames("T:\\r--\\*.*", entry, search);
        while (code == dos::kOk) code = search->FindNext(entry);
        return static_cast<int>(code);
      },
      ChildUser::kNobody);
  EXPECT_EQ(answer, dos::kAccessDenied);
  ASSERT_EQ(chmod(temp.Path("r--").c_str(), 0755), 0);
}

}  // namespace
}  // namespace fenrik

// The fallback for file systems without RENAME_NOREPLACE, called directly: the disks here
// all have it.
#include "platform/host/no_replace_rename.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "support/common_temp_dir.h"

namespace fenrik {
namespace {

// The rows share one directory and depend on their order: the refused moves need "one" and "dir"
// under their first names, and the last two rows leave them as "moved" and "dir2" for the checks
// after the loop.
TEST(RenameWithoutReplacing, MovesButNeverReplaces) {
  TempDir temp;
  temp.WriteFile("one", "1");
  temp.WriteFile("two", "2");
  temp.MakeDirectory("dir");
  temp.MakeDirectory("other");
  struct Row {
    const char* from;
    const char* to;
    int error;
  };
  // A plain rename() would replace the file "two" and the empty directory "other" without a word,
  // and would answer EISDIR or ENOTDIR where file and directory meet. All four must give EEXIST
  // here.
  const Row rows[] = {
      {"one", "two", EEXIST},
      {"one", "dir", EEXIST},
      {"dir", "other", EEXIST},
      {"dir", "one", EEXIST},
      {"none", "x", ENOENT},
      {"one", "missing/x", ENOENT},
      {"one", "moved", 0},
      {"dir", "dir2", 0},
  };
  // By path, and by names relative to the directory's descriptor (back again each time).
  const int directory = open(temp.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(directory, 0);
  for (const Row& row : rows) {
    EXPECT_EQ(RenameWithoutReplacingAt(directory, row.from, directory, row.to), row.error)
        << "at: " << row.from << " -> " << row.to;
    // Undone so that the call by path finds its source again: "one" becomes "moved", then "one",
    // then "moved" for good.
    if (row.error == 0) {
      ASSERT_EQ(RenameWithoutReplacingAt(directory, row.to, directory, row.from), 0);
    }
    EXPECT_EQ(RenameWithoutReplacing(temp.Path(row.from), temp.Path(row.to)), row.error)
        << row.from << " -> " << row.to;
  }
  EXPECT_EQ(temp.ReadFile("two"), "2");
  EXPECT_EQ(temp.ReadFile("moved"), "1");
  EXPECT_FALSE(temp.Exists("one")) << "a file is moved, not copied";
  EXPECT_TRUE(temp.Exists("dir2"));
  EXPECT_EQ(RenameNoReplace(temp.Path("moved"), temp.Path("two")), EEXIST);
  EXPECT_EQ(RenameNoReplaceAt(directory, "moved", directory, "two"), EEXIST);
  // An absolute target makes its descriptor irrelevant, so the two sides may use different bases.
  EXPECT_EQ(RenameNoReplaceAt(directory, "moved", AT_FDCWD, temp.Path("three").c_str()), 0);
  EXPECT_EQ(temp.ReadFile("two"), "2");
  EXPECT_EQ(temp.ReadFile("three"), "1");
  close(directory);
}

}  // namespace
}  // namespace fenrik

// The directory the program starts in: where its own configuration directory is, how it is
// made, and what entering a directory that is not there says.
#include "platform/host/start_directory.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/common_temp_dir.h"

namespace fenrik {
namespace {

TEST(ConfigDirectoryPath, FollowsAnAbsoluteXdgConfigHomeElseTheHomeDirectory) {
  struct Row {
    const char* xdg;
    const char* home;
    const char* expected;
  } const rows[] = {
      {"/srv/cfg", "/home/anna", "/srv/cfg/fenrik"},
      {"relative/cfg", "/home/anna", "/home/anna/.config/fenrik"},  // not absolute: ignored
      {"", "/home/anna/", "/home/anna/.config/fenrik"},
      {nullptr, "/", "/.config/fenrik"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ConfigDirectoryPath(row.xdg, row.home), row.expected)
        << (row.xdg ? row.xdg : "(unset)") << " / " << row.home;
  }
  // Without HOME, the account's home directory from the user database.
  const passwd* account = getpwuid(getuid());
  ASSERT_NE(account, nullptr);
  const std::string home = account->pw_dir;
  EXPECT_EQ(ConfigDirectoryPath(nullptr, nullptr),
            (home == "/" ? "" : home) + "/.config/fenrik");
  EXPECT_EQ(ConfigDirectoryPath(nullptr, ""), ConfigDirectoryPath(nullptr, nullptr));
}

int ModeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

TEST(MakeConfigDirectory, MakesEachMissingDirectoryForItsOwnerAndLeavesTheOthers) {
  TempDir temp;
  const std::string existing = temp.MakeDirectory("home");
  ASSERT_EQ(chmod(existing.c_str(), 0755), 0);
  const std::string path = temp.Path("home/.config/fenrik");
  EXPECT_EQ(MakeConfigDirectory(path), "");
  EXPECT_EQ(ModeOf(temp.Path("home/.config")), 0700);
  EXPECT_EQ(ModeOf(path), 0700);
  EXPECT_EQ(ModeOf(existing), 0755) << "a directory that was there keeps its mode";
  EXPECT_EQ(MakeConfigDirectory(path), "") << "the second start finds it made";
}

TEST(MakeConfigDirectory, AFileInTheWayIsReportedAndLeftAlone) {
  TempDir temp;
  temp.WriteFile("cfg/fenrik", "mine");
  const std::string reason = MakeConfigDirectory(temp.Path("cfg/fenrik"));
  EXPECT_NE(reason.find("ist kein Verzeichnis"), std::string::npos) << reason;
  EXPECT_EQ(temp.ReadFile("cfg/fenrik"), "mine");
  const std::string below = MakeConfigDirectory(temp.Path("cfg/fenrik/deeper"));
  EXPECT_NE(below.find("kann nicht angelegt werden"), std::string::npos) << below;
}

// The test takes no working directory from the tests before it (one may have been removed
// beneath the process) and leaves it in temp, which moves the process out as it goes.
TEST(EnterDirectory, ChangesTheCurrentDirectoryOrSaysWhyNot) {
  TempDir temp;
  const std::string target = temp.MakeDirectory("da");
  EXPECT_EQ(EnterDirectory(target), "");
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(target));
  const std::string missing = EnterDirectory(temp.Path("fehlt"));
  EXPECT_NE(missing.find("existiert nicht"), std::string::npos) << missing;
  temp.WriteFile("datei");
  const std::string file = EnterDirectory(temp.Path("datei"));
  EXPECT_NE(file.find("ist kein Verzeichnis"), std::string::npos) << file;
}

}  // namespace
}  // namespace fenrik

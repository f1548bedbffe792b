/*
 * Drives HostConfigStorage against real files in a temporary directory that is made anew for each
 * test. Load comes before Save in these tests because Save acts on what Load found: after Accepted
 * or Missing it may write, after Rejected it refuses and the file keeps its bytes. The outcome is
 * read back from the disk as bytes, permissions, links and directory entries, so a wrong result
 * can't hide behind what the storage object remembers.
 */
#include "platform/host/config_storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fenrik {
namespace {

namespace fs = std::filesystem;

// The members are public because the lambdas in the Load table reach them through a reference to
// this base class, which protected access would not allow.
class ConfigStorageOnDisk : public ::testing::Test {
 public:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "fenrik-config-XXXXXX").string();
    // mkdtemp replaces the six X in the buffer itself, so the string must be writable and holds
    // the real name only after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory = pattern;
    path = (directory / "Fenrik.CFG").string();
  }
  void TearDown() override { fs::remove_all(directory); }

  void WriteFile(const std::string& bytes, fs::perms mode = fs::perms(0644)) {
    // The unnamed stream closes at the end of this statement, so the bytes are on file before the
    // mode is set; a mode without write permission therefore doesn't hinder this write.
    std::ofstream(path, std::ios::binary) << bytes;
    fs::permissions(path, mode);
  }

  std::string ReadFile() const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The order is whatever the directory iteration yields, so compare the result only with lists of
  // at most one name, as the tests here do.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path directory;
  std::string path;
};

// Only the name varies between the files made here, so comparing encoded bytes is enough to tell
// old content from new.
ConfigFile OneBank(const std::string& name) {
  ConfigFile file;
  file.banks.slots[0].bank.emplace();
  file.banks.slots[0].name = name;
  return file;
}

TEST_F(ConfigStorageOnDisk, LoadTellsWhatIsThere) {
  struct Row {
    const char* name;
    std::function<void(ConfigStorageOnDisk&)> prepare;
    ConfigStatus status;
    ConfigRejection reason;
  };
  const std::string good = EncodeConfigFile(OneBank("Bank"));
  const Row rows[] = {
      {"no file", [](ConfigStorageOnDisk&) {}, ConfigStatus::Missing, ConfigRejection::None},
      {"good file", [&](ConfigStorageOnDisk& t) { t.WriteFile(good); }, ConfigStatus::Accepted,
       ConfigRejection::None},
      // Root could write it, but the user marked it read-only.
      {"owner write bit clear", [&](ConfigStorageOnDisk& t) { t.WriteFile(good, fs::perms(0444)); },
       ConfigStatus::Rejected, ConfigRejection::NotWritable},
      {"a directory of that name", [](ConfigStorageOnDisk& t) { fs::create_directory(t.path); },
       ConfigStatus::Rejected, ConfigRejection::Unreadable},
      {"foreign content", [](ConfigStorageOnDisk& t) { t.WriteFile("[Fenrik]\n"); },
       ConfigStatus::Rejected, ConfigRejection::WrongIdentification},
  };
  for (const Row& row : rows) {
    // Removes what the previous row left, which may be a read-only file or a directory under the
    // file's name.
    fs::remove_all(path);
    row.prepare(*this);
    HostConfigStorage storage(path);
    const ConfigReadResult read = storage.Load();
    EXPECT_EQ(read.state.status, row.status) << row.name;
    EXPECT_EQ(read.state.reason, row.reason) << row.name;
    EXPECT_EQ(storage.StartState().status, row.status) << row.name;
  }
}

TEST_F(ConfigStorageOnDisk, SaveReplacesAcceptedFileKeepingItsMode) {
  // 0640 rather than the helper's default of 0644, so that a replacement made with a usual default
  // mode would be noticed.
  WriteFile(EncodeConfigFile(OneBank("alt")), fs::perms(0640));
  HostConfigStorage storage(path);
  storage.Load();
  ASSERT_EQ(storage.Save(OneBank("Größe")), ConfigSaveResult::Saved);
  EXPECT_EQ(ReadFile(), EncodeConfigFile(OneBank("Größe")));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
  EXPECT_EQ(Names(), std::vector<std::string>{"Fenrik.CFG"});  // no temporary file left

  // A second storage object has no memory of the save, so the name with its non-ASCII letters must
  // come from the file.
  HostConfigStorage again(path);
  EXPECT_EQ(again.Load().file.banks.slots[0].name, "Größe");
}

TEST_F(ConfigStorageOnDisk, SaveCreatesAMissingFileWithTheUmaskMode) {
  HostConfigStorage storage(path);
  storage.Load();
  ASSERT_EQ(storage.Save(OneBank("neu")), ConfigSaveResult::Saved);
  // umask can only be read by setting it, hence the change to 0 and back. With a mask of 022 the
  // expected mode is 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(path).permissions()), 0666 & ~mask);
  EXPECT_EQ(ReadFile(), EncodeConfigFile(OneBank("neu")));
}

TEST_F(ConfigStorageOnDisk, NeverReplacesAFileThatWasNotAccepted) {
  struct Row {
    const char* name;
    std::string bytes;
    fs::perms mode;
  };
  std::string newer = EncodeConfigFile(OneBank("alt"));
  newer[12] = 3;
  // The identification literal is split because "\x00FE" would be read as one long hex escape. The
  // explicit length of 8, two bytes and six letters, keeps the NUL from ending the string.
  const Row rows[] = {
      {"read-only", EncodeConfigFile(OneBank("alt")), fs::perms(0444)},
      {"wrong identification", std::string("\x06\x00" "FENRIK", 8), fs::perms(0644)},
      {"newer version", newer, fs::perms(0644)},
      {"cut off", EncodeConfigFile(OneBank("alt")).substr(0, 900), fs::perms(0644)},
  };
  for (const Row& row : rows) {
    fs::remove_all(path);
    WriteFile(row.bytes, row.mode);
    HostConfigStorage storage(path);
    // The result is dropped on purpose: the storage itself must remember the rejection and refuse
    // the save that follows.
    storage.Load();
    EXPECT_EQ(storage.Save(OneBank("neu")), ConfigSaveResult::Refused) << row.name;
    EXPECT_EQ(ReadFile(), row.bytes) << row.name;
  }
}

// The links stay and the file they lead to gets the content, also when that file is still
// to be made (a link that a user keeps in place for the first save).
TEST_F(ConfigStorageOnDisk, SaveFollowsSymbolicLinks) {
  struct Row {
    const char* name;
    bool targetExists;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it points to
    std::string target;                                      // the file at the end
    ConfigStatus loaded;
  };
  // In the last row Fenrik.CFG leads to sub/link.cfg, whose text "real.cfg" counts from sub, so
  // the file is sub/real.cfg and not real.cfg beside the first link.
  const Row rows[] = {
      {"to an accepted file", true, {{"Fenrik.CFG", "real.cfg"}}, "real.cfg",
       ConfigStatus::Accepted},
      {"to a file still to be made", false, {{"Fenrik.CFG", "real.cfg"}}, "real.cfg",
       ConfigStatus::Missing},
      {"through a second link, relative to its own directory", false,
       {{"Fenrik.CFG", "sub/link.cfg"}, {"sub/link.cfg", "real.cfg"}}, "sub/real.cfg",
       ConfigStatus::Missing},
  };
  for (const Row& row : rows) {
    fs::remove_all(directory);
    fs::create_directories(directory / "sub");
    if (row.targetExists) {
      std::ofstream(directory / row.target, std::ios::binary)
          << EncodeConfigFile(OneBank("alt"));
    }
    // A link may be made before its target exists; such a dangling link has to load as Missing,
    // not as Rejected.
    for (const auto& [link, to] : row.links) {
      fs::create_symlink(to, directory / link);
    }
    HostConfigStorage storage(path);
    ASSERT_EQ(storage.Load().state.status, row.loaded) << row.name;
    ASSERT_EQ(storage.Save(OneBank("neu")), ConfigSaveResult::Saved) << row.name;
    for (const auto& link : row.links) {
      EXPECT_TRUE(fs::is_symlink(directory / link.first)) << row.name << ": " << link.first;
    }
    // symlink_status doesn't follow links, so this proves that the end of the chain is a file
    // itself.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(directory / row.target))) << row.name;
    EXPECT_EQ(ReadFile(), EncodeConfigFile(OneBank("neu"))) << row.name;
  }
}

TEST_F(ConfigStorageOnDisk, FailedSaveReportsAndLeavesNothing) {
  // The parent directory "gone" is never made: Load sees just a missing file, and the trouble
  // shows only when Save tries to write.
  HostConfigStorage storage((directory / "gone" / "Fenrik.CFG").string());
  EXPECT_EQ(storage.Load().state.status, ConfigStatus::Missing);
  EXPECT_EQ(storage.Save(OneBank("neu")), ConfigSaveResult::Failed);
  EXPECT_EQ(ReplaceFileAtomically((directory / "gone" / "x").string(), "x"), ENOENT);
  EXPECT_TRUE(Names().empty());
}

}  // namespace
}  // namespace fenrik

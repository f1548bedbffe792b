// A HostFileSystem whose drive T: is a fresh temporary directory, and mounts for the tests
// that need a file system of another kind (we run as root; without the right to mount the
// tests that need one skip).
#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/dos_code_assert.h"
#include "platform/host/host_file_system.h"
#include "support/common_temp_dir.h"

namespace fenrik {

class HostDriveTest : public ::testing::Test {
 protected:
  // Every entry the search finds, in its order; the search must end with 18.
  std::vector<SearchResult> Search(std::string_view pattern, std::uint8_t mask = kAttrAll) {
    std::vector<SearchResult> found;
    std::unique_ptr<DirectorySearch> search;
    SearchResult entry;
    DosCode code = files.FindFirst(pattern, mask, entry, search);
    while (code == dos::kOk) {
      found.push_back(entry);
      code = search->FindNext(entry);
    }
    if (!found.empty()) {
      EXPECT_DOS(dos::kNoMoreFiles, code) << pattern;
    }
    return found;
  }

  std::vector<std::string> Names(std::string_view pattern, std::uint8_t mask = kAttrAll) {
    std::vector<std::string> names;
    for (const SearchResult& entry : Search(pattern, mask)) names.push_back(entry.name);
    return names;
  }

  SearchResult Entry(std::string_view path) {
    SearchResult entry;
    EXPECT_DOS(dos::kOk, LookupEntry(files, path, entry)) << path;
    return entry;
  }

  // One whole copy of source onto target, nothing but the bytes and the archive bit.
  DosCode CopyWhole(std::string_view source, std::string_view target,
                    Replace replace = Replace::kExisting) {
    FileCopyJob job;
    job.source = std::string(source);
    job.target = std::string(target);
    job.replace = replace;
    job.attr = kAttrArchive;
    return files.CopyWholeFile(job);
  }

  mode_t Mode(std::string_view relative) {
    struct stat info;
    EXPECT_EQ(lstat(temp.Path(relative).c_str(), &info), 0) << relative;
    return info.st_mode;
  }

  TempDir temp;
  HostFileSystem files{temp.AsDrive('T'), "", temp.path()};
};

class ScopedMount {
 public:
  ScopedMount(const std::string& directory, const char* type, const char* options)
      : directory_(directory) {
    mounted_ = mount("none", directory.c_str(), type, 0, options) == 0;
  }
  ~ScopedMount() {
    if (mounted_) umount2(directory_.c_str(), MNT_DETACH);
  }
  ScopedMount(const ScopedMount&) = delete;
  ScopedMount& operator=(const ScopedMount&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string directory_;
  bool mounted_ = false;
};

}  // namespace fenrik

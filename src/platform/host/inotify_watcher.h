// DirectoryWatcher on inotify: one watch per directory, shared by whoever watches it.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/directory_watch.h"
#include "platform/file_system.h"

namespace fenrik {

class InotifyWatcher final : public DirectoryWatcher {
 public:
  // files turns the DOS paths into host paths.
  explicit InotifyWatcher(FileSystem& files);
  ~InotifyWatcher() override;
  InotifyWatcher(const InotifyWatcher&) = delete;
  InotifyWatcher& operator=(const InotifyWatcher&) = delete;

  int Watch(std::string_view dosDirectory) override;
  void Unwatch(int watch) override;
  int ReadyDescriptor() const override { return fd_; }
  void TakeChanges(DirectoryChanges& changes) override;

 private:
  FileSystem& files_;
  int fd_ = -1;
  std::unordered_map<int, int> users_;  // watch descriptor to the number of its Watch calls
  std::vector<char> buffer_;
};

// Whether a file system of this type (statfs's f_type) hears of changes made elsewhere: not the
// network file systems and FUSE, where another machine or the daemon changes what is shown.
bool FileSystemReportsChanges(long type);

}  // namespace fenrik

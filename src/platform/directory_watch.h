// Being told when entries of a directory change: another program creates, deletes, renames or
// writes them. The host implementation is built on inotify; the panes follow the disk with it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fenrik {

// What changed since the last TakeChanges.
struct DirectoryChanges {
  struct Named {
    int watch = 0;     // the watch of the directory it lies in
    std::string name;  // the entry's name in DOS form (as a search gives it)
  };
  std::vector<Named> names;  // in the order they happened; a name may come several times
  // Changes were lost (the kernel's queue ran over): every watched directory may differ from
  // what was read.
  bool overflow = false;
  std::vector<int> gone;  // watches whose directory went away or was unmounted
};

class DirectoryWatcher {
 public:
  virtual ~DirectoryWatcher() = default;

  // Starts following the directory at dosDirectory. Returns its watch (> 0), or 0 when no
  // changes will be reported for it: a network or FUSE file system, whose changes made
  // elsewhere never reach this machine's notices, a directory that cannot be watched, or no
  // watch left (the system's limit of watches is reached). The same directory watched twice
  // gives the same watch, which then needs two Unwatch calls.
  virtual int Watch(std::string_view dosDirectory) = 0;

  // Ends one Watch of watch; nothing for 0.
  virtual void Unwatch(int watch) = 0;

  // A host file descriptor that is readable while changes wait (for the message loop), or -1.
  virtual int ReadyDescriptor() const = 0;

  // Adds what waits to changes, without waiting.
  virtual void TakeChanges(DirectoryChanges& changes) = 0;
};

}  // namespace fenrik

// The directories that running searches and holds (FileSystem::HoldDirectory) keep open. A
// walk works on the entries of the directory it is reading (a delete removes them one by one)
// and on the marked entries of the pane's directory, which it holds; relative to the open
// descriptor the kernel finds an entry without walking its whole path again, which is half of
// what looking at a file and removing it costs, and the call acts on exactly the directory the
// names came from, as rm does, even if a directory of the path is renamed meanwhile.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/file_system.h"

namespace fenrik {

class DirectoryHold;
class SearchDirectories;
struct ResolvedPath;

// The descriptor of a directory shared for copies (FileSystem::ShareDirectory), or -1 for
// none or another kind of hold.
int SharedDirectoryFd(const DirectoryHold* hold);

class SearchDirectories {
 public:
  // An open directory: its descriptor and its device (st_dev), and whether a search holds
  // it (a walk reading it) rather than a hold (the directory of the marked entries).
  struct Held {
    int fd = -1;
    std::uint64_t device = 0;
    bool searched = false;
  };

  // A search of hostDirectory (a host path as ResolveDosPath gives it) holds it open from now
  // on, until Remove.
  void Add(std::string hostDirectory, Held held) {
    std::lock_guard<std::mutex> lock(mutex_);
    open_.push_back({std::move(hostDirectory), held, std::this_thread::get_id(), {}, 0, 0});
  }
  void Remove(int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = open_.begin(); it != open_.end(); ++it) {
      if (it->held.fd == fd) {
        open_.erase(it);
        return;
      }
    }
  }
  // A search of the directory held as fd has just delivered its entry hostName, a
  // directory of that identity. A walk goes into that directory next: DeliveredIdentity then
  // tells what it must still be.
  void Delivered(int fd, const char* hostName, std::uint64_t device, std::uint64_t inode) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
      if (it->held.fd == fd) {
        it->deliveredName.assign(hostName);
        it->deliveredDevice = device;
        it->deliveredInode = inode;
        return;
      }
    }
  }
  // The identity of hostName as the newest search of the calling thread that holds
  // hostDirectory delivered it last; false when that search delivered no such directory.
  bool DeliveredIdentity(std::string_view hostDirectory, std::string_view hostName,
                         std::uint64_t& device, std::uint64_t& inode) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::thread::id self = std::this_thread::get_id();
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
      if (it->thread != self || it->directory != hostDirectory) continue;
      if (it->deliveredName != hostName) return false;
      device = it->deliveredDevice;
      inode = it->deliveredInode;
      return true;
    }
    return false;
  }
  // hostDirectory as a search of the calling thread holds it (the newest when there are
  // several), or fd -1. Only the caller's own searches count: they cannot end while the
  // caller uses the descriptor.
  Held Find(std::string_view hostDirectory) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::thread::id self = std::this_thread::get_id();
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
      if (it->thread == self && it->directory == hostDirectory) return it->held;
    }
    return {};
  }

 private:
  struct Open {
    std::string directory;
    Held held;
    std::thread::id thread;
    std::string deliveredName;  // the directory entry the search delivered last, if any
    std::uint64_t deliveredDevice = 0;
    std::uint64_t deliveredInode = 0;
  };
  mutable std::mutex mutex_;
  std::vector<Open> open_;
};

// Where the entry of a resolved path is reached: relative to a running search's (or hold's)
// descriptor of its directory on this thread when there is one, else by its whole path.
struct LocatedEntry {
  int directoryFd;   // AT_FDCWD when name is the whole path
  const char* name;  // points into the resolved path
  std::string_view directory;  // host path of the directory, when directoryFd is one
  // The entry lies in a directory a walk is reading. A link there is never followed: it may
  // lead anywhere outside the walk's tree, and the walk, which saw no link there, would act
  // on what it leads to. Its stored value is reached through the open directory too.
  bool walked = false;
  // A walk listed the entry (FileSystem::ExpectListedEntry): the call must meet that very
  // entry, and where the listing showed no link, none is followed.
  bool listed = false;
  bool listedLink = false;
  EntryId listedId{};
};
LocatedEntry Locate(const SearchDirectories& open, const ResolvedPath& path);

}  // namespace fenrik

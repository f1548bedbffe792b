#include "platform/host/inotify_watcher.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/host/dos_names.h"

namespace fenrik {

namespace {

// What makes a listed entry differ: it appears, goes, is renamed, or its date, size or
// attributes change (a write is seen when the file is closed, not at every block).
constexpr std::uint32_t kEntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                       IN_ATTRIB | IN_CLOSE_WRITE | IN_MODIFY;
constexpr std::uint32_t kSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

}  // namespace

bool FileSystemReportsChanges(long type) {
  switch (static_cast<unsigned long>(type)) {
    case 0x6969:      // NFS
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x517B:      // SMB
    case 0x65735546:  // FUSE
    case 0x564C:      // NCP
    case 0x01021997:  // v9fs
    case 0x6B414653:  // AFS
    case 0x5346414F:  // OpenAFS
    case 0x73757245:  // Coda
    case 0x00C36400:  // Ceph
    case 0x47504653:  // GPFS
    case 0x0BD00BD0:  // Lustre
      return false;
    default:
      return true;
  }
}

InotifyWatcher::InotifyWatcher(FileSystem& files)
    : files_(files), fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), buffer_(64 * 1024) {}

InotifyWatcher::~InotifyWatcher() {
  if (fd_ >= 0) close(fd_);
}

int InotifyWatcher::Watch(std::string_view dosDirectory) {
  if (fd_ < 0) return 0;
  std::string host;
  if (files_.DosToHost(dosDirectory, host) != dos::kOk) return 0;
  struct statfs info;
  if (statfs(host.c_str(), &info) != 0 || !FileSystemReportsChanges(info.f_type)) return 0;
  // ENOSPC: the user's watches are used up; the pane then reads again when it is looked at.
  const int watch =
      inotify_add_watch(fd_, host.c_str(), kEntryEvents | kSelfEvents | IN_ONLYDIR | IN_EXCL_UNLINK);
  if (watch <= 0) return 0;
  ++users_[watch];
  return watch;
}

void InotifyWatcher::Unwatch(int watch) {
  const auto found = users_.find(watch);
  if (found == users_.end()) return;
  if (--found->second == 0) {
    users_.erase(found);
    inotify_rm_watch(fd_, watch);
  }
}

void InotifyWatcher::TakeChanges(DirectoryChanges& changes) {
  if (fd_ < 0) return;
  for (;;) {
    const ssize_t got = read(fd_, buffer_.data(), buffer_.size());
    if (got <= 0) {
      if (got < 0 && errno == EINTR) continue;
      return;  // EAGAIN: nothing more waits
    }
    for (ssize_t at = 0; at < got;) {
      inotify_event event;
      std::memcpy(&event, buffer_.data() + at, sizeof event);
      const char* const name = buffer_.data() + at + sizeof event;
      at += static_cast<ssize_t>(sizeof event + event.len);
      if ((event.mask & IN_Q_OVERFLOW) != 0) {
        changes.overflow = true;
      } else if ((event.mask & (kSelfEvents | IN_IGNORED)) != 0) {
        if (users_.count(event.wd) != 0) changes.gone.push_back(event.wd);
      } else if (event.len > 0 && users_.count(event.wd) != 0) {
        changes.names.push_back({event.wd, HostNameToDos(name)});
      }
    }
  }
}

}  // namespace fenrik

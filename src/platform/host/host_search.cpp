// FindFirst and the search object: readdir over the open directory, statx relative to it.
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/host/dos_names.h"
#include "platform/host/entry_info.h"
#include "platform/host/host_copy.h"
#include "platform/host/errno_map.h"
#include "platform/host/host_file_system.h"
#include "platform/host/host_system_info.h"
#include "platform/host/look_ahead.h"
#include "platform/host/search_directories.h"
#include "util/dos_date.h"

namespace fenrik {

namespace {

constexpr std::uint8_t kSelectiveBits = kAttrHidden | kAttrSystem | kAttrDirectory;

// DOS finds hidden, system and directory entries only when the mask asks for them.
bool MaskAdmits(std::uint8_t mask, std::uint8_t attr) {
  return (attr & kSelectiveBits & ~mask) == 0;
}

bool IsDotName(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

class EndedSearch final : public DirectorySearch {
 public:
  DosCode FindNext(SearchResult&) override { return dos::kNoMoreFiles; }
};

// What a search fetches of each entry.
enum class Detail {
  Full,            // everything a listing shows
  NamesAndKinds,   // name, directory bit, link and mount flags (FindFirstNames)
  // Those and the read-only bit (FindFirstNamesAndReadOnly): every entry but "." and ".."
  // is looked at, ahead of the caller on the look-ahead helper.
  NamesKindsReadOnly,
};

// A plain file, FIFO, socket or device: no directory, no link, no mount point. Its kind is
// all FindFirstNames promises, and readdir already told it.
bool PlainKind(unsigned char type) {
  return type == DT_REG || type == DT_FIFO || type == DT_SOCK || type == DT_CHR || type == DT_BLK;
}

// Whether the ctimes of the directory's entries can vouch for their stored attributes: on
// the disk file systems of this kernel, which stamp every change of a value with this
// machine's clock. A network file system stamps them with the server's clock and may answer
// a look from a cache, a FUSE file system as its program pleases.
bool CtimeVouches(int directoryFd) {
  struct statfs info;
  if (fstatfs(directoryFd, &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
      return true;
    default:
      return false;
  }
}

// Directory entries are read in batches: readdir collects the names that match, then the
// entries' data (statx and user.DOSATTRIB, two kernel path lookups each) is fetched for the
// whole batch, on the file system's worker pool when the batch is large. The lookups are
// what a listing costs; spread over threads a directory lists faster than a plain
// single-threaded readdir + fstatat. Each part looks its entries up relative to a directory
// descriptor of its own: threads sharing one would contend for its reference count in every
// call. A full listing of every name also takes the stored attributes that the last listing
// of the directory read and whose ctime still vouches for them (KnownWords), and leaves its
// own for the next: a reload after a command then costs one lookup per entry, not two.
// Results still come in the directory's order. For names and kinds only, plain files need
// no lookup at all. For names, kinds and read-only bits the batch goes to the look-ahead
// helper, which describes entries while the caller works on those before them.
class HostSearch final : public DirectorySearch {
 public:
  HostSearch(WorkerPool& pool, KnownWordsCache& cache, SearchDirectories& directories,
             LookAhead& lookAhead, LeftoverSweeps& sweeps, DIR* directory,
             std::string directoryPath, std::string pattern, std::uint8_t mask, bool driveRoot,
             Detail detail)
      : pool_(pool),
        cache_(cache),
        directories_(directories),
        lookAhead_(lookAhead),
        directory_(directory),
        pattern_(std::move(pattern)),
        matchAll_(MatchesEveryName(pattern_)),
        mask_(mask),
        driveRoot_(driveRoot),
        detail_(detail) {
    source_.directoryFd = dirfd(directory);
    source_.directoryPath = std::move(directoryPath);
    // The stored DOS attributes are no name, kind or read-only bit: a walk for those reads
    // none.
    if (detail_ != Detail::Full) source_.supported = false;
    leased_ = detail_ == Detail::NamesKindsReadOnly && lookAhead_.Lease();
    // A listing of every name meets every pending file a killed copy left here.
    sweeping_ = detail_ == Detail::Full && matchAll_ && sweeps.TakeListing(source_.directoryPath);
    struct stat info;
    if (fstat(source_.directoryFd, &info) == 0) {
      device_ = info.st_dev;
      inode_ = info.st_ino;
      directories_.Add(source_.directoryPath, {source_.directoryFd, device_, true});
      registered_ = true;
      // Only a full listing of every name lines up with the one before, entry for entry.
      if (matchAll_ && detail_ == Detail::Full && CtimeVouches(source_.directoryFd)) {
        const KnownWords::Clocks now = KnownWords::Clocks::Now();
        known_ = cache_.Get(device_, inode_);
        if (known_ != nullptr && known_->ClockSetBackSince(now)) known_ = nullptr;
        source_.known = known_.get();
        learning_ = std::make_shared<KnownWords>(now);
        // A value read in the same clock tick as a change to it could carry an equal ctime
        // as the next change; two seconds also cover file systems that count whole seconds.
        source_.trustedBefore = now.real / 1000000000 - 2;
      }
    }
  }
  ~HostSearch() override {
    if (ahead_ != nullptr) ahead_->Abandon();
    if (leased_) lookAhead_.Release();
    // The helpers look entries up through the part descriptors into the batches' storage.
    for (Batch* batch : {&first_, &second_}) {
      if (batch->offered) pool_.Withdraw(batch->job);
    }
    for (const int fd : partFds_) close(fd);
    if (registered_) directories_.Remove(source_.directoryFd);
    closedir(directory_);
  }
  HostSearch(const HostSearch&) = delete;
  HostSearch& operator=(const HostSearch&) = delete;

  DosCode FindNext(SearchResult& result) override {
    for (;;) {
      while (next_ < current_->entries.size()) {
        if (detail_ == Detail::NamesKindsReadOnly) TakeDescription(next_);
        Pending& pending = current_->entries[next_++];
        if (pending.error == EACCES) return Refuse();
        // An entry that vanished since readdir saw it is simply not there any more.
        if (pending.error == ENOENT) continue;
        if (pending.error != 0) AsReaddirSawIt(pending);
        if (!MaskAdmits(mask_, pending.result.attr)) continue;
        if (registered_ && !pending.dot && pending.error == 0 && !pending.result.isLink &&
            (pending.result.attr & kAttrDirectory) != 0) {
          // What a walk that goes into it next must find there (see StartSearch).
          const std::string& hostName =
              pending.hostName.empty() ? pending.result.name : pending.hostName;
          directories_.Delivered(source_.directoryFd, hostName.c_str(), pending.identity.device,
                                 pending.identity.inode);
        }
        result = std::move(pending.result);
        return dos::kOk;
      }
      if (ended_ && coming_ == nullptr) {
        Publish();
        return std::exchange(endCode_, dos::kNoMoreFiles);
      }
      Refill();
    }
  }

 private:
  struct Pending {
    std::string hostName;  // only where it differs from result.name, the DOS form
    unsigned char type = DT_UNKNOWN;
    bool dot = false;
    // Looked up even for names and kinds: the first entry of a search tells whether the
    // directory can be searched at all.
    bool probe = false;
    int error = 0;  // of statx
    SearchResult result;
    KnownWord learned;
    EntryIdentity identity;  // of a described entry
  };

  // An entry that is there but cannot be looked at (a mount whose server or program has
  // gone, a damaged inode) is shown with what readdir told of it, as a file without stored
  // attributes or a directory: hidden from the listing, it would be passed over in silence
  // by every command, where a look into it or at it reports the failure.
  static void AsReaddirSawIt(Pending& pending) {
    SearchResult& result = pending.result;
    const bool directory = pending.type == DT_DIR;
    result.attr = directory ? kAttrDirectory : kAttrArchive;
    if (!pending.dot && result.name[0] == '.') result.attr |= kAttrHidden;
    result.time = kDosTimeMin;
    result.size = 0;
    result.isLink = pending.type == DT_LNK;
    result.isDanglingLink = false;
    result.isMountPoint = false;
    result.isSpecial = !directory && PlainKind(pending.type) && pending.type != DT_REG;
  }

  // What this search learned becomes what the next search of the directory may take, once
  // the directory has been read to its end without a fault.
  void Publish() {
    if (learning_ == nullptr || endCode_ != dos::kNoMoreFiles) return;
    learning_->Seal();
    cache_.Put(device_, inode_, std::move(learning_));
    learning_ = nullptr;
  }

  static constexpr std::size_t kBatch = 4096;
  static constexpr std::size_t kParallelFrom = 512;  // below this a thread costs more than it saves
  static constexpr std::size_t kPiece = 128;  // entries a helper takes at a time

  // A batch of entries read, and the job of looking them up on the helpers.
  struct Batch {
    explicit Batch(HostSearch& search)
        : job([&search, this](std::size_t piece, unsigned worker) {
            search.DescribePiece(*this, piece, worker);
          }) {}
    std::vector<Pending> entries;
    std::size_t base = 0;  // the listing's position of its first entry
    // Entries [0, offeredEnd) are in the pieces offered to the helpers; read by them while
    // the caller adds more.
    std::atomic<std::size_t> offeredEnd{0};
    bool offered = false;  // the job is with the pool until finished or withdrawn
    WorkerPool::Job job;
  };

  // A directory that can be read but not searched (mode r--) gives its names but no entry
  // can be looked at: the search fails as for any unreadable directory, instead of
  // listing it as empty.
  DosCode Refuse() {
    AbandonAhead();
    if (coming_ != nullptr && coming_->offered) {
      pool_.Withdraw(coming_->job);
      coming_->offered = false;
    }
    coming_ = nullptr;
    learning_ = nullptr;
    current_->entries.clear();
    next_ = 0;
    ended_ = true;
    endCode_ = dos::kNoMoreFiles;
    return dos::kAccessDenied;
  }

  // The next batch to deliver. In a large directory the helpers look one batch up while the
  // caller works on the one before: readdir reads the batch after the current one while the
  // helpers start on the current one's last pieces, and they go on with that next batch's
  // pieces, offered as readdir gives them, while the caller delivers the current one.
  void Refill() {
    AbandonAhead();
    next_ = 0;
    if (detail_ == Detail::NamesKindsReadOnly) {
      ReadBatch(*current_, false);
      OfferAhead();
      return;
    }
    if (coming_ != nullptr) {
      current_ = std::exchange(coming_, nullptr);
    } else {
      ReadBatch(*current_, true);
    }
    if (current_->offered && !ended_) {
      coming_ = current_ == &first_ ? &second_ : &first_;
      ReadBatch(*coming_, true);
    }
    FinishBatch(*current_);
  }

  // Reads the next names of the directory into batch; with helpers, once it holds enough to
  // pay for them, offers its entries to them piece by piece as readdir gives them.
  void ReadBatch(Batch& batch, bool helpers) {
    std::vector<Pending>& entries = batch.entries;
    entries.clear();
    batch.base = described_;
    helpers = helpers && pool_.Width() > 1;
    while (entries.size() < kBatch) {
      errno = 0;
      const struct dirent* entry = readdir(directory_);
      if (entry == nullptr) {
        ended_ = true;
        endCode_ = errno == 0 ? dos::kNoMoreFiles : DosCodeFromErrno(errno);
        break;
      }
      const bool dot = IsDotName(entry->d_name);
      if (dot && driveRoot_) continue;  // a DOS root has neither "." nor ".."
      if (sweeping_ && entry->d_name[0] == '.' && IsPendingName(entry->d_name) &&
          RemoveLeftoverPendingFileAt(source_.directoryFd, entry->d_name)) {
        continue;  // left behind by a killed copy: gone
      }
      std::string name = HostNameToDos(entry->d_name);
      if (!matchAll_ && !MatchDosWildcard(pattern_, name)) continue;
      if (helpers && entries.size() == kParallelFrom) {
        // The helpers read the entries where they lie: no move of them once offered.
        entries.reserve(kBatch);
        OfferPieces(batch, entries.size());
      }
      Pending& pending = entries.emplace_back();
      if (name != entry->d_name) pending.hostName = entry->d_name;  // else the DOS form is it
      pending.type = entry->d_type;
      pending.dot = dot;
      pending.probe = !dot && !probed_;
      probed_ = probed_ || pending.probe;
      pending.result.name = std::move(name);
      if (batch.offered && entries.size() % kPiece == 0) OfferPieces(batch, entries.size());
    }
    if (batch.offered) OfferPieces(batch, entries.size());
    described_ += entries.size();
  }

  void OfferPieces(Batch& batch, std::size_t end) {
    if (!batch.offered) {
      PrepareParts();
      batch.offered = true;
    }
    batch.offeredEnd.store(end, std::memory_order_relaxed);
    pool_.Offer(batch.job, (end + kPiece - 1) / kPiece);
  }

  // One look-up source for each thread of the pool, each with a directory descriptor of its
  // own: threads sharing one contend for its reference count in every call.
  void PrepareParts() {
    if (!parts_.empty()) return;
    parts_.assign(pool_.Width(), source_);
    for (unsigned part = 1; part < parts_.size(); ++part) parts_[part].directoryFd = PartFd(part);
  }

  void DescribePiece(Batch& batch, std::size_t piece, unsigned worker) {
    const std::size_t end = batch.offeredEnd.load(std::memory_order_relaxed);
    const std::size_t from = std::min(end, piece * kPiece);
    DescribeRange(batch, from, std::min(end, from + kPiece), parts_[worker]);
  }

  // Every entry of batch looked up (by the helpers and here, or here alone), and what the
  // listing learns of them noted in their order.
  void FinishBatch(Batch& batch) {
    bool byPath = false;
    if (batch.offered) {
      pool_.Finish(batch.job);
      batch.offered = false;
      for (const AttributeSource& part : parts_) byPath = byPath || !part.relativeCall;
      if (byPath) {
        // The kernel has no getxattrat: ask no more.
        for (AttributeSource& part : parts_) part.relativeCall = false;
        source_.relativeCall = false;
      }
    } else {
      DescribeRange(batch, 0, batch.entries.size(), source_);
      byPath = !source_.relativeCall;
      if (byPath) {
        for (AttributeSource& part : parts_) part.relativeCall = false;
      }
    }
    // Values read by the directory's path (not relative to the open directory) belong to
    // the entries looked at only while that path still leads to this directory; one moved
    // away meanwhile and another put in its place would lend its values to these entries.
    if (byPath && learning_ != nullptr && !StillAtItsPath()) learning_ = nullptr;
    if (learning_ == nullptr) return;
    for (const Pending& pending : batch.entries) {
      learning_->Add(pending.error == 0 ? pending.learned : KnownWord{});
    }
  }

  // Describes a named entry of the directory for names, kinds and read-only bits into
  // result; returns the errno of the look or 0.
  static int DescribeReadOnly(AttributeSource& source, const std::string& hostName, bool dot,
                              std::uint64_t device, SearchResult& result,
                              EntryIdentity& identity) {
    if (dot) {
      result.attr = kAttrDirectory;
      result.time = kDosTimeMin;
      return 0;
    }
    return DescribeEntry(source, hostName.c_str(), false, device, result, nullptr, &identity);
  }

  // A batch as the look-ahead helper describes it: copies of what it needs of each entry,
  // since the search may be gone before the helper notices it should stop. Its looks go to
  // the search's directory descriptor, which is then closed or reused: the descriptions of an
  // abandoned batch are never read, and a look changes nothing.
  class AheadWork final : public LookAhead::Work {
   public:
    AheadWork(const std::vector<Pending>& batch, int directoryFd,
              const std::string& directoryPath, std::uint64_t device)
        : Work(batch.size()), device_(device), entries_(batch.size()) {
      source_.directoryFd = directoryFd;
      source_.directoryPath = directoryPath;
      source_.supported = false;  // no stored attributes: they are no kind or read-only bit
      for (std::size_t i = 0; i < batch.size(); ++i) {
        const Pending& pending = batch[i];
        entries_[i].hostName = pending.hostName.empty() ? pending.result.name : pending.hostName;
        entries_[i].dot = pending.dot;
      }
    }
    void DescribeOnHelper(std::size_t i) override {
      Entry& entry = entries_[i];
      entry.error = DescribeReadOnly(source_, entry.hostName, entry.dot, device_, entry.result,
                                     entry.identity);
    }
    // What the helper found of entry i, once ReadyForCaller(i) said so.
    void CopyTo(std::size_t i, Pending& pending) const {
      const Entry& entry = entries_[i];
      pending.error = entry.error;
      pending.identity = entry.identity;
      SearchResult& result = pending.result;
      result.attr = entry.result.attr;
      result.time = entry.result.time;
      result.size = entry.result.size;
      result.isLink = entry.result.isLink;
      result.isDanglingLink = entry.result.isDanglingLink;
      result.isMountPoint = entry.result.isMountPoint;
      result.isSpecial = entry.result.isSpecial;
      result.id = entry.result.id;
    }

   private:
    struct Entry {
      std::string hostName;
      bool dot = false;
      int error = 0;
      SearchResult result;  // without the name
      EntryIdentity identity;
    };
    AttributeSource source_;
    std::uint64_t device_;
    std::vector<Entry> entries_;
  };

  // Entry i of the batch described, by the look-ahead helper or here.
  void TakeDescription(std::size_t i) {
    if (ahead_ != nullptr) {
      // Back from a subdirectory's search, whose batch the helper went to.
      if (ahead_->Unattended()) lookAhead_.Offer(ahead_);
      if (ahead_->ReadyForCaller(i)) {
        ahead_->CopyTo(i, current_->entries[i]);
        return;
      }
    }
    Pending& pending = current_->entries[i];
    pending.error =
        DescribeReadOnly(source_, pending.hostName.empty() ? pending.result.name : pending.hostName,
                         pending.dot, device_, pending.result, pending.identity);
  }

  void AbandonAhead() {
    if (ahead_ == nullptr) return;
    ahead_->Abandon();
    ahead_ = nullptr;
  }

  // Hands the batch just read to the look-ahead helper; whatever it has not described when
  // FindNext comes to it, FindNext describes itself.
  void OfferAhead() {
    const std::vector<Pending>& batch = current_->entries;
    if (!leased_ || batch.size() < 2) return;  // nothing to look at ahead of the caller
    // A descriptor of its own, where a batch is large enough to pay for opening it: two
    // threads sharing one contend for its reference count in every call.
    const int fd = batch.size() >= kParallelFrom ? PartFd(1) : source_.directoryFd;
    ahead_ = std::make_shared<AheadWork>(batch, fd, source_.directoryPath, device_);
    lookAhead_.Offer(ahead_);
  }

  void DescribeRange(Batch& batch, std::size_t from, std::size_t to, AttributeSource& source) {
    // Through the storage itself: the caller may be adding entries to the vector meanwhile.
    Pending* const entries = batch.entries.data();
    for (std::size_t i = from; i < to; ++i) {
      Pending& pending = entries[i];
      if (detail_ == Detail::NamesAndKinds && !pending.probe &&
          (PlainKind(pending.type) || pending.dot)) {
        pending.result.attr = pending.dot ? kAttrDirectory : 0;
        pending.result.time = kDosTimeMin;
        continue;
      }
      source.position = batch.base + i;
      const std::string& hostName =
          pending.hostName.empty() ? pending.result.name : pending.hostName;
      pending.error = DescribeEntry(source, hostName.c_str(), pending.dot, device_,
                                    pending.result, &pending.learned, &pending.identity);
    }
  }

  bool StillAtItsPath() const {
    struct stat info;
    return stat(source_.directoryPath.c_str(), &info) == 0 && info.st_dev == device_ &&
           info.st_ino == inode_;
  }

  // The descriptor part (1 and up) looks its entries up from; the search's own when a second
  // one cannot be had.
  int PartFd(unsigned part) {
    while (partFds_.size() < part) {
      partFds_.push_back(openat(source_.directoryFd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    const int fd = partFds_[part - 1];
    return fd >= 0 ? fd : source_.directoryFd;
  }

  WorkerPool& pool_;
  KnownWordsCache& cache_;
  SearchDirectories& directories_;
  LookAhead& lookAhead_;
  bool leased_ = false;  // this search may offer its batches to the look-ahead helper
  bool sweeping_ = false;  // removes what killed copies left (LeftoverSweeps::AtListing)
  std::shared_ptr<AheadWork> ahead_;  // the batch the helper describes, if any
  bool registered_ = false;
  std::shared_ptr<const KnownWords> known_;  // kept alive while the search reads from it
  std::shared_ptr<KnownWords> learning_;
  std::uint64_t inode_ = 0;
  std::size_t described_ = 0;  // entries of the batches read
  std::vector<int> partFds_;
  DIR* directory_;
  AttributeSource source_;
  std::string pattern_;
  bool matchAll_;
  std::uint8_t mask_;
  bool driveRoot_;
  Detail detail_;
  bool probed_ = false;
  std::uint64_t device_ = 0;
  std::vector<AttributeSource> parts_;  // of the pool's threads, for batches on the helpers
  Batch first_{*this};
  Batch second_{*this};
  Batch* current_ = &first_;  // the batch delivered
  Batch* coming_ = nullptr;   // the one after it, read and with the helpers
  std::size_t next_ = 0;
  bool ended_ = false;
  DosCode endCode_ = dos::kNoMoreFiles;
};

// One named entry: exactly that name, case kept, no wildcard matching. Looked up relative to
// the directory as a running search of it holds it open (a walk looking at what it found),
// else the directory is opened for the look.
DosCode FindExact(const SearchDirectories& directories, const ResolvedPath& directory,
                  const std::string& hostName, std::uint8_t mask, SearchResult& result) {
  SearchDirectories::Held held = directories.Find(directory.host);
  const bool opened = held.fd < 0;
  if (opened) {
    held.fd = open(directory.host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (held.fd < 0) return DosCodeFromErrno(errno, ErrnoContext::kDirectory);
    struct stat info;
    held.device = fstat(held.fd, &info) == 0 ? info.st_dev : 0;
  }
  AttributeSource source;
  source.directoryFd = held.fd;
  source.directoryPath = directory.host;
  SearchResult found;
  const int error = DescribeEntry(source, hostName.c_str(), IsDotName(hostName.c_str()),
                                  held.device, found);
  if (opened) close(held.fd);
  if (error != 0) return DosCodeFromErrno(error);  // the directory is there: 2 is the entry
  if (!MaskAdmits(mask, found.attr)) return dos::kFileNotFound;
  found.name = HostNameToDos(hostName);
  result = std::move(found);
  return dos::kOk;
}

// What the searches of one file system share: its helper threads and what its listings
// learned.
struct SearchShared {
  WorkerPool& pool;
  KnownWordsCache& knownWords;
  SearchDirectories& directories;
  LookAhead& lookAhead;
  const ListedEntries& listed;
  LeftoverSweeps& sweeps;
};

// The host path of directory's parent and its own name there; false for a root.
bool SplitHostPath(const ResolvedPath& directory, std::string_view& parent,
                   std::string_view& name) {
  const std::string_view host(directory.host);
  const std::size_t slash = host.find_last_of('/');
  if (directory.lastName.empty() || slash == std::string_view::npos || slash + 1 >= host.size()) {
    return false;
  }
  parent = slash == 0 ? host.substr(0, 1) : host.substr(0, slash);
  name = host.substr(slash + 1);
  return true;
}

// Opens directory for a search. Where a search or hold of its parent on this thread holds
// the parent open, a walk is going into one of its entries: the directory is opened relative
// to the parent as held, never through a symbolic link, and must still be the directory the
// parent's search delivered (device and inode), else 5 and nothing is read: a directory
// swapped for a link or for another directory since it was listed cannot lead a walk out of
// its tree. Otherwise (a pane's directory, chosen by the user) it is opened by its path.
DosCode OpenSearched(const SearchDirectories& directories, const ResolvedPath& directory,
                     int& fd) {
  std::string_view parentPath, name;
  SearchDirectories::Held parent;
  if (SplitHostPath(directory, parentPath, name)) parent = directories.Find(parentPath);
  if (parent.fd < 0) {
    fd = open(directory.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? DosCodeFromErrno(errno, ErrnoContext::kDirectory) : dos::kOk;
  }
  const std::string hostName(name);
  fd = openat(parent.fd, hostName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    // A link (or a file) where a directory was listed.
    if (error == ELOOP || error == ENOTDIR) return dos::kAccessDenied;
    return DosCodeFromErrno(error, ErrnoContext::kDirectory);
  }
  std::uint64_t device = 0, inode = 0;
  if (directories.DeliveredIdentity(parentPath, hostName, device, inode)) {
    struct stat info;
    const bool looked = fstat(fd, &info) == 0;
    const int error = looked ? 0 : errno;
    if (!looked || info.st_dev != device || info.st_ino != inode) {
      close(fd);
      fd = -1;
      return looked ? dos::kAccessDenied : DosCodeFromErrno(error);
    }
  }
  return dos::kOk;
}

DosCode StartSearch(const DriveState& state, SearchShared shared, std::string_view pattern,
                    std::uint8_t attributeMask, Detail detail, SearchResult& result,
                    std::unique_ptr<DirectorySearch>& search) {
  search.reset();
  if (HoldsNul(pattern)) return dos::kPathNotFound;  // the name would end early for the kernel
  const std::size_t split = pattern.find_last_of("\\/:");
  const std::string_view directoryPart =
      split == std::string_view::npos ? std::string_view() : pattern.substr(0, split + 1);
  const std::string last(split == std::string_view::npos ? pattern : pattern.substr(split + 1));
  ResolvedPath directory;
  if (const DosCode code = ResolveDosPath(state, directoryPart, directory)) return code;

  if (attributeMask == kAttrVolumeLabel) {
    const std::string& label = state.table.labels[directory.drive];
    if (label.empty()) return dos::kFileNotFound;
    result = SearchResult{label, kAttrVolumeLabel, kDosTimeMin, 0, false, false};
    search = std::make_unique<EndedSearch>();
    return dos::kOk;
  }
  if (last.empty()) {
    struct stat info;
    const bool exists = stat(directory.host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    return exists ? dos::kFileNotFound : dos::kPathNotFound;
  }
  if (!HasWildcards(last)) {
    // A DOS root has neither "." nor ".."; here ".." would name what lies above the drive.
    if (directory.belowRoot.empty() && IsDotName(last.c_str())) return dos::kFileNotFound;
    const DosCode code =
        FindExact(shared.directories, directory, DosNameToHost(last), attributeMask, result);
    if (code == dos::kOk) search = std::make_unique<EndedSearch>();
    return code;
  }

  int fd = -1;
  if (const DosCode code = OpenSearched(shared.directories, directory, fd)) return code;
  // A directory a walk is about to read as listed (a marked one, a queued one of a count):
  // another put in its place since is not read, whichever way it was opened.
  ListedEntries::Listed listed;
  if (shared.listed.Find(directoryPart, listed) && !listed.isLink) {
    struct stat info;
    if (fstat(fd, &info) != 0 || IdOf(info) != listed.id) {
      close(fd);
      return dos::kAccessDenied;
    }
  }
  DIR* handle = fdopendir(fd);
  if (handle == nullptr) {
    const int error = errno;
    close(fd);
    return DosCodeFromErrno(error);
  }
  auto running = std::make_unique<HostSearch>(shared.pool, shared.knownWords,
                                              shared.directories, shared.lookAhead,
                                              shared.sweeps, handle,
                                              directory.host, last, attributeMask,
                                              directory.belowRoot.empty(), detail);
  const DosCode code = running->FindNext(result);
  if (code == dos::kNoMoreFiles) return dos::kFileNotFound;
  if (code != dos::kOk) return code;
  search = std::move(running);
  return dos::kOk;
}

// A directory held for the work on its entries, registered as a search's would be.
class HeldDirectory final : public DirectoryHold {
 public:
  HeldDirectory(SearchDirectories& directories, int fd) : directories_(directories), fd_(fd) {}
  ~HeldDirectory() override {
    directories_.Remove(fd_);
    close(fd_);
  }
  HeldDirectory(const HeldDirectory&) = delete;
  HeldDirectory& operator=(const HeldDirectory&) = delete;

 private:
  SearchDirectories& directories_;
  int fd_;
};

// A directory a search reads, held for the copies of its files on other threads: not
// registered, so that no call of the walk's thread takes it for the search's. A copy's target
// directory is registered as well (registry), for the calls of the walk's thread on its
// entries; it may end on a copy thread, which is why it leaves the registry by descriptor.
class SharedDirectory final : public DirectoryHold {
 public:
  explicit SharedDirectory(int fd, SearchDirectories* registry = nullptr)
      : fd_(fd), registry_(registry) {}
  ~SharedDirectory() override {
    if (registry_ != nullptr) registry_->Remove(fd_);
    close(fd_);
  }
  SharedDirectory(const SharedDirectory&) = delete;
  SharedDirectory& operator=(const SharedDirectory&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
  SearchDirectories* registry_;
};

}  // namespace

int SharedDirectoryFd(const DirectoryHold* hold) {
  const auto* shared = dynamic_cast<const SharedDirectory*>(hold);
  return shared != nullptr ? shared->fd() : -1;
}

std::shared_ptr<const DirectoryHold> HostFileSystem::ShareDirectory(std::string_view directory) {
  ResolvedPath resolved;
  if (ResolveDosPath(state_, directory, resolved) != dos::kOk) return nullptr;
  const SearchDirectories::Held held = searchDirectories_.Find(resolved.host);
  if (held.fd < 0) return nullptr;
  // The very directory held, whatever its path leads to now.
  const int fd = openat(held.fd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::make_shared<SharedDirectory>(fd);
}

std::unique_ptr<DirectoryHold> HostFileSystem::AdoptDirectory(const DirectoryHold& shared,
                                                              std::string_view directory) {
  const int from = SharedDirectoryFd(&shared);
  ResolvedPath resolved;
  if (from < 0 || ResolveDosPath(state_, directory, resolved) != dos::kOk) return nullptr;
  const int fd = openat(from, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0) {
    close(fd);
    return nullptr;
  }
  // As the search that shared it holds it: what is found in it is the walk's.
  searchDirectories_.Add(resolved.host, {fd, info.st_dev, true});
  return std::make_unique<HeldDirectory>(searchDirectories_, fd);
}

DosCode HostFileSystem::AdoptUnchangedDirectory(const DirectoryHold& shared,
                                                std::string_view directory,
                                                std::unique_ptr<DirectoryHold>& hold) {
  hold = nullptr;
  const int from = SharedDirectoryFd(&shared);
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, directory, resolved)) return code;
  if (from < 0) return dos::kOk;
  struct stat held, now;
  if (fstat(from, &held) != 0) return DosCodeFromErrno(errno);
  // The path as it leads now, its last name never followed: whatever way it takes, only the
  // held directory itself has its identity.
  if (lstat(resolved.host.c_str(), &now) != 0) {
    return DosCodeFromErrno(errno, ErrnoContext::kDirectory);
  }
  if (now.st_dev != held.st_dev || now.st_ino != held.st_ino) return dos::kAccessDenied;
  hold = AdoptDirectory(shared, directory);
  return dos::kOk;
}

std::unique_ptr<DirectoryHold> HostFileSystem::HoldDirectory(std::string_view directory) {
  ResolvedPath resolved;
  if (ResolveDosPath(state_, directory, resolved) != dos::kOk) return nullptr;
  // O_PATH: entries are reached through it, nothing is read from the directory itself. A
  // directory within one held already (the target side of a copy entering the directories
  // it made or found) is reached relative to it and never through a link.
  std::string_view parentPath, name;
  SearchDirectories::Held parent;
  if (SplitHostPath(resolved, parentPath, name)) parent = searchDirectories_.Find(parentPath);
  const int fd = parent.fd >= 0 ? openat(parent.fd, std::string(name).c_str(),
                                         O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                : open(resolved.host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0) {
    close(fd);
    return nullptr;
  }
  searchDirectories_.Add(resolved.host, {fd, info.st_dev, false});
  return std::make_unique<HeldDirectory>(searchDirectories_, fd);
}

DosCode HostFileSystem::HoldTargetDirectory(std::string_view directory,
                                            DirectoryIdentity& identity,
                                            std::shared_ptr<const DirectoryHold>& hold) {
  hold = nullptr;
  ResolvedPath resolved;
  if (const DosCode code = ResolveDosPath(state_, directory, resolved)) return code;
  std::string_view parentPath, name;
  SearchDirectories::Held parent;
  if (SplitHostPath(resolved, parentPath, name)) parent = searchDirectories_.Find(parentPath);
  // Where no parent is held (a target the user named, not one the copy made), its own last
  // name is still never a link.
  constexpr int kFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  const int fd = parent.fd >= 0 ? openat(parent.fd, std::string(name).c_str(), kFlags)
                                : open(resolved.host.c_str(), kFlags);
  if (fd < 0) {
    const int error = errno;
    // A link (or a file) where the copy made or found a directory.
    if (error == ELOOP || error == ENOTDIR) return dos::kAccessDenied;
    return DosCodeFromErrno(error, ErrnoContext::kDirectory);
  }
  struct stat info;
  if (fstat(fd, &info) != 0) {
    const int error = errno;
    close(fd);
    return DosCodeFromErrno(error);
  }
  const DirectoryIdentity found{static_cast<std::uint64_t>(info.st_dev),
                                static_cast<std::uint64_t>(info.st_ino)};
  if (identity.known() && identity != found) {
    close(fd);
    return dos::kAccessDenied;  // another directory put in its place
  }
  identity = found;
  // As a walk's own: a link among its entries is never followed.
  searchDirectories_.Add(resolved.host, {fd, info.st_dev, true});
  hold = std::make_shared<SharedDirectory>(fd, &searchDirectories_);
  return dos::kOk;
}

unsigned HostFileSystem::SearchHelpers() {
  // Three helpers and the caller: more threads than that gain little, as the lookups of one
  // directory begin to wait for each other in the kernel.
  constexpr unsigned kMaxParts = 4;
  return std::min(kMaxParts, UsableProcessors()) - 1;
}

DosCode HostFileSystem::FindFirst(std::string_view pattern, std::uint8_t attributeMask,
                                  SearchResult& result,
                                  std::unique_ptr<DirectorySearch>& search) {
  return StartSearch(state_,
                     {pool_, knownWords_, searchDirectories_, lookAhead_, listed_, sweeps_},
                     pattern, attributeMask, Detail::Full, result, search);
}

DosCode HostFileSystem::FindFirstNamesAndReadOnly(std::string_view pattern, SearchResult& result,
                                                  std::unique_ptr<DirectorySearch>& search) {
  return StartSearch(state_,
                     {pool_, knownWords_, searchDirectories_, lookAhead_, listed_, sweeps_},
                     pattern, kAttrAll, Detail::NamesKindsReadOnly, result, search);
}

DosCode HostFileSystem::FindFirstNames(std::string_view pattern, SearchResult& result,
                                       std::unique_ptr<DirectorySearch>& search) {
  return StartSearch(state_,
                     {pool_, knownWords_, searchDirectories_, lookAhead_, listed_, sweeps_},
                     pattern, kAttrAll, Detail::NamesAndKinds, result, search);
}

}  // namespace fenrik

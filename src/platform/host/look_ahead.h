// One helper thread that looks a search's entries up ahead of the thread that works on them.
// A delete needs of every file its kind and its read-only bit, which the kernel tells only by
// a look at the file (statx) that costs a fifth of the file's removal: done on the caller's
// thread, the looks alone make the delete a fifth slower than the removals themselves. The
// helper describes the entries of the batch a search has just read while the caller removes
// those before them.
//
// The caller never waits for the helper, which the scheduler may stop at any moment on a
// busy machine: an entry the helper has not finished when the caller comes to it the caller
// describes itself, and a batch the search is done with is simply abandoned (the helper
// shares it and drops it when it notices). One thread at a time uses the helper (the
// searches it holds a lease for, nested ones included); searches on other threads meanwhile
// describe their entries themselves. Between batches the helper waits a moment without
// sleeping, giving way to any other thread that wants its processor: a walk over a tree
// offers the batch of the next small directory a few dozen microseconds later, and waking a
// sleeping thread for each would cost the caller more than the looks it saves.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace fenrik {

class LookAhead {
 public:
  // The entries of one batch as the helper describes them. A search derives the storage of
  // the descriptions and DescribeOnHelper from it.
  class Work {
   public:
    explicit Work(std::size_t count)
        : count_(count), claims_(new std::atomic<std::uint8_t>[count]()) {}
    virtual ~Work() = default;
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;

    // Describes entry i into the derived storage; called on the helper only.
    virtual void DescribeOnHelper(std::size_t i) = 0;

    // For the search: true when the helper's description of entry i is complete and may be
    // read; false when the caller must describe the entry itself (the helper then never
    // starts on it, or its description is not read).
    bool ReadyForCaller(std::size_t i) {
      std::uint8_t seen = kFree;
      if (claims_[i].compare_exchange_strong(seen, kCaller, std::memory_order_acquire)) {
        return false;
      }
      return seen == kDone;
    }

    // The search is done with the batch; the helper leaves it at the next entry.
    void Abandon() { abandoned_.store(true, std::memory_order_relaxed); }

    // Whether the helper left the batch before its end for a newer one (the batch of a
    // subdirectory): the search offers it again once back from there.
    bool Unattended() const {
      return !offered_.load(std::memory_order_relaxed) &&
             !finished_.load(std::memory_order_relaxed);
    }

   private:
    friend class LookAhead;
    enum Claim : std::uint8_t { kFree = 0, kCaller = 1, kHelper = 2, kDone = 3 };
    const std::size_t count_;
    std::unique_ptr<std::atomic<std::uint8_t>[]> claims_;
    std::atomic<bool> abandoned_{false};
    std::atomic<bool> offered_{false};   // with the helper or waiting for it
    std::atomic<bool> finished_{false};  // the helper went through every entry
  };

  LookAhead() = default;
  ~LookAhead();
  LookAhead(const LookAhead&) = delete;
  LookAhead& operator=(const LookAhead&) = delete;

  // The calling thread uses the helper until the matching Release (leases nest). False when
  // another thread uses it, or no helper can be had (none could be started, a forked child
  // without its parent's threads): the caller then describes its entries itself.
  bool Lease();
  void Release();

  // Hands work to the helper (only with a lease). The helper leaves the batch it had for it:
  // the newest batch is the one the caller is about to work through. A batch left so may be
  // offered again.
  void Offer(std::shared_ptr<Work> work);

 private:
  bool Started();
  void Serve();
  void Describe(Work& work);

  std::mutex mutex_;  // the offered batch; starting, sleeping and waking the helper
  std::condition_variable wake_;
  std::thread thread_;
  pid_t owner_ = 0;      // the process the thread belongs to; 0: none started
  bool failed_ = false;  // the thread could not be started
  std::shared_ptr<Work> offered_;
  std::atomic<bool> hasOffer_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> sleeping_{false};
  std::atomic<std::thread::id> leaseHolder_{};
  int leases_ = 0;  // the holder's, nested
};

}  // namespace fenrik

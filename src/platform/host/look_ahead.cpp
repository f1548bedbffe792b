/*
 * Runs one helper thread that describes a batch's entries while the lease holder works through the
 * same batch. A lease starts the thread when there is none yet, Offer puts a batch into a single
 * slot, and Serve takes it out and passes it to Describe. A claim per entry decides which side
 * describes it. The mutex guards the slot and the helper's sleep; the atomics let the helper poll
 * without locking.
 */
#include "platform/host/look_ahead.h"

#include <unistd.h>

#include <chrono>
#include <system_error>
#include <utility>

namespace fenrik {

namespace {

// How long the helper waits awake for the next batch before it sleeps.
constexpr std::chrono::microseconds kWaitAwake{200};

}  // namespace

LookAhead::~LookAhead() {
  {
    // Under the mutex the flag cannot change between the helper's test of its wait condition and
    // its sleep, where the notification would be lost.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_.store(true);
  }
  wake_.notify_one();
  if (!thread_.joinable()) return;
  // In a forked child the object has no thread behind it: it must not be waited for there.
  if (owner_ == getpid()) {
    thread_.join();
  } else {
    thread_.detach();
  }
}

bool LookAhead::Started() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (failed_) return false;
  // A forked child inherits the parent's pid here, so it gets false and starts no thread.
  if (owner_ != 0) return owner_ == getpid();
  try {
    thread_ = std::thread([this] { Serve(); });
  } catch (const std::system_error&) {
    failed_ = true;
    return false;
  }
  owner_ = getpid();
  return true;
}

bool LookAhead::Lease() {
  const std::thread::id self = std::this_thread::get_id();
  // Only the holder can find its own id here, so leases_ needs no lock.
  if (leaseHolder_.load() == self) {
    ++leases_;
    return true;
  }
  std::thread::id none;
  if (!leaseHolder_.compare_exchange_strong(none, self)) return false;
  if (!Started()) {
    leaseHolder_.store(std::thread::id());
    return false;
  }
  leases_ = 1;
  return true;
}

void LookAhead::Release() {
  if (--leases_ == 0) leaseHolder_.store(std::thread::id());
}

void LookAhead::Offer(std::shared_ptr<Work> work) {
  work->offered_.store(true, std::memory_order_relaxed);
  std::shared_ptr<Work> replaced;  // dropped outside the lock
  {
    std::lock_guard<std::mutex> lock(mutex_);
    replaced = std::exchange(offered_, std::move(work));
    // Offering the batch that is still in the slot again must not clear the mark just set on it.
    if (replaced != nullptr && replaced != offered_) {
      replaced->offered_.store(false, std::memory_order_relaxed);
    }
    hasOffer_.store(true);
    if (sleeping_.load()) wake_.notify_one();
  }
}

void LookAhead::Describe(Work& work) {
  // The caller takes the first entry itself at once.
  for (std::size_t i = 1; i < work.count_; ++i) {
    // Leaving with offered_ cleared and finished_ unset makes Unattended true, which tells the
    // search to offer the batch again.
    if (work.abandoned_.load(std::memory_order_relaxed) ||
        hasOffer_.load(std::memory_order_relaxed)) {
      work.offered_.store(false, std::memory_order_relaxed);
      return;
    }
    std::uint8_t seen = Work::kFree;
    if (work.claims_[i].compare_exchange_strong(seen, Work::kHelper,
                                                std::memory_order_relaxed)) {
      work.DescribeOnHelper(i);
      // Pairs with the acquire in ReadyForCaller: a caller that sees kDone also sees the complete
      // description.
      work.claims_[i].store(Work::kDone, std::memory_order_release);
    }
  }
  work.finished_.store(true, std::memory_order_relaxed);
  work.offered_.store(false, std::memory_order_relaxed);
}

void LookAhead::Serve() {
  using Clock = std::chrono::steady_clock;
  Clock::time_point sleepAt = Clock::now() + kWaitAwake;
  for (unsigned round = 1;; ++round) {
    if (stopping_.load()) return;
    if (!hasOffer_.load()) {
      if (round % 16 == 0 && Clock::now() >= sleepAt) {
        std::unique_lock<std::mutex> lock(mutex_);
        sleeping_.store(true);
        wake_.wait(lock, [this] { return stopping_.load() || hasOffer_.load(); });
        sleeping_.store(false);
        sleepAt = Clock::now() + kWaitAwake;
      }
      // On a busy machine the caller may share this processor: the wait gives way to it.
      std::this_thread::yield();
      continue;
    }
    std::shared_ptr<Work> work;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      work = std::move(offered_);
      // Cleared under the same lock that empties the slot, so an Offer arriving just after is not
      // missed.
      hasOffer_.store(false);
    }
    if (work != nullptr) Describe(*work);
    sleepAt = Clock::now() + kWaitAwake;
  }
}

}  // namespace fenrik

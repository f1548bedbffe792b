#include "commands/copy_workers.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

namespace fenrik {

unsigned CopyWorkers::ThreadsFor(unsigned processors) {
  // The walk keeps one processor busy; more than three copies at once gain little, as they
  // begin to wait for each other in the file system's journal. A copy waits for the journal
  // and the disk for much of its time, and the walk only hands copies over: on two
  // processors two copies at once keep both busy where one leaves a third of them idle.
  if (processors < 2) return 0;
  return std::min(3u, std::max(2u, processors - 1));
}

CopyWorkers::CopyWorkers(FileSystem& files, unsigned threads, std::size_t waitingLimit)
    : files_(files),
      waitingLimit_(std::max<std::size_t>(1, waitingLimit)),
      resumeAt_(waitingLimit_ / 2) {
  for (unsigned i = 0; i < threads; ++i) {
    try {
      threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: fewer copies at once
    }
  }
}

CopyWorkers::~CopyWorkers() {
  Finish();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void CopyWorkers::WaitUntil(std::unique_lock<std::mutex>& lock,
                            const std::function<bool()>& done) {
  while (!done()) {
    if (!waitHook_ || stopped_.load()) {
      progress_.wait(lock, done);
      return;
    }
    if (progress_.wait_for(lock, std::chrono::milliseconds(kWaitSliceMs), done)) return;
    lock.unlock();
    const bool goOn = waitHook_();
    lock.lock();
    if (!goOn) {
      stopped_.store(true);
      waiting_.clear();
    }
  }
}

void CopyWorkers::Submit(FileCopyJob job) {
  if (stopped_.load()) return;
  if (threads_.empty()) {
    // No thread could be started: the copy is made here.
    const DosCode code = files_.CopyWholeFile(job);
    std::lock_guard<std::mutex> lock(mutex_);
    const std::uint64_t order = handedOver_++;
    if (code != dos::kOk) failures_.push_back({order, std::move(job), code});
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // Once the queue is full the walk waits until the copies have taken half of it: one wait
  // and one wake-up for many copies, not for each.
  if (waiting_.size() >= waitingLimit_) {
    WaitUntil(lock, [this] { return waiting_.size() <= resumeAt_; });
  }
  if (stopped_.load()) return;
  waiting_.push_back({handedOver_++, std::move(job), dos::kOk});
  const bool wake = idle_ > 0;
  lock.unlock();
  if (wake) work_.notify_one();
}

void CopyWorkers::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  WaitUntil(lock, [this] { return waiting_.empty() && running_ == 0; });
}

void CopyWorkers::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_.store(true);
    waiting_.clear();
  }
  progress_.notify_all();
  resume_.notify_all();
}

void CopyWorkers::Hold(bool held) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    held_.store(held);
  }
  if (held) return;
  work_.notify_all();
  resume_.notify_all();
}

void CopyWorkers::WaitWhileHeld() {
  if (!held_.load()) return;  // the usual case, without the lock
  std::unique_lock<std::mutex> lock(mutex_);
  resume_.wait(lock, [this] { return !held_.load() || stopped_.load(); });
}

std::vector<CopyWorkers::Failure> CopyWorkers::TakeFailures() {
  std::vector<Failure> failures;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    failures.swap(failures_);
  }
  std::sort(failures.begin(), failures.end(),
            [](const Failure& a, const Failure& b) { return a.order < b.order; });
  return failures;
}

void CopyWorkers::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idle_;
    // While held, no copy is begun (the walk's window paused).
    work_.wait(lock, [this] { return ending_ || (!held_.load() && !waiting_.empty()); });
    --idle_;
    if (waiting_.empty()) return;  // ending, and nothing left
    Failure copy = std::move(waiting_.front());
    waiting_.pop_front();
    ++running_;
    // The walk waiting for room goes on once half the queue is free.
    const bool room = waiting_.size() == resumeAt_;
    lock.unlock();
    if (room) progress_.notify_all();
    copy.job.onBytes = [this, own = std::move(copy.job.onBytes)](std::uint64_t done,
                                                                  std::uint64_t total) {
      WaitWhileHeld();  // a large file pauses too, between two of its pieces
      return !stopped_.load() && (!own || own(done, total));
    };
    copy.code = files_.CopyWholeFile(copy.job);
    lock.lock();
    --running_;
    if (copy.code != dos::kOk) failures_.push_back(std::move(copy));
    // Finish waits for the last copy to end.
    if (waiting_.empty() && running_ == 0) progress_.notify_all();
  }
}

}  // namespace fenrik

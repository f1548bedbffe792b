#include "commands/copy_workers.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace fenrik {

unsigned CopyWorkers::ThreadsFor(unsigned processors) {
  // The walk keeps one processor busy; more than three copies at once gain little, as they
  // begin to wait for each other in the file system's journal.
  if (processors < 2) return 0;
  return std::min(3u, processors - 1);
}

CopyWorkers::CopyWorkers(FileSystem& files, unsigned threads, std::size_t waitingLimit)
    : files_(files), waitingLimit_(std::max<std::size_t>(1, waitingLimit)) {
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
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void CopyWorkers::Submit(FileCopyJob job) {
  if (threads_.empty()) {
    // No thread could be started: the copy is made here.
    const DosCode code = files_.CopyWholeFile(job);
    std::lock_guard<std::mutex> lock(mutex_);
    const std::uint64_t order = handedOver_++;
    if (code != dos::kOk) failures_.push_back({order, std::move(job), code});
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.size() < waitingLimit_; });
  waiting_.push_back({handedOver_++, std::move(job), dos::kOk});
  lock.unlock();
  changed_.notify_all();
}

void CopyWorkers::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.empty() && running_ == 0; });
}

void CopyWorkers::DropWaiting() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.clear();
  }
  changed_.notify_all();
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
    changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // ending, and nothing left
    Failure copy = std::move(waiting_.front());
    waiting_.pop_front();
    ++running_;
    lock.unlock();
    changed_.notify_all();  // room for the next one
    copy.code = files_.CopyWholeFile(copy.job);
    lock.lock();
    --running_;
    if (copy.code != dos::kOk) failures_.push_back(std::move(copy));
    changed_.notify_all();
  }
}

}  // namespace fenrik

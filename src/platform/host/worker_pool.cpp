#include "platform/host/worker_pool.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace fenrik {

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Start() {
  owner_.store(getpid(), std::memory_order_relaxed);
  for (unsigned i = 0; i < wanted_; ++i) {
    try {
      threads_.emplace_back([this, worker = i + 1] { Serve(worker); });
    } catch (const std::system_error&) {
      break;  // fewer helpers; the caller takes over what they would have done
    }
  }
}

WorkerPool::Job* WorkerPool::NextJob() {
  for (Job* job : queue_) {
    if (job->taken_ < job->offered_) return job;
  }
  return nullptr;
}

void WorkerPool::Serve(unsigned worker) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    Job* job = NextJob();
    if (job == nullptr) {
      if (stopping_) return;
      ++idle_;
      wake_.wait(lock, [&] { return stopping_ || NextJob() != nullptr; });
      --idle_;
      continue;
    }
    const std::size_t piece = job->taken_++;
    ++job->running_;
    lock.unlock();
    job->task_(piece, worker);
    lock.lock();
    // The owner may be waiting in Finish for this very piece.
    if (--job->running_ == 0 && job->taken_ == job->offered_) done_.notify_all();
  }
}

bool WorkerPool::Forked() const {
  const pid_t owner = owner_.load(std::memory_order_relaxed);
  return owner != 0 && owner != getpid();
}

void WorkerPool::Offer(Job& job, std::size_t pieces) {
  // In a forked child the helpers are the parent's, and one of them may have held the lock
  // when the process was copied: the child never takes it, and Finish does every piece.
  if (wanted_ == 0 || Forked()) {
    job.offered_ = std::max(job.offered_, pieces);
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (threads_.empty()) Start();
  job.offered_ = std::max(job.offered_, pieces);
  if (threads_.empty()) return;  // no helper could be started: all done in Finish
  if (!job.queued_) {
    queue_.push_back(&job);
    job.queued_ = true;
  }
  const bool wake = idle_ > 0;
  lock.unlock();
  if (wake) wake_.notify_all();
}

void WorkerPool::Settle(Job& job, bool doRest) {
  if (!job.queued_) {
    // Never with the helpers: nothing of it is theirs.
    while (job.taken_ < job.offered_) {
      const std::size_t piece = job.taken_++;
      if (doRest) job.task_(piece, 0);
    }
    job.offered_ = job.taken_ = 0;
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  while (job.taken_ < job.offered_) {
    const std::size_t piece = job.taken_++;
    if (!doRest) continue;
    lock.unlock();
    job.task_(piece, 0);
    lock.lock();
  }
  done_.wait(lock, [&] { return job.running_ == 0; });
  if (job.queued_) {
    queue_.erase(std::find(queue_.begin(), queue_.end(), &job));
    job.queued_ = false;
  }
  job.offered_ = job.taken_ = 0;
}

void WorkerPool::Finish(Job& job) { Settle(job, true); }

void WorkerPool::Withdraw(Job& job) { Settle(job, false); }

void WorkerPool::Run(unsigned parts, const std::function<void(unsigned)>& task) {
  // A single part needs no helper: it runs here at once.
  if (parts <= 1) {
    if (parts == 1) task(0);
    return;
  }
  Job job([&task](std::size_t piece, unsigned) { task(static_cast<unsigned>(piece) + 1); });
  Offer(job, parts - 1);  // part 0 is the caller's
  task(0);
  Finish(job);
}

}  // namespace fenrik

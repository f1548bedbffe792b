#include "platform/host/worker_pool.h"

#include <unistd.h>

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
  owner_ = getpid();
  for (unsigned i = 0; i < wanted_; ++i) {
    try {
      threads_.emplace_back([this] { Serve(); });
    } catch (const std::system_error&) {
      break;  // fewer helpers; the caller takes over what they would have done
    }
  }
}

bool WorkerPool::TakePart(unsigned& part) {
  if (task_ == nullptr || nextPart_ >= parts_) return false;
  part = nextPart_++;
  return true;
}

void WorkerPool::Serve() {
  std::uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    if (stopping_) return;
    seen = generation_;
    unsigned part = 0;
    while (TakePart(part)) {
      const std::function<void(unsigned)>& task = *task_;
      lock.unlock();
      task(part);
      lock.lock();
      if (--unfinished_ == 0) done_.notify_one();
    }
  }
}

void WorkerPool::Run(unsigned parts, const std::function<void(unsigned)>& task) {
  // A single part needs no helper: it runs here at once, without waiting for the Run of a
  // search on another thread (the whole-drive count reads several directories at a time).
  if (parts <= 1) {
    if (parts == 1) task(0);
    return;
  }
  std::lock_guard<std::mutex> running(running_);
  if (parts > 1 && threads_.empty() && wanted_ > 0) Start();
  if (parts <= 1 || threads_.empty() || owner_ != getpid()) {
    for (unsigned part = 0; part < parts; ++part) task(part);
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  task_ = &task;
  parts_ = parts;
  nextPart_ = 1;  // part 0 is the caller's
  unfinished_ = parts - 1;
  ++generation_;
  wake_.notify_all();
  lock.unlock();
  task(0);
  lock.lock();
  // Parts no helper has taken yet are done here rather than waited for.
  unsigned part = 0;
  while (TakePart(part)) {
    lock.unlock();
    task(part);
    lock.lock();
    --unfinished_;
  }
  done_.wait(lock, [&] { return unfinished_ == 0; });
  task_ = nullptr;
}

}  // namespace fenrik

// A few helper threads that live as long as the file system that owns them, so that a
// directory search can spread its per-entry kernel calls without starting threads for
// every batch (starting and joining three threads costs more than listing /usr/bin).
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fenrik {

class WorkerPool {
 public:
  // helpers: threads besides the caller; they are started by the first Run that needs them.
  explicit WorkerPool(unsigned helpers) : wanted_(helpers) {}
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // How many parts Run can do at the same time: the helpers and the caller.
  unsigned Width() const { return wanted_ + 1; }

  // Runs task(0) .. task(parts - 1) and returns when all are done; part 0 on the calling
  // thread, the others on the helpers. parts above Width() are done by whoever is free
  // first. Where no thread can be had (none could be started, or this is a forked child
  // that has none of its parent's threads) the caller does every part itself.
  void Run(unsigned parts, const std::function<void(unsigned)>& task);

 private:
  void Start();
  void Serve();
  bool TakePart(unsigned& part);

  const unsigned wanted_;
  std::vector<std::thread> threads_;
  pid_t owner_ = 0;  // the process the threads belong to

  std::mutex running_;  // one Run of several parts at a time
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(unsigned)>* task_ = nullptr;
  unsigned parts_ = 0;
  unsigned nextPart_ = 0;
  unsigned unfinished_ = 0;
  std::uint64_t generation_ = 0;
  bool stopping_ = false;
};

}  // namespace fenrik

// A few helper threads that live as long as the file system that owns them, so that a
// directory search can spread its per-entry kernel calls without starting threads for
// every batch (starting and joining three threads costs more than listing /usr/bin).
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fenrik {

class WorkerPool {
 public:
  // Work handed out piece by piece while its owner goes on making more of it: a search
  // offers the entries readdir gave it while it reads on, so that the helpers look them up
  // meanwhile instead of waiting for the whole batch. Pieces are taken in the order offered,
  // the oldest job's first. task(piece, worker): worker 0 is the owner's thread (in Finish),
  // 1 .. Width() - 1 the helpers; one thread runs one piece at a time, so a task may keep
  // state per worker. A job must be finished or withdrawn before it is destroyed or reused.
  class Job {
   public:
    explicit Job(std::function<void(std::size_t, unsigned)> task) : task_(std::move(task)) {}
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

   private:
    friend class WorkerPool;
    std::function<void(std::size_t, unsigned)> task_;
    std::size_t offered_ = 0;  // pieces [0, offered_) may be taken
    std::size_t taken_ = 0;
    unsigned running_ = 0;  // taken by helpers and not yet done
    bool queued_ = false;
  };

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

  // Pieces [0, pieces) of job may be taken from now on (pieces only grows; a job offered
  // for the first time starts at piece 0).
  void Offer(Job& job, std::size_t pieces);
  // Returns when every piece offered is done: those no helper has taken are done here, on
  // this thread as worker 0. The job may then be offered again from piece 0.
  void Finish(Job& job);
  // As Finish, but pieces no helper has taken are left undone.
  void Withdraw(Job& job);

 private:
  void Start();
  // Whether this is a forked child of the process the helpers run in.
  bool Forked() const;
  void Serve(unsigned worker);
  // Under mutex_: the first queued job with a piece to take, or null.
  Job* NextJob();
  void Settle(Job& job, bool doRest);

  const unsigned wanted_;
  std::vector<std::thread> threads_;
  std::atomic<pid_t> owner_{0};  // the process the threads belong to

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<Job*> queue_;
  unsigned idle_ = 0;  // helpers waiting for a piece
  bool stopping_ = false;
};

}  // namespace fenrik

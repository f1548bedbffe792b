// The entries walks are about to work on, as their listings showed them
// (FileSystem::ExpectListedEntry): one per thread, by the DOS path the walk names it with.
// The calls on such a path check that they meet the entry listed and no other put in its
// place; every other call pays one relaxed load.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/file_system.h"

namespace fenrik {

class ListedEntries {
 public:
  struct Listed {
    EntryId id;
    bool isLink = false;
  };

  // The calling thread's walk expects the entry at path (trailing separators aside) to be
  // listed; an empty path or an unknown id drops the thread's expectation.
  void Expect(std::string_view path, const EntryId& id, bool isLink) {
    const std::string_view key = Key(path);
    const bool expects = !key.empty() && id.Known();
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(mutex_);
    // A thread's record stays when its expectation is dropped, so that a walk setting one
    // per marked entry reuses its room instead of asking the heap for it each time.
    for (Expected& expected : expected_) {
      if (expected.thread != self) continue;
      if (expected.active != expects) {
        expected.active = expects;
        active_ += expects ? 1 : -1;
        count_.store(active_, std::memory_order_relaxed);
      }
      if (expects) {
        expected.path.assign(key);
        expected.listed = {id, isLink};
      }
      return;
    }
    if (!expects) return;
    // Threads come and go: the records of those that expect nothing go when there are many.
    if (expected_.size() >= kKeptRecords) {
      std::erase_if(expected_, [](const Expected& expected) { return !expected.active; });
    }
    expected_.push_back({self, std::string(key), {id, isLink}, true});
    ++active_;
    count_.store(active_, std::memory_order_relaxed);
  }

  // What the calling thread's walk expects at path, if it expects it.
  bool Find(std::string_view path, Listed& listed) const {
    if (count_.load(std::memory_order_relaxed) == 0) return false;
    const std::string_view key = Key(path);
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Expected& expected : expected_) {
      if (expected.thread == self && expected.active && expected.path == key) {
        listed = expected.listed;
        return true;
      }
    }
    return false;
  }

 private:
  struct Expected {
    std::thread::id thread;
    std::string path;
    Listed listed;
    bool active = false;
  };
  static constexpr std::size_t kKeptRecords = 64;

  // "C:\DIR\" and "C:\DIR" name one directory; a root keeps its separator.
  static std::string_view Key(std::string_view path) {
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
    return path;
  }

  mutable std::mutex mutex_;
  std::vector<Expected> expected_;
  std::size_t active_ = 0;  // records that expect an entry; count_ tells it without the lock
  std::atomic<std::size_t> count_{0};
};

}  // namespace fenrik

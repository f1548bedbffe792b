// A CUPS scheduler of the test's own: cupsd in a directory of the test, listening only on a
// socket file there, with one raw queue whose device is socket://127.0.0.1:PORT of a loopback
// listener that keeps every byte it receives (one string per connection, that is per job).
// A file: device would silently print nothing for a raw queue, so the bytes are caught as a
// network printer would get them.
//
// Construct it before anything starts a thread: it sets CUPS_SERVER (and HOME, so that no
// lpoptions of the user choose another default), which libcups reads once. The queue is the
// scheduler's default destination unless asked otherwise.
//
// Not simulated: filters and drivers (the queue is raw), authentication, remote servers.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fenrik {

class PrivateCups {
 public:
  enum class Default { Queue, None };

  // The scheduler's files go into directory/cups; directory is made traversable for the
  // scheduler's user. When cupsd cannot start, running() is false and reason() says why.
  PrivateCups(const std::string& directory, const std::string& queue,
              Default makeDefault = Default::Queue);
  ~PrivateCups();  // stops the scheduler and the listener
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  bool running() const { return running_; }
  const std::string& reason() const { return reason_; }
  const std::string& socketPath() const { return socketPath_; }
  std::string deviceUri() const { return "socket://127.0.0.1:" + std::to_string(port_); }

  // What the printer received, one string per job in the order they came, once count jobs
  // have arrived or the deadline has passed (then fewer).
  std::vector<std::string> WaitForPrints(std::size_t count,
                                         std::chrono::milliseconds deadline = std::chrono::seconds(20));

  // The titles of every job the queue got, in the order of their job ids.
  std::vector<std::string> JobTitles();

  // The last lines of the scheduler's error log, for a failure message.
  std::string LogTail();

 private:
  bool StartListener();
  bool StartScheduler(const std::string& queue, Default makeDefault);
  void Listen();

  std::string directory_;
  std::string queue_;
  std::string socketPath_;
  bool running_ = false;
  std::string reason_;
  pid_t scheduler_ = -1;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread listenThread_;
  std::mutex mutex_;
  std::vector<std::string> prints_;
};

// A scheduler that cannot be reached: points libcups (CUPS_SERVER) at a local port until
// destroyed. Refusing: nothing listens there, every connection is refused at once. Silent: a
// socket listens there but never accepts, so a connection is made and no answer ever comes,
// like a server that hangs. Construct it, like PrivateCups, before anything starts a thread.
class UnreachableCups {
 public:
  enum class Kind { Refusing, Silent };
  explicit UnreachableCups(Kind kind = Kind::Refusing);
  ~UnreachableCups();
  UnreachableCups(const UnreachableCups&) = delete;
  UnreachableCups& operator=(const UnreachableCups&) = delete;

  const std::string& server() const { return server_; }

 private:
  std::string server_;
  int silent_ = -1;  // the listening socket of a Silent one
};

}  // namespace fenrik

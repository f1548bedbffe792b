/*
 * Gives tests a print scheduler of their own and a loopback socket that plays the printer, or a
 * server address that never answers. Control starts in the PrivateCups constructor: it points
 * libcups at the private socket, opens the listener, then writes the configuration with the
 * listener's port and spawns cupsd. Printed bytes travel from the scheduler over TCP to the
 * listener thread, which appends them to prints_ under mutex_, where WaitForPrints looks for them.
 * UnreachableCups shares none of this and only redirects libcups.
 */
#include "support/private_cups.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace fenrik {

namespace {

constexpr const char* kScheduler = "/usr/sbin/cupsd";

// The explicit flush pushes buffered bytes out before the result is taken, so a failed write
// counts as well as a failed open.
bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

// Proves that somebody is listening, which the mere existence of the socket file would not.
bool CanConnect(const std::string& socketPath) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The zeroed structure and the copy limit of one byte less than the array keep the path
  // terminated.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  const bool connected =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

}  // namespace

PrivateCups::PrivateCups(const std::string& directory, const std::string& queue,
                         Default makeDefault)
    : directory_(directory + "/cups"), queue_(queue), socketPath_(directory_ + "/cups.sock") {
  // libcups reads these once per thread; set them before it is asked anything.
  setenv("CUPS_SERVER", socketPath_.c_str(), 1);
  setenv("HOME", directory_.c_str(), 1);
  unsetenv("LPDEST");
  unsetenv("PRINTER");
  cupsSetServer(socketPath_.c_str());  // a scheduler of an earlier test in this process is gone
  // The array must also hold the terminating NUL: with the 108 bytes Linux has, a path of 107
  // characters passes and one of 108 is refused. Each early return leaves running_ false.
  if (socketPath_.size() >= sizeof(sockaddr_un{}.sun_path)) {
    reason_ = "the directory's path is too long for a socket file: " + socketPath_;
    return;
  }
  if (access(kScheduler, X_OK) != 0) {
    reason_ = std::string(kScheduler) + " is not installed";
    return;
  }
  // The order matters: StartScheduler writes deviceUri() into printers.conf, and port_ is 0 until
  // StartListener has bound its socket.
  running_ = StartListener() && StartScheduler(queue, makeDefault);
}

// Asks cupsd to end, gives it about 5 s (100 waits of 50 ms), then kills it. waitpid also reaps
// the child, so no zombie is left. The guard matters because kill with -1 would signal every
// process the user may signal.
PrivateCups::~PrivateCups() {
  if (scheduler_ > 0) {
    kill(scheduler_, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < 100; ++waited) {
      if (waitpid(scheduler_, &status, WNOHANG) == scheduler_) {
        scheduler_ = -1;
        break;
      }
      usleep(50 * 1000);
    }
    if (scheduler_ > 0) {
      kill(scheduler_, SIGKILL);
      waitpid(scheduler_, &status, 0);
    }
  }
  // The thread must be joined before its descriptor is closed, or it could poll a number already
  // reused for another file. Its polls time out after 100 ms, so it notices stop_ soon.
  stop_ = true;
  if (listenThread_.joinable()) listenThread_.join();
  if (listener_ >= 0) close(listener_);
  cupsSetServer(nullptr);
}

UnreachableCups::UnreachableCups(Kind kind) {
  // A port the kernel just gave out: closed again at once nobody listens there; kept
  // listening and never accepted, connections wait in its queue unanswered.
  int port = 9;  // discard: closed on a machine without inetd
  const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port in address is still 0, which lets the kernel choose one; getsockname then tells
  // which.
  if (probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  // silent_ takes over the descriptor only if it is listening; otherwise an open probe is closed
  // here and the destructor has nothing to close.
  if (kind == Kind::Silent && probe >= 0 && listen(probe, 16) == 0) {
    silent_ = probe;
  } else if (probe >= 0) {
    close(probe);
  }
  server_ = "127.0.0.1:" + std::to_string(port);
  setenv("CUPS_SERVER", server_.c_str(), 1);
  cupsSetServer(server_.c_str());
}

UnreachableCups::~UnreachableCups() {
  if (silent_ >= 0) close(silent_);
  unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

// The thread starts last, once listener_ and port_ are set. On failure an open socket stays in
// listener_ for the destructor to close.
bool PrivateCups::StartListener() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 8) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    reason_ = std::string("no loopback listener: ") + std::strerror(errno);
    return false;
  }
  port_ = ntohs(address.sin_port);
  listenThread_ = std::thread([this] { Listen(); });
  return true;
}

// Serves one connection at a time; others wait in the listen queue. A record is stored only when
// its connection ends, by end of stream, a read error or stop_, so WaitForPrints never sees a job
// still growing. A connection that sends nothing still adds an empty string.
void PrivateCups::Listen() {
  while (!stop_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 100) <= 0) continue;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::string received;
    char buffer[65536];
    while (!stop_) {
      pollfd reading{connection, POLLIN, 0};
      if (poll(&reading, 1, 100) <= 0) continue;
      const ssize_t got = read(connection, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      received.append(buffer, static_cast<std::size_t>(got));
    }
    close(connection);
    std::lock_guard<std::mutex> lock(mutex_);
    prints_.push_back(std::move(received));
  }
}

bool PrivateCups::StartScheduler(const std::string& queue, Default makeDefault) {
  // The scheduler runs its backends as the user lp, which must reach the spool directory.
  chmod(directory_.substr(0, directory_.rfind('/')).c_str(), 0711);
  // Parents come before their children, since mkdir creates one level only.
  for (const char* sub : {"", "/etc", "/spool", "/spool/tmp", "/cache", "/state", "/log"}) {
    mkdir((directory_ + sub).c_str(), 0755);
  }
  const std::string etc = directory_ + "/etc";
  const bool written =
      WriteText(etc + "/cups-files.conf",
                "ServerRoot " + etc + "\nRequestRoot " + directory_ + "/spool\nTempDir " +
                    directory_ + "/spool/tmp\nCacheDir " + directory_ + "/cache\nStateDir " +
                    directory_ + "/state\nAccessLog " + directory_ + "/log/access_log\nErrorLog " +
                    directory_ + "/log/error_log\nPageLog " + directory_ +
                    "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                    "SystemGroup root\n") &&
      WriteText(etc + "/cupsd.conf", "Listen " + socketPath_ +
                                         "\nLogLevel debug\nBrowsing Off\nWebInterface No\n"
                                         "<Location />\nOrder allow,deny\nAllow all\n"
                                         "</Location>\n") &&
      WriteText(etc + "/printers.conf",
                std::string(makeDefault == Default::Queue ? "<DefaultPrinter " : "<Printer ") +
                    queue + ">\nDeviceURI " + deviceUri() + "\nState Idle\nAccepting Yes\nShared No\n" +
                    (makeDefault == Default::Queue ? "</DefaultPrinter>\n" : "</Printer>\n"));
  if (!written) {
    reason_ = "cannot write the scheduler's configuration in " + etc;
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string output = directory_ + "/log/output";
  // Standard output is opened first because standard error is then made a duplicate of it; both
  // land in the file quoted if cupsd ends early.
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const std::string config = etc + "/cupsd.conf";
  const std::string files = etc + "/cups-files.conf";
  // -f keeps cupsd in the foreground, so the spawned process id remains the scheduler's own for
  // waitpid and kill.
  const char* argv[] = {kScheduler, "-f", "-c", config.c_str(), "-s", files.c_str(), nullptr};
  const int spawned = posix_spawn(&scheduler_, kScheduler, &actions, nullptr,
                                  const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so strerror gets that and not errno.
  if (spawned != 0) {
    scheduler_ = -1;
    reason_ = std::string("cupsd cannot be started: ") + std::strerror(spawned);
    return false;
  }
  // Up to 200 rounds of 50 ms. An early exit resets scheduler_, as the reaped id may be reused by
  // a stranger; after a timeout it is kept, so the destructor still ends the process.
  for (int waited = 0; waited < 200; ++waited) {
    int status = 0;
    if (waitpid(scheduler_, &status, WNOHANG) == scheduler_) {
      scheduler_ = -1;
      std::ifstream in(output);
      std::stringstream text;
      text << in.rdbuf();
      reason_ = "cupsd ended at start: " + text.str() + LogTail();
      return false;
    }
    if (CanConnect(socketPath_)) return true;
    usleep(50 * 1000);
  }
  reason_ = "cupsd did not open " + socketPath_ + " within 10 s";
  return false;
}

// Prints are never removed, so count runs from construction: after two jobs, waiting for one more
// takes 3. The lock is released before each sleep to let the listener thread store a job.
std::vector<std::string> PrivateCups::WaitForPrints(std::size_t count,
                                                    std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (prints_.size() >= count || std::chrono::steady_clock::now() >= end) return prints_;
    }
    usleep(20 * 1000);
  }
}

std::vector<std::string> PrivateCups::JobTitles() {
  cups_job_t* jobs = nullptr;
  // The 0 asks for the jobs of all users, and the last argument includes finished ones. A failed
  // request gives a negative count, hence an empty result.
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue_.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::vector<std::pair<int, std::string>> found;
  for (int i = 0; i < count; ++i) found.emplace_back(jobs[i].id, jobs[i].title);
  cupsFreeJobs(count, jobs);
  // Ids compare as numbers, so job 9 comes before job 10.
  std::sort(found.begin(), found.end());
  std::vector<std::string> titles;
  for (auto& [id, title] : found) titles.push_back(std::move(title));
  return titles;
}

std::string PrivateCups::LogTail() {
  std::ifstream in(directory_ + "/log/error_log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("D ", 0) != 0) lines.push_back(line);  // the debug lines drown the rest
  }
  std::string tail;
  // Keeps the last 20 lines: 25 lines start at index 5. The comparison comes first because the
  // unsigned subtraction would wrap for a shorter log.
  for (std::size_t i = lines.size() > 20 ? lines.size() - 20 : 0; i < lines.size(); ++i) {
    tail += lines[i] + "\n";
  }
  return tail;
}

}  // namespace fenrik

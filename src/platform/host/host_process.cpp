#include "platform/host/host_process.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

extern char** environ;

namespace fenrik {

// An eventfd counter: readable while it is above 0.
struct HostProcessService::EndNotice {
  int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  EndNotice() = default;
  ~EndNotice() {
    if (fd >= 0) close(fd);
  }
  EndNotice(const EndNotice&) = delete;
  EndNotice& operator=(const EndNotice&) = delete;

  void Post() const {
    const std::uint64_t one = 1;
    // Fails only when the counter is at its maximum: it is readable then anyway.
    if (fd >= 0) static_cast<void>(write(fd, &one, sizeof one));
  }
};

struct HostProcessService::Child {
  pid_t pid = 0;
  std::atomic<int> exitCode{-1};  // set before ended: the code of exit, -1 for a signal
  std::atomic<bool> ended{false};
  std::shared_ptr<const EndNotice> notice;
};

namespace {

// A waiting thread needs hardly any stack; thousands of programs started without waiting
// (one per marked file) must not reserve megabytes each.
constexpr std::size_t kWaiterStack = 256 * 1024;

// glibc's fallback when PATH is unset.
constexpr std::string_view kDefaultSearchPath = "/bin:/usr/bin";

// How many ended programs' exit codes are kept for ExitCode.
constexpr std::size_t kKeptExitCodes = 32;

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool IsUsableDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string JoinHost(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (path.empty()) return std::string(name);
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

void* WaitForChild(void* argument) {
  std::unique_ptr<std::shared_ptr<HostProcessService::Child>> child(
      static_cast<std::shared_ptr<HostProcessService::Child>*>(argument));
  int status = 0;
  while (waitpid((*child)->pid, &status, 0) < 0 && errno == EINTR) {
  }
  (*child)->exitCode.store(ExitCodeOf(status), std::memory_order_relaxed);
  (*child)->ended.store(true, std::memory_order_release);
  (*child)->ended.notify_all();
  if ((*child)->notice) (*child)->notice->Post();
  return nullptr;
}

// Starts a detached thread that reaps child. Signals stay with the program's main thread:
// the new thread starts with all of them blocked.
bool Watch(const std::shared_ptr<HostProcessService::Child>& child) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_attr_setstacksize(&attributes, kWaiterStack);
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  auto* argument = new std::shared_ptr<HostProcessService::Child>(child);
  pthread_t thread;
  const int error = pthread_create(&thread, &attributes, WaitForChild, argument);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  pthread_attr_destroy(&attributes);
  if (error != 0) delete argument;
  return error == 0;
}

// posix_spawn with a clean signal state for the child: nothing blocked, nothing ignored that
// this program ignores (a child that inherits an ignored SIGPIPE misbehaves in pipes).
int Spawn(pid_t& pid, const std::string& file, const std::vector<std::string>& arguments,
          const std::string& workingDirectory) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  if (!workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
  }
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const int error = posix_spawn(&pid, file.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

}  // namespace

std::string FindProgram(std::string_view program, const std::string& workingDirectory,
                        bool searchWorkingDirectory, std::string_view searchPath) {
  if (program.empty()) return "";
  if (program.find('/') != std::string_view::npos) {
    const std::string path =
        program.front() == '/' ? std::string(program) : JoinHost(workingDirectory, program);
    // A file that is there but not executable is found and then fails to start; a directory
    // is no program at all, as on the search path.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) ? path : "";
  }
  if (searchWorkingDirectory && !workingDirectory.empty()) {
    const std::string candidate = JoinHost(workingDirectory, program);
    if (IsExecutableFile(candidate)) return candidate;
  }
  std::size_t start = 0;
  while (start <= searchPath.size()) {
    std::size_t end = searchPath.find(':', start);
    if (end == std::string_view::npos) end = searchPath.size();
    const std::string_view element = searchPath.substr(start, end - start);
    const std::string directory = element.empty()          ? workingDirectory
                                  : element.front() == '/' ? std::string(element)
                                                           : JoinHost(workingDirectory, element);
    const std::string candidate =
        directory.empty() ? std::string(program) : JoinHost(directory, program);
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return "";
}

HostProcessService::HostProcessService() : notice_(std::make_shared<EndNotice>()) {}

int HostProcessService::EndNoticeDescriptor() { return notice_->fd; }

void HostProcessService::TakeEndNotice() {
  std::uint64_t count = 0;
  while (read(notice_->fd, &count, sizeof count) < 0 && errno == EINTR) {
  }
}

StartedProgram HostProcessService::Start(const ProgramStart& start) {
  Tidy();
  if (start.arguments.empty()) return {};
  // A directory that cannot be entered is not handed over: the program then starts where
  // this process is, as a failed change of directory leaves it.
  const std::string directory =
      IsUsableDirectory(start.workingDirectory) ? start.workingDirectory : "";
  const char* path = std::getenv("PATH");
  const std::string file =
      FindProgram(start.arguments.front(), directory, start.searchWorkingDirectory,
                  path != nullptr ? std::string_view(path) : kDefaultSearchPath);
  if (file.empty()) return {StartStatus::NotFound, kNoProcess};
  pid_t pid = 0;
  if (const int error = Spawn(pid, file, start.arguments, directory); error != 0) {
    return {error == ENOENT ? StartStatus::NotFound : StartStatus::Failed, kNoProcess};
  }
  auto child = std::make_shared<Child>();
  child->pid = pid;
  child->notice = notice_;
  std::lock_guard lock(mutex_);
  const ProcessId id = nextId_++;
  children_.emplace(id, child);
  if (!Watch(child)) unwatched_.push_back(child);
  return {StartStatus::Started, id};
}

bool HostProcessService::IsRunning(ProcessId id) {
  Tidy();
  std::lock_guard lock(mutex_);
  const auto found = children_.find(id);
  if (found == children_.end()) return false;
  // The end is seen here at once, without reaping: a waiting thread that a busy machine
  // schedules late would otherwise hold a wait for milliseconds. Only that thread reaps, so
  // the process id cannot be given to another process before this look.
  siginfo_t info{};
  const pid_t pid = found->second->pid;
  const int looked = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
  return looked == 0 && info.si_pid == 0;
}

std::optional<int> HostProcessService::ExitCode(ProcessId id) {
  Tidy();
  std::lock_guard lock(mutex_);
  if (const auto found = children_.find(id); found != children_.end()) {
    // Seen ended without reaping (as IsRunning does); the waiting thread reaps it.
    siginfo_t info{};
    const pid_t pid = found->second->pid;
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
      if (errno != ECHILD) return std::nullopt;
      // Reaped by its waiting thread since IsRunning saw it end, which stores the code a
      // moment after: without this wait a busy machine lost the verdict of a program that
      // failed at once.
      const std::shared_ptr<Child> child = found->second;
      child->ended.wait(false, std::memory_order_acquire);
      const int code = child->exitCode.load(std::memory_order_relaxed);
      return code >= 0 ? std::optional<int>(code) : std::nullopt;
    }
    if (info.si_pid == 0) return std::nullopt;
    if (info.si_code != CLD_EXITED) return std::nullopt;
    return info.si_status;
  }
  for (const auto& [ended, code] : ended_) {
    if (ended == id) return code >= 0 ? std::optional<int>(code) : std::nullopt;
  }
  return std::nullopt;
}

void HostProcessService::Tidy() {
  std::lock_guard lock(mutex_);
  std::erase_if(unwatched_, [](const std::shared_ptr<Child>& child) {
    int status = 0;
    const pid_t result = waitpid(child->pid, &status, WNOHANG);
    if (result == 0) return false;
    child->exitCode.store(result > 0 ? ExitCodeOf(status) : -1, std::memory_order_relaxed);
    child->ended.store(true, std::memory_order_release);
    child->ended.notify_all();
    child->notice->Post();
    return true;
  });
  // Only ended children nobody asked about yet are forgotten here; IsRunning answers false
  // for a forgotten id, which is the truth. Their exit codes stay a while for ExitCode.
  std::erase_if(children_, [this](const auto& entry) {
    if (!entry.second->ended.load(std::memory_order_acquire)) return false;
    ended_.emplace_back(entry.first, entry.second->exitCode.load(std::memory_order_relaxed));
    if (ended_.size() > kKeptExitCodes) ended_.pop_front();
    return true;
  });
}

}  // namespace fenrik

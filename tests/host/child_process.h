// Runs a piece of a test in a forked child: with a deadline, for calls that could hang the
// program, and as another user, for behaviour that root (who runs the tests here and in CI)
// never meets. The child's answer is its exit status, so the body returns a small number
// (a DOS code, a boolean); it must not use gtest's assertions.
#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace fenrik {

constexpr uid_t kNobody = 65534;
constexpr int kChildTimedOut = -2;  // the body did not end within the deadline: killed
constexpr int kChildFailed = -1;    // no child, or it died of a signal, or could not switch users

enum class ChildUser { kSame, kNobody };

inline int RunInChild(const std::function<int()>& body, ChildUser user = ChildUser::kSame,
                      std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
  const pid_t pid = fork();
  if (pid < 0) return kChildFailed;
  if (pid == 0) {
    if (user == ChildUser::kNobody &&
        (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
         setresuid(kNobody, kNobody, kNobody) != 0)) {
      _exit(255);
    }
    _exit(body() & 0xFF);  // _exit: no test teardown and no leak report in the child
  }
  const auto end = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return kChildTimedOut;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return kChildFailed;
  return WEXITSTATUS(status);
}

}  // namespace fenrik

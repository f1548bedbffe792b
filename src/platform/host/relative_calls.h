// Calls relative to an open directory where the kernel and the sandbox have them, by path where
// they do not.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cerrno>

namespace fenrik {

// Whether an answer by path shows that the same request relative to a directory would have been
// answered too: a value read or written, or an answer about the value itself. An answer about
// the name (ENOENT or ENOTDIR after another program renamed the entry or its directory between
// the two calls) shows nothing of the kind.
inline bool AnswersTheValue(ssize_t answer, int error) {
  return answer >= 0 || error == ENODATA || error == ERANGE || error == E2BIG ||
         error == ENOTSUP || error == ENOSPC || error == EDQUOT;
}

// The answer of relative (a relative call: a length or 0, or -1 with errno), or of byPath (the
// same request by path) where the relative calls cannot be had, which missing remembers for
// the process. An older kernel answers ENOSYS; a sandbox whose filter does not know the calls
// answers as it answers every call it does not know, often with EPERM (container runtimes do),
// which is also the answer of an entry that cannot carry user values (a link, a FIFO): such an
// EPERM is asked again by path, and only an answer there that the relative call would have
// given as well shows the sandbox's refusal. Going by path for good gives up what the relative
// calls protect against, so a race must not decide it.
template <typename Relative, typename ByPath>
ssize_t RelativeOrByPath(std::atomic<bool>& missing, const Relative& relative,
                         const ByPath& byPath) {
  if (missing.load(std::memory_order_relaxed)) return byPath();
  const ssize_t answer = relative();
  if (answer >= 0 || (errno != ENOSYS && errno != EPERM)) return answer;
  const bool refused = errno == EPERM;
  const ssize_t again = byPath();
  const int error = errno;
  if (!refused || AnswersTheValue(again, error)) missing.store(true, std::memory_order_relaxed);
  errno = error;
  return again;
}

}  // namespace fenrik

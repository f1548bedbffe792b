// Makes this process's kernel answer getxattrat (Linux 6.13) with ENOSYS, as kernels before
// it do, so that a test reaches the layer's way of reading stored attributes by path. For a
// forked child (RunInChild): the filter cannot be lifted again.
#pragma once

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

#include <cerrno>
#include <cstddef>
#include <iterator>

namespace fenrik {

#if defined(__x86_64__) || defined(__aarch64__)
#define FENRIK_HAS_GETXATTRAT_NUMBER 1
inline bool WithoutGetxattrat() {
  constexpr unsigned kGetxattrat = 464;
  struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kGetxattrat, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  struct sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A sandbox whose filter predates getxattrat and setxattrat refuses every system call it does
// not know with error (container runtimes answer EPERM), whatever the kernel has.
inline bool RefusingXattratCalls(int error) {
  constexpr unsigned kSetxattrat = 463;
  constexpr unsigned kGetxattrat = 464;
  struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kGetxattrat, 1, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kSetxattrat, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(error)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  struct sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}
#endif

}  // namespace fenrik

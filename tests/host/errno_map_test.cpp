/*
 * Checks how a host errno becomes a DOS code, one table row per case through one function. The
 * context decides where a number alone does not: ENOENT is a missing file in general but a missing
 * path for a directory, and EIO follows the direction of the transfer.
 */
#include "platform/host/errno_map.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "host/dos_code_assert.h"

namespace fenrik {
namespace {

TEST(DosCodeFromErrno, Table) {
  struct Row {
    // Shown when a row fails. It need not be unique, as the two ENOTDIR rows show.
    const char* name;
    int error;
    // For kRead and kWrite even an errno without a mapping, such as EINVAL, becomes a read or
    // write fault. Under kGeneral it falls through to the number itself.
    ErrnoContext context;
    DosCode code;
  };
  // A number that would collide with a DOS code has 1000 added: EIO is 5 on Linux and gives 1005,
  // while EINVAL stays 22. The literal results therefore rest on Linux's errno values.
  const Row rows[] = {
      {"none", 0, ErrnoContext::kGeneral, dos::kOk},
      {"missing file", ENOENT, ErrnoContext::kGeneral, dos::kFileNotFound},
      {"missing directory", ENOENT, ErrnoContext::kDirectory, dos::kPathNotFound},
      {"file as directory", ENOTDIR, ErrnoContext::kDirectory, dos::kPathNotFound},
      {"file as directory", ENOTDIR, ErrnoContext::kGeneral, dos::kPathNotFound},
      {"name too long", ENAMETOOLONG, ErrnoContext::kGeneral, dos::kPathNotFound},
      {"permission", EACCES, ErrnoContext::kGeneral, dos::kAccessDenied},
      {"not permitted", EPERM, ErrnoContext::kGeneral, dos::kAccessDenied},
      {"exists", EEXIST, ErrnoContext::kGeneral, dos::kAccessDenied},
      {"not empty", ENOTEMPTY, ErrnoContext::kGeneral, dos::kAccessDenied},
      {"read-only file system", EROFS, ErrnoContext::kGeneral, dos::kAccessDenied},
      {"busy mount point", EBUSY, ErrnoContext::kGeneral, dos::kAccessDenied},
      {"process files", EMFILE, ErrnoContext::kGeneral, dos::kTooManyOpenFiles},
      {"system files", ENFILE, ErrnoContext::kGeneral, dos::kTooManyOpenFiles},
      {"memory", ENOMEM, ErrnoContext::kGeneral, dos::kNotEnoughMemory},
      {"cross device", EXDEV, ErrnoContext::kGeneral, dos::kNotSameDevice},
      {"disk full on write", ENOSPC, ErrnoContext::kWrite, dos::kWriteFault},
      {"quota on write", EDQUOT, ErrnoContext::kWrite, dos::kWriteFault},
      {"i/o on write", EIO, ErrnoContext::kWrite, dos::kWriteFault},
      {"i/o on read", EIO, ErrnoContext::kRead, dos::kReadFault},
      {"anything on read", EINVAL, ErrnoContext::kRead, dos::kReadFault},
      {"anything on write", EINVAL, ErrnoContext::kWrite, dos::kWriteFault},
      {"disk full elsewhere", ENOSPC, ErrnoContext::kGeneral, dos::kWriteFault},
      // No DOS equivalent: the platform's number, shown as "Fehler-Nummer: 22".
      {"invalid argument", EINVAL, ErrnoContext::kGeneral, 22},
      {"i/o elsewhere", EIO, ErrnoContext::kGeneral, 1005},
      // Numbers that are DOS codes with texts of their own move out of the way.
      {"no such process (3)", ESRCH, ErrnoContext::kGeneral, 1003},
      {"network down (100)", ENETDOWN, ErrnoContext::kGeneral, 1100},
  };
  for (const Row& row : rows) {
    // The expected code comes first, the computed one second.
    EXPECT_DOS(row.code, DosCodeFromErrno(row.error, row.context)) << row.name;
  }
}

}  // namespace
}  // namespace fenrik

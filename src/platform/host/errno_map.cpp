#include "platform/host/errno_map.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/file_system.h"

namespace fenrik {

std::uint16_t DosCodeFromErrno(int error, ErrnoContext context) {
  switch (error) {
    case 0: return dos::kOk;
    case ENOENT:
      return context == ErrnoContext::kDirectory ? dos::kPathNotFound : dos::kFileNotFound;
    case ENOTDIR:        // a component of the path is a file
    case ENAMETOOLONG:   // a path is never cut, so an overlong one names no path at all
    case ELOOP: return dos::kPathNotFound;
    case EACCES:
    case EPERM:
    case EEXIST:
    case ENOTEMPTY:
    case EROFS:
    case EBUSY:          // a mount point or a file in use
    case EISDIR:
    case ETXTBSY:
    case ENXIO:          // a device or FIFO that nothing serves
    case EAGAIN: return dos::kAccessDenied;  // locked, or would block
    case EMFILE:
    case ENFILE: return dos::kTooManyOpenFiles;
    case ENOMEM: return dos::kNotEnoughMemory;
    case EBADF: return dos::kInvalidHandle;
    case EXDEV: return dos::kNotSameDevice;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return context == ErrnoContext::kRead ? dos::kReadFault : dos::kWriteFault;
    case EIO:
      if (context == ErrnoContext::kRead) return dos::kReadFault;
      if (context == ErrnoContext::kWrite) return dos::kWriteFault;
      break;
    default: break;
  }
  if (context == ErrnoContext::kRead) return dos::kReadFault;
  if (context == ErrnoContext::kWrite) return dos::kWriteFault;
  return PlatformErrorCode(error);
}

std::uint16_t PlatformErrorCode(int error) {
  // A number that is also a DOS code with a text of its own would show that text, which
  // describes something else; it is moved out of their way, its digits still readable.
  const bool taken = (error >= 1 && error <= 18) || (error >= 100 && error <= 106);
  const int code = taken ? kPlatformErrorOffset + error : error;
  return static_cast<std::uint16_t>(code > 0xFFFF ? 0xFFFF : code);
}

std::uint16_t DosCodeForPath(int error, const std::string& hostPath) {
  return error == ENOENT ? NotFoundCode(hostPath) : DosCodeFromErrno(error);
}

std::uint16_t NotFoundCode(const std::string& hostPath) {
  const std::size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return dos::kFileNotFound;
  struct stat info;
  const std::string parent = hostPath.substr(0, slash);
  if (stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return dos::kFileNotFound;
  return dos::kPathNotFound;
}

}  // namespace fenrik

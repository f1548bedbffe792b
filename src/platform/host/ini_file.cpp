/*
 * Reads a regular file in chunks into a local buffer, checking its kind and size on the way, and
 * hands the content over only once everything has succeeded.
 */
#include "platform/host/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fenrik {

int ReadIniFile(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno;
  int error = 0;
  std::string content;
  struct stat info;
  // Asked of the open descriptor, so the answer holds for the very file that is read, even if path
  // is renamed meanwhile.
  if (fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error = EINVAL;
  }
  char buffer[8192];
  while (error == 0) {
    const ssize_t length = read(fd, buffer, sizeof buffer);
    if (length < 0 && errno == EINTR) continue;
    if (length < 0) {
      error = errno;
    } else if (length == 0) {
      break;
    } else if (content.size() + static_cast<std::size_t>(length) > kMaxIniFileSize) {
      error = EFBIG;  // a file that keeps growing is cut off here as well
    } else {
      content.append(buffer, static_cast<std::size_t>(length));
    }
  }
  close(fd);
  if (error == 0) text = std::move(content);
  return error;
}

}  // namespace fenrik

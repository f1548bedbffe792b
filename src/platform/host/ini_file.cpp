#include "platform/host/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace fenrik {

bool ReadWholeFile(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string content;
  char buffer[8192];
  for (;;) {
    const ssize_t length = read(fd, buffer, sizeof buffer);
    if (length < 0 && errno == EINTR) continue;
    if (length < 0) {
      const int error = errno;
      close(fd);
      errno = error;
      return false;
    }
    if (length == 0) break;
    content.append(buffer, static_cast<std::size_t>(length));
  }
  close(fd);
  text = std::move(content);
  return true;
}

int ReplaceFileAtomically(const std::string& linkOrPath, const std::string& text) {
  // A file kept elsewhere behind a symbolic link is replaced there; the link stays.
  char* real = realpath(linkOrPath.c_str(), nullptr);
  const std::string path = real != nullptr ? real : linkOrPath;
  free(real);
  std::string temporary = path + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);  // no program started meanwhile inherits it
  if (fd < 0) return errno;
  int error = 0;
  struct stat old;
  fchmod(fd, stat(path.c_str(), &old) == 0 ? old.st_mode & 07777 : 0644);  // keep its mode
  std::size_t done = 0;
  while (error == 0 && done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) error = written < 0 ? errno : EIO;
    else done += static_cast<std::size_t>(written);
  }
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) unlink(temporary.c_str());
  return error;
}

}  // namespace fenrik

/*
 * Works out the configuration directory, creates it and enters it. ConfigDirectoryPath only builds
 * a string, which MakeConfigDirectory turns into directories on disk; EnterDirectory changes the
 * working directory of the whole process. The latter two turn a failed call's errno into German
 * text through ReasonText.
 */
#include "platform/host/start_directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fenrik {
namespace {

std::string ReasonText(int error) {
  switch (error) {
    case ENOENT: return "existiert nicht";
    case ENOTDIR: return "ist kein Verzeichnis";
    case EACCES:
    case EPERM: return "Zugriff verweigert";
    case ELOOP: return "zu viele symbolische Verknüpfungen";
    case ENAMETOOLONG: return "Name zu lang";
    case EROFS: return "Dateisystem ist schreibgeschützt";
    case ENOSPC:
    case EDQUOT: return "Datenträger voll";
    default: return "Fehler-Nummer " + std::to_string(error);
  }
}

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

std::string ConfigDirectoryPath(const char* xdgConfigHome, const char* home) {
  if (IsAbsolute(xdgConfigHome)) {
    return std::string(xdgConfigHome) + "/fenrik";
  }
  std::string base = home != nullptr ? home : "";
  if (base.empty()) {
    const passwd* account = getpwuid(getuid());
    if (account == nullptr || account->pw_dir == nullptr || account->pw_dir[0] == '\0') {
      return "";
    }
    base = account->pw_dir;
  }
  // One trailing slash goes, so "/home/u/" gives "/home/u/.config/fenrik". A bare "/" is kept here
  // and emptied below, which gives "/.config/fenrik" without a double slash.
  if (base.size() > 1 && base.back() == '/') {
    base.pop_back();
  }
  return (base == "/" ? std::string() : base) + "/.config/fenrik";
}

std::string MakeConfigDirectory(const std::string& path) {
  // Each prefix up to a '/' in turn, the whole path last; what exists already stays as it is.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    // The search starts at index 1 to pass the leading slash: "/a/b" gives "/a", then "/a/b" once
    // end is npos.
    const std::string part = path.substr(0, end);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return "\"" + part + "\" kann nicht angelegt werden: " + ReasonText(errno);
    }
    if (end == std::string::npos) {
      break;
    }
  }
  // EEXIST says only that the name is taken, perhaps by a plain file, so the type is checked here.
  // stat follows links, so a link to a directory passes.
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    return "\"" + path + "\": " + ReasonText(errno);
  }
  if (!S_ISDIR(info.st_mode)) {
    return "\"" + path + "\": " + ReasonText(ENOTDIR);
  }
  return "";
}

std::string EnterDirectory(const std::string& path) {
  if (chdir(path.c_str()) != 0) {
    return "In das Verzeichnis \"" + path + "\" kann nicht gewechselt werden: " +
           ReasonText(errno);
  }
  return "";
}

}  // namespace fenrik

#include "platform/host/host_paths.h"

#include <algorithm>
#include <vector>

#include "platform/file_system.h"
#include "platform/host/dos_names.h"

namespace fenrik {

namespace {

void SplitComponents(std::string_view text, std::vector<std::string>& components) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(start, end - start);
    if (part == "..") {
      if (!components.empty()) components.pop_back();
    } else if (!part.empty() && part != ".") {
      components.emplace_back(part);
    }
    start = end + 1;
  }
}

// Builds out.belowRoot and out.host from the components of text, '\\' or '/' between them:
// "." and empty components are dropped, ".." takes the last one back (none at the root).
// Every component is appended in place, since a move of many files resolves two paths per
// file.
void AppendComponents(std::string_view text, const std::string& root, ResolvedPath& out) {
  std::size_t start = 0;
  while (start <= text.size()) {
    // By hand: find_first_of looks each character up in the set with a call of its own.
    std::size_t end = start;
    while (end < text.size() && text[end] != '\\' && text[end] != '/') ++end;
    const std::string_view part = text.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (out.belowRoot.empty()) continue;
      const std::size_t dos = out.belowRoot.rfind('\\');
      out.belowRoot.resize(dos == std::string::npos ? 0 : dos);
      // A host name never holds '/': the last one begins after the last '/'.
      out.host.resize(std::max(out.host.rfind('/'), root.size()));
      continue;
    }
    if (!out.belowRoot.empty()) out.belowRoot += '\\';
    out.belowRoot += part;
    if (out.host.back() != '/') out.host += '/';
    // Every stand-in of a reserved character begins with the byte 0xEF.
    if (part.find('\xEF') == std::string_view::npos) {
      out.host += part;
    } else {
      out.host += DosNameToHost(part);
    }
  }
}

}  // namespace

std::uint16_t ResolveDosPath(const DriveState& state, std::string_view dosPath,
                             ResolvedPath& out) {
  // The kernel would take the path as ending at a NUL and act on another file.
  if (HoldsNul(dosPath)) return dos::kPathNotFound;
  int drive = state.currentDrive;
  if (dosPath.size() >= 2 && dosPath[1] == ':' && DriveIndex(dosPath[0]) >= 0) {
    drive = DriveIndex(dosPath[0]);
    dosPath.remove_prefix(2);
  }
  const std::string& root = state.table.roots[drive];
  if (root.empty()) return dos::kPathNotFound;
  out.drive = drive;
  out.belowRoot.clear();
  out.lastName.clear();
  out.host = root;
  const bool absolute = !dosPath.empty() && (dosPath[0] == '\\' || dosPath[0] == '/');
  if (!absolute) AppendComponents(state.currentDirectories[drive], root, out);
  AppendComponents(dosPath, root, out);
  if (out.host.size() > kHostPathMax) return dos::kPathNotFound;
  // Every name of the path below the root, the last one kept for the caller.
  for (std::size_t start = root.size(); !out.belowRoot.empty() && start < out.host.size();) {
    if (out.host[start] == '/') ++start;
    std::size_t end = out.host.find('/', start);
    if (end == std::string::npos) end = out.host.size();
    if (end - start > kHostNameMax) return dos::kPathNotFound;
    if (end == out.host.size()) out.lastName.assign(out.host, start, end - start);
    start = end;
  }
  return dos::kOk;
}

std::string DosPathOf(int drive, std::string_view belowRoot) {
  std::string path(1, static_cast<char>('A' + drive));
  path += ":\\";
  path += belowRoot;
  return path;
}

std::string HostPathOf(const DriveTable& table, int drive, std::string_view belowRoot) {
  std::string host = table.roots[drive];
  std::vector<std::string> components;
  SplitComponents(belowRoot, components);
  for (const std::string& component : components) {
    if (host.back() != '/') host += '/';
    host += DosNameToHost(component);
  }
  return host;
}

bool HostToDosPath(const DriveTable& table, std::string_view hostPath, std::string& dosPath) {
  if (hostPath.empty() || hostPath[0] != '/' || HoldsNul(hostPath)) return false;
  const std::string host = NormalizeHostPath(hostPath);
  int best = -1;
  std::size_t bestLength = 0;
  for (int drive = 0; drive < 26; ++drive) {
    const std::string& root = table.roots[drive];
    if (root.empty()) continue;
    const bool inside = root == "/" || host == root ||
                        (host.compare(0, root.size(), root) == 0 && host[root.size()] == '/');
    if (inside && (best < 0 || root.size() > bestLength)) {
      best = drive;
      bestLength = root.size();
    }
  }
  if (best < 0) return false;
  std::string below;
  std::vector<std::string> components;
  std::string_view rest = std::string_view(host).substr(bestLength);
  std::size_t start = 0;
  while (start < rest.size()) {
    std::size_t end = rest.find('/', start);
    if (end == std::string_view::npos) end = rest.size();
    if (end > start) {
      if (!below.empty()) below += '\\';
      below += HostNameToDos(rest.substr(start, end - start));
    }
    start = end + 1;
  }
  dosPath = DosPathOf(best, below);
  return true;
}

}  // namespace fenrik

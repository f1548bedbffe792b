// DOS paths and host paths from anywhere (typed, from Fenrik.CFG, from a button): a resolved
// path never leaves its drive's root, never holds a NUL or a "." or ".." component, and a
// host path inside a drive comes back from its DOS form as the same place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/host/host_paths.h"

namespace {

bool Inside(const std::string& host, const std::string& root) {
  return root == "/" || host == root || host.compare(0, root.size() + 1, root + "/") == 0;
}

bool HasDotComponent(const std::string& host) {
  const std::string framed = host + "/";
  return framed.find("/./") != std::string::npos || framed.find("/../") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fenrik;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  DriveState state;
  state.table.roots[2] = "/";
  state.table.roots[3] = "/d";
  state.table.roots[5] = "/d/b";
  state.currentDrive = 5;
  state.currentDirectories[5] = "sub\\deeper";

  ResolvedPath resolved;
  if (ResolveDosPath(state, text, resolved) == 0) {
    const std::string& root = state.table.roots[resolved.drive];
    if (root.empty() || !Inside(resolved.host, root)) std::abort();
    if (HoldsNul(resolved.host) || HasDotComponent(resolved.host)) std::abort();
  }

  // The same bytes as a host path.
  std::string dos;
  if (HostToDosPath(state.table, text, dos)) {
    if (HoldsNul(text)) std::abort();
    ResolvedPath back;
    if (ResolveDosPath(state, dos, back) != 0) return 0;  // too long once mapped
    if (back.host != NormalizeHostPath(text)) std::abort();
  }
  return 0;
}

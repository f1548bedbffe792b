// Putting a new entry over a target in one step: the entry is made under a temporary name
// beside the target, then renamed over it, so the old target stays whole until the moment
// it is replaced and nothing is left behind when a step fails.
#pragma once

#include <functional>
#include <string>

namespace fenrik {

// The directory part of an absolute host path ("/" for an entry of the root).
std::string HostParentOf(const std::string& hostPath);

// Calls make with fresh hidden names in directory (".fenrik-" and 12 random hex digits)
// until it answers anything but EEXIST. Returns make's last answer (0 or an errno); path
// holds the name it was given.
int MakeTemporary(const std::string& directory, const std::function<int(const std::string&)>& make,
                  std::string& path);

// A symbolic link holding text, put over target (a file or a link; a directory gives
// EISDIR). Returns 0 or an errno; on failure target is as it was and no link is left.
int PutLinkOver(const std::string& text, const std::string& target);

}  // namespace fenrik

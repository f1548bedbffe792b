// The configuration file on the Linux disk. Reading follows the rule that the file must open
// for reading and writing: a file whose owner write bit is clear counts as read-only even for
// root, who could write it anyway. Saving writes a temporary file next to the target, syncs
// it and renames it over the target, so a crash leaves the old or the new file, never half
// of one; the permission bits (and, where allowed, the owner) of the old file are kept.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "config/config_storage.h"

namespace fenrik {

class HostConfigStorage : public ConfigStorage {
 public:
  // hostPath: the Linux path of "Fenrik.CFG".
  explicit HostConfigStorage(std::string hostPath) : hostPath_(std::move(hostPath)) {}

  const std::string& HostPath() const { return hostPath_; }

 protected:
  StoredBytes ReadStoredBytes() override;
  bool ReplaceStoredBytes(std::string_view bytes) override;

 private:
  std::string hostPath_;
};

// Files larger than this are no configuration: eight full banks take about 400 KiB.
inline constexpr std::size_t kMaxConfigFileSize = 16u << 20;

// Replaces the file at hostPath by bytes in one rename, as described above. A symbolic link
// is followed, so the link stays and its target gets the new content. Returns 0 or the errno
// of the step that failed; the old file is then unchanged and no temporary file is left.
int ReplaceFileAtomically(const std::string& hostPath, std::string_view bytes);

}  // namespace fenrik

// The configuration file on the Linux disk. Reading follows the rule that the file must open
// for reading and writing: a file whose owner write bit is clear counts as read-only even for
// root, who could write it anyway. Saving goes through ReplaceFileAtomically (atomic_file.h):
// a crash leaves the old or the new file, never half of one, a link is followed to its
// target, and a link planted by another user in a shared directory makes the file
// unwritable, which the reading already reports as NotWritable.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "config/config_storage.h"
#include "platform/host/atomic_file.h"  // ReplaceFileAtomically, for the tool's writer too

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

}  // namespace fenrik

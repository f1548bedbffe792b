// A file opened for viewing: its size and reads at any offset, so a viewer shows any part of a
// file of many gigabytes without reading what comes before. The file-system service opens it
// (FileSystem::OpenForViewing); the viewer window's content reads through it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fenrik {

class ViewedFile {
 public:
  virtual ~ViewedFile() = default;

  // The size when the file was opened.
  virtual std::uint64_t Size() const = 0;

  // Reads up to size bytes from offset into buffer; got is less than size only at the end of
  // the file (0 at or after it). Returns 0, or 100 when the read failed (got then 0). May be
  // called from one thread at a time.
  virtual std::uint16_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size,
                               std::size_t& got) = 0;
};

}  // namespace fenrik

// One entry of a pane's directory list, the filter that decides which entries enter a list,
// and the packed DOS date and time they carry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "util/dos_date.h"

namespace fenrik {

struct DirEntry {
  // The host name in full, with its case; host characters that DOS paths cannot hold are
  // already mapped by the file-system layer.
  std::string name;
  std::int64_t size = 0;      // 0 for directories
  // Which entry the listing saw (SearchResult::id), so that a walk works on that one and not
  // on another put in its place since. Kept in two fields beside the small ones: a pane of a
  // million entries holds no padding for it.
  std::uint64_t inode = 0;
  std::uint32_t device = 0;
  std::uint32_t time = 0;
  // Index of the last '.' of the name, or its length when it has none. A leading dot belongs
  // to the base name (".bashrc" has no extension), so extPos is never 0 for a dot. A host
  // name has at most 255 bytes, 765 in DOS form.
  std::uint16_t extPos = 0;
  std::uint8_t attr = 0;
  bool isLink = false;        // a symbolic link, listed with the attributes of its target
  bool isDanglingLink = false;  // a symbolic link whose target cannot be reached
  bool isMountPoint = false;  // a directory on another file system than its parent
  // Set by RemoveCurrentEntry: the entry has left the list but keeps its slot until the
  // list is filled again, so that a running walk's line index stays aligned.
  bool removed = false;

  bool IsDir() const { return (attr & kAttrDirectory) != 0; }
  EntryId Id() const { return {inode, device}; }
  std::string_view BaseName() const { return std::string_view(name).substr(0, extPos); }
  // The text after the dot; empty when the name has none.
  std::string_view Extension() const {
    return extPos < name.size() ? std::string_view(name).substr(extPos + 1) : std::string_view();
  }
};

// The extPos of a name: the last '.', unless that is the name's first character.
std::size_t ExtensionPosition(std::string_view name);

// Sets name and extPos together, as every place that names an entry must.
void SetEntryName(DirEntry& entry, std::string_view name);

}  // namespace fenrik

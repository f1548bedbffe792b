/*
 * Splits a name at its last dot: "a.tar.gz" gives 5, while ".bashrc" and "README" give their full
 * length.
 */
#include "panes/dir_entry.h"

namespace fenrik {

std::size_t ExtensionPosition(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name.size() : dot;
}

void SetEntryName(DirEntry& entry, std::string_view name) {
  entry.name.assign(name);
  entry.extPos = ExtensionPosition(name);
}

}  // namespace fenrik

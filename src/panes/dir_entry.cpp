#include "panes/dir_entry.h"

namespace fenrik {

// A pane keeps one per entry, a million of them in a large directory: the identity the walks
// check had to fit into what the entry took before.
static_assert(sizeof(DirEntry) <= 64, "a pane of a million entries grows with every byte");

std::size_t ExtensionPosition(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name.size() : dot;
}

void SetEntryName(DirEntry& entry, std::string_view name) {
  entry.name.assign(name);
  entry.extPos = static_cast<std::uint16_t>(ExtensionPosition(name));
}

}  // namespace fenrik

#include "panes/entry_order.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace fenrik {
namespace {

int CompareBytes(std::string_view a, std::string_view b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  const int common = shorter == 0 ? 0 : std::memcmp(a.data(), b.data(), shorter);
  if (common != 0) {
    return common < 0 ? -1 : 1;  // memcmp compares as unsigned char
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Names hold no NUL byte, so a shorter name padded with zeros still sorts first.
std::uint64_t Prefix(std::string_view text) {
  unsigned char bytes[8] = {};
  // An empty view (an entry without extension) may have no data at all.
  if (!text.empty()) {
    std::memcpy(bytes, text.data(), std::min<std::size_t>(text.size(), sizeof bytes));
  }
  std::uint64_t prefix = 0;
  for (const unsigned char byte : bytes) {
    prefix = prefix << 8 | byte;
  }
  return prefix;
}

template <typename T>
int CompareValues(T a, T b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

int CompareKind(const DirEntry& a, const DirEntry& b, const SortKeys& keys) {
  if ((!keys.dirsFirst && !keys.filesFirst) || a.IsDir() == b.IsDir()) {
    return 0;
  }
  const bool aFirst = (keys.dirsFirst && a.IsDir()) || (keys.filesFirst && b.IsDir());
  return aFirst ? -1 : 1;
}

// Everything after the kind.
int CompareByKeys(const DirEntry& a, const DirEntry& b, const SortKeys& keys) {
  int result = 0;
  if (keys.byName) {
    result = CompareBytes(a.BaseName(), b.BaseName());
  }
  if (result == 0 && keys.byExt) {
    result = CompareBytes(a.Extension(), b.Extension());
  }
  if (result == 0 && keys.bySize) {
    result = CompareValues(a.size, b.size);
  }
  if (result == 0 && keys.byDate) {
    result = CompareDosTimes(a.time, b.time);
  }
  return result;
}

}  // namespace

int CompareEntries(const DirEntry& a, const DirEntry& b, const SortKeys& keys) {
  const int kind = CompareKind(a, b, keys);
  return kind != 0 ? kind : CompareByKeys(a, b, keys);
}

std::vector<std::uint32_t> SortEntryList(std::vector<DirEntry>& entries, const SortKeys& keys) {
  if (entries.size() < 2 || !keys.AnyOn()) {
    return {};
  }
  SortKeys proper = keys;
  if (proper.dirsFirst && proper.filesFirst) {
    proper.dirsFirst = proper.filesFirst = false;
  }
  // The keys sit side by side in one array of 16-byte records, so the sort moves little and
  // never chases an entry while the first enabled key tells two apart (by name: while the
  // names differ in their first 8 bytes, as most do); only entries that tie there are looked
  // at, by their index.
  struct Key {
    std::uint64_t prefix;  // the first enabled key after the kind, in an order-keeping form
    std::uint32_t kind;    // 0 sorts first
    std::uint32_t index;
  };
  const auto primary = [&proper](const DirEntry& entry) -> std::uint64_t {
    if (proper.byName) return Prefix(entry.BaseName());
    if (proper.byExt) return Prefix(entry.Extension());
    // The sign bit turned over: negative sizes (none are) would still sort first.
    if (proper.bySize) return static_cast<std::uint64_t>(entry.size) ^ (std::uint64_t{1} << 63);
    if (proper.byDate) return entry.time;
    return 0;
  };
  std::vector<Key> sortKeys;
  sortKeys.reserve(entries.size());
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    const DirEntry& entry = entries[i];
    const std::uint32_t kind = proper.dirsFirst    ? !entry.IsDir()
                               : proper.filesFirst ? entry.IsDir()
                                                   : 0;
    sortKeys.push_back({primary(entry), kind, i});
  }
  std::sort(sortKeys.begin(), sortKeys.end(), [&](const Key& a, const Key& b) {
    if (a.kind != b.kind) {
      return a.kind < b.kind;
    }
    if (a.prefix != b.prefix) {
      return a.prefix < b.prefix;
    }
    return CompareByKeys(entries[a.index], entries[b.index], proper) < 0;
  });
  std::vector<std::uint32_t> order;
  order.reserve(entries.size());
  for (const Key& key : sortKeys) {
    order.push_back(key.index);
  }
  std::vector<DirEntry> sorted;
  sorted.reserve(entries.size());
  for (const std::uint32_t index : order) {
    sorted.push_back(std::move(entries[index]));
  }
  entries = std::move(sorted);
  return order;
}

}  // namespace fenrik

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
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    prefix = prefix << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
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
  // The keys sit side by side in one array, so the sort never chases an entry; each entry
  // moves once afterwards.
  struct Key {
    std::uint32_t kind;  // 0 sorts first
    std::uint32_t index;
    std::uint64_t prefix;  // the base name's first 8 bytes, big-endian: most names differ there
    std::string_view base;
    std::string_view extension;
    std::int64_t size;
    std::uint32_t time;
  };
  std::vector<Key> sortKeys;
  sortKeys.reserve(entries.size());
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    const DirEntry& entry = entries[i];
    const std::uint32_t kind = proper.dirsFirst    ? !entry.IsDir()
                               : proper.filesFirst ? entry.IsDir()
                                                   : 0;
    sortKeys.push_back({kind, i, Prefix(entry.BaseName()), entry.BaseName(), entry.Extension(),
                        entry.size, entry.time});
  }
  std::sort(sortKeys.begin(), sortKeys.end(), [&](const Key& a, const Key& b) {
    if (a.kind != b.kind) {
      return a.kind < b.kind;
    }
    if (proper.byName && a.prefix != b.prefix) {
      return a.prefix < b.prefix;
    }
    int result = proper.byName ? CompareBytes(a.base, b.base) : 0;
    if (result == 0 && proper.byExt) {
      result = CompareBytes(a.extension, b.extension);
    }
    if (result == 0 && proper.bySize) {
      result = CompareValues(a.size, b.size);
    }
    if (result == 0 && proper.byDate) {
      result = CompareDosTimes(a.time, b.time);
    }
    return result < 0;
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

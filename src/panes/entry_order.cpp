#include "panes/entry_order.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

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
  // Sorting indices and moving every entry once afterwards is cheaper than swapping whole
  // entries inside the sort.
  std::vector<std::uint32_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return CompareEntries(entries[a], entries[b], proper) < 0;
  });
  std::vector<DirEntry> sorted;
  sorted.reserve(entries.size());
  for (const std::uint32_t index : order) {
    sorted.push_back(std::move(entries[index]));
  }
  entries = std::move(sorted);
  return order;
}

}  // namespace fenrik

#include "panes/entry_order.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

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

namespace {

// The keys sit side by side in one array of 16-byte records, so the sort moves little and
// never chases an entry while the first enabled key tells two apart (by name: while the
// names differ in their first 8 bytes, as most do); only entries that tie there are looked
// at, by their index.
struct SortKey {
  std::uint64_t prefix;  // the first enabled key after the kind, in an order-keeping form
  std::uint32_t kind;    // 0 sorts first
  std::uint32_t index;
};

// Below this a thread costs more than its half of the sort saves.
constexpr std::size_t kSortPartsFrom = 1 << 12;

// Runs work(0) .. work(parts - 1) at once, on threads besides this one; where no thread can
// be had, one after the other here.
template <class Work>
void InParts(unsigned parts, Work work) {
  std::vector<std::thread> threads;
  for (unsigned part = 1; part < parts; ++part) {
    try {
      threads.emplace_back(work, part);
    } catch (const std::system_error&) {
      work(part);
    }
  }
  work(0u);
  for (std::thread& thread : threads) thread.join();
}

}  // namespace

std::vector<std::uint32_t> SortEntryList(std::vector<DirEntry>& entries, const SortKeys& keys,
                                         unsigned threads) {
  if (entries.size() < 2 || !keys.AnyOn()) {
    return {};
  }
  SortKeys proper = keys;
  if (proper.dirsFirst && proper.filesFirst) {
    proper.dirsFirst = proper.filesFirst = false;
  }
  const auto primary = [&proper](const DirEntry& entry) -> std::uint64_t {
    if (proper.byName) return Prefix(entry.BaseName());
    if (proper.byExt) return Prefix(entry.Extension());
    // The sign bit turned over: negative sizes (none are) would still sort first.
    if (proper.bySize) return static_cast<std::uint64_t>(entry.size) ^ (std::uint64_t{1} << 63);
    if (proper.byDate) return entry.time;
    return 0;
  };
  // Entries equal under every key keep their order, so that however the sort is split the
  // list comes out the same.
  const auto before = [&](const SortKey& a, const SortKey& b) {
    if (a.kind != b.kind) {
      return a.kind < b.kind;
    }
    if (a.prefix != b.prefix) {
      return a.prefix < b.prefix;
    }
    const int byKeys = CompareByKeys(entries[a.index], entries[b.index], proper);
    return byKeys != 0 ? byKeys < 0 : a.index < b.index;
  };
  const std::size_t count = entries.size();
  std::vector<SortKey> sortKeys(count);
  // A large list is sorted in parts at once (a power of two of them), which are then merged
  // pairwise, the pairs of a round at once.
  unsigned parts = 1;
  while (parts * 2 <= threads && count / (parts * 2) >= kSortPartsFrom) parts *= 2;
  const auto bound = [&](std::size_t part) { return count * part / parts; };
  InParts(parts, [&](unsigned part) {
    for (std::size_t i = bound(part); i < bound(part + 1); ++i) {
      const DirEntry& entry = entries[i];
      const std::uint32_t kind = proper.dirsFirst    ? !entry.IsDir()
                                 : proper.filesFirst ? entry.IsDir()
                                                     : 0;
      sortKeys[i] = {primary(entry), kind, static_cast<std::uint32_t>(i)};
    }
    std::sort(sortKeys.begin() + static_cast<std::ptrdiff_t>(bound(part)),
              sortKeys.begin() + static_cast<std::ptrdiff_t>(bound(part + 1)), before);
  });
  if (parts > 1) {
    std::vector<SortKey> merged(count);
    for (unsigned width = 1; width < parts; width *= 2) {
      InParts(parts / (2 * width), [&](unsigned pair) {
        const auto at = [&](std::size_t part) {
          return sortKeys.begin() + static_cast<std::ptrdiff_t>(bound(part));
        };
        const std::size_t first = pair * 2 * width;
        std::merge(at(first), at(first + width), at(first + width), at(first + 2 * width),
                   merged.begin() + static_cast<std::ptrdiff_t>(bound(first)), before);
      });
      sortKeys.swap(merged);
    }
  }
  std::vector<std::uint32_t> order;
  order.reserve(count);
  for (const SortKey& key : sortKeys) {
    order.push_back(key.index);
  }
  std::vector<DirEntry> sorted;
  sorted.reserve(count);
  for (const std::uint32_t index : order) {
    sorted.push_back(std::move(entries[index]));
  }
  entries = std::move(sorted);
  return order;
}

}  // namespace fenrik

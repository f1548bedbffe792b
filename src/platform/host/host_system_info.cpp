/*
 * Reads the local clock, the memory figures and the processor count from the system. The
 * constructor loads the time zone that Now then converts with. Memory only gathers the text of
 * /proc/meminfo and leaves its reading to ParseMemInfo, which needs no file. No reading is kept
 * between calls.
 */
#include "platform/host/host_system_info.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <limits>
#include <string>
#include <thread>

namespace fenrik {

namespace {

// The kB figure of the line "Name:   1234 kB" in bytes, or nothing when text has no such
// line or its number does not read.
bool MemInfoValue(std::string_view text, std::string_view name, std::uint64_t& bytes) {
  std::size_t at = 0;
  while (at < text.size()) {
    // A last line without a newline gives npos, cut here to the text's end; at then lies past the
    // end and the loop stops.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // The length test comes first so that the colon's index exists; the colon keeps a longer name
    // with the same beginning from matching.
    if (line.size() <= name.size() || line.substr(0, name.size()) != name ||
        line[name.size()] != ':') {
      continue;
    }
    line.remove_prefix(name.size() + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    std::uint64_t kilobytes = 0;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
    // The division keeps the product below within 64 bits. bytes is still untouched here, so the
    // caller's value stands.
    if (error != std::errc() || rest == line.data() ||
        kilobytes > std::numeric_limits<std::uint64_t>::max() / 1024) {
      return false;
    }
    bytes = kilobytes * 1024;
    return true;
  }
  return false;
}

}  // namespace

HostSystemInfo::HostSystemInfo() {
  tzset();  // once: localtime_r does not read the zone itself
}

DosDateTime HostSystemInfo::Now() {
  const std::time_t seconds = std::time(nullptr);
  struct tm local;
  if (localtime_r(&seconds, &local) == nullptr) {
    return DosDateTime{};
  }
  DosDateTime value;
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  value.year = local.tm_year + 1900;
  value.month = local.tm_mon + 1;
  value.day = local.tm_mday;
  value.hour = local.tm_hour;
  value.minute = local.tm_min;
  value.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
  return value;
}

MemoryState ParseMemInfo(std::string_view text) {
  MemoryState memory;
  MemInfoValue(text, "MemTotal", memory.total);
  // Kernels before 3.14 have no MemAvailable; what is free then is the nearest they tell.
  if (!MemInfoValue(text, "MemAvailable", memory.available)) {
    MemInfoValue(text, "MemFree", memory.available);
  }
  return memory;
}

unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&set));
  }
  // hardware_concurrency may return 0 when the count is unknown.
  return std::max(1u, std::thread::hardware_concurrency());
}

MemoryState HostSystemInfo::Memory() {
  const int fd = open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return MemoryState{};
  std::string text;
  char buffer[4096];
  // Read to the end in pieces, as /proc files report no size; the bound is tested before each
  // read, so the text may pass it by less than one buffer.
  while (text.size() < 65536) {
    const ssize_t length = read(fd, buffer, sizeof buffer);
    if (length < 0 && errno == EINTR) continue;
    if (length <= 0) break;
    text.append(buffer, static_cast<std::size_t>(length));
  }
  close(fd);
  return ParseMemInfo(text);
}

}  // namespace fenrik

// Fenrik.INI on arbitrary bytes: the reader never fails, and writing the labels or a settings
// section back never changes what the file says, whatever else it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/window_placement.h"
#include "platform/drive_table.h"
#include "platform/ini_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fenrik::DriveTable table = fenrik::ParseDriveTable(text);
  // A root is an absolute path in its normal form: no NUL (the kernel would end it there),
  // no "." or ".." and no empty component (the drive would lie elsewhere than it reads).
  for (const std::string& root : table.roots) {
    if (root.empty()) continue;
    if (root.front() != '/' || root.find('\0') != std::string::npos) std::abort();
    if (fenrik::NormalizeHostPath(root) != root) std::abort();
    const std::string framed = root + "/";
    if (framed.find("/./") != std::string::npos || framed.find("/../") != std::string::npos ||
        (root.size() > 1 && framed.find("//") != std::string::npos)) {
      std::abort();
    }
  }
  // Writing gives a file that reads back as what was read, whatever the reader accepted (two
  // label sections, a byte order mark before a section, mixed line ends), and a file written
  // once is written again unchanged.
  const std::string written = fenrik::WriteDriveLabels(text, table);
  if (fenrik::ParseDriveTable(written) != table) std::abort();
  if (fenrik::WriteDriveLabels(written, table) != written) std::abort();

  // A changed label (taken from the input itself) is read back as written, and the drives
  // stay as they were.
  fenrik::DriveTable changed = table;
  const std::size_t letter = size == 0 ? 0 : data[0] % 26;
  changed.labels[letter] = fenrik::NormalizeVolumeLabel(text.substr(0, 16));
  if (fenrik::ParseDriveTable(fenrik::WriteDriveLabels(text, changed)) != changed) std::abort();

  // Setting the window's place keeps the drives and labels, reads back as written, and a
  // second setting changes nothing more.
  const fenrik::WindowPlacement start = fenrik::StartPlacement(
      fenrik::ReadIniSection(text, fenrik::kWindowSection), {{0, 0, 1024, 768}});
  const fenrik::WindowPlacement moved{{start.normal.x + 1, start.normal.y, start.normal.width,
                                       start.normal.height},
                                      !start.maximized};
  const std::string placed =
      fenrik::SetIniValues(text, fenrik::kWindowSection, fenrik::PlacementValues(moved));
  if (fenrik::ParseDriveTable(placed) != table) std::abort();
  const fenrik::IniValues back = fenrik::ReadIniSection(placed, fenrik::kWindowSection);
  for (const auto& value : fenrik::PlacementValues(moved)) {
    bool found = false;
    for (const auto& read : back) {
      found = found || (read.first == value.first && read.second == value.second);
    }
    if (!found) std::abort();
  }
  if (fenrik::SetIniValues(placed, fenrik::kWindowSection, fenrik::PlacementValues(moved)) !=
      placed) {
    std::abort();
  }
  return 0;
}

/*
 * Turns stored settings into the window's starting placement and writes the placement back at
 * close. Stored values are taken only if all four numbers parse, lie within the limits and leave
 * enough of the top strip on one screen; otherwise the built-in rectangle is used whole, never
 * mixed with stored parts. Reading and writing share the same section and key names, so a change
 * to one side must be made on the other.
 */
#include "app/window_placement.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "app/main_window.h"
#include "app/program.h"
#include "platform/settings_store.h"

namespace fenrik {
namespace {

constexpr int kLargestSide = 16384;
// How much of the window's top strip must lie on one screen for the user to reach its title
// bar and move it: a window that shows only a corner counts as off the screen.
constexpr int kTopStripHeight = 24;
constexpr int kVisibleWidth = 100;

// Finds a key without regard to ASCII case. The first match decides: if its text is not a whole
// number, as in "12px" or an empty text, the result is empty even when a later duplicate would
// parse.
std::optional<int> Number(const IniValues& values, std::string_view key) {
  for (const auto& [name, text] : values) {
    if (name.size() != key.size() ||
        !std::equal(name.begin(), name.end(), key.begin(), [](char a, char b) {
          const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
          return lower(a) == lower(b);
        })) {
      continue;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

// Length shared by two ranges, 0 when they merely touch. A window at x -550, 600 wide, on a screen
// from 0 to 1920 shares 0 to 50, so 50. The sums use long long because start plus length could
// overflow int.
int Overlap(int aStart, int aLength, int bStart, int bLength) {
  const long long start = std::max<long long>(aStart, bStart);
  const long long end = std::min<long long>(static_cast<long long>(aStart) + aLength,
                                            static_cast<long long>(bStart) + bLength);
  return end > start ? static_cast<int>(std::min<long long>(end - start, kLargestSide)) : 0;
}

bool TopOnAScreen(const PixelRect& rect, const std::vector<PixelRect>& screens) {
  // With no screens reported there is nothing to judge by, so the place is accepted.
  if (screens.empty()) return true;
  const int strip = std::min(rect.height, kTopStripHeight);
  const int width = std::min(rect.width, kVisibleWidth);
  return std::any_of(screens.begin(), screens.end(), [&](const PixelRect& screen) {
    // Both conditions must hold on the same screen: a strip showing 60 pixels on each of two
    // screens fails the 100 needed.
    return Overlap(rect.x, rect.width, screen.x, screen.width) >= width &&
           Overlap(rect.y, strip, screen.y, screen.height) >= strip;
  });
}

}  // namespace

WindowPlacement StartPlacement(const IniValues& stored, const std::vector<PixelRect>& screens) {
  const WindowPlacement first{kMainWindowRect, false};
  const std::optional<int> x = Number(stored, "Links");
  const std::optional<int> y = Number(stored, "Oben");
  const std::optional<int> width = Number(stored, "Breite");
  const std::optional<int> height = Number(stored, "Hoehe");
  const std::optional<int> maximized = Number(stored, "Maximiert");
  if (!x || !y || !width || !height) return first;
  if (*width < kMinimumWindowWidth || *height < kMinimumWindowHeight || *width > kLargestSide ||
      *height > kLargestSide || *x < -kLargestSide || *x > kLargestSide || *y < -kLargestSide ||
      *y > kLargestSide) {
    return first;
  }
  const PixelRect rect{*x, *y, *width, *height};
  if (!TopOnAScreen(rect, screens)) return first;
  // The maximized flag is optional: missing, unreadable or other than 1 means a normal window.
  return {rect, maximized.value_or(0) == 1};
}

IniValues PlacementValues(const WindowPlacement& placement) {
  return {{"Links", std::to_string(placement.normal.x)},
          {"Oben", std::to_string(placement.normal.y)},
          {"Breite", std::to_string(placement.normal.width)},
          {"Hoehe", std::to_string(placement.normal.height)},
          {"Maximiert", placement.maximized ? "1" : "0"}};
}

WindowPlacement StoredWindowPlacement(Program& program) {
  SettingsStore* settings = program.services.settings;
  return StartPlacement(settings != nullptr ? settings->ReadSection(kWindowSection) : IniValues{},
                        program.windows.screenAreas());
}

void SaveWindowPlacement(Program& program) {
  SettingsStore* settings = program.services.settings;
  if (settings == nullptr || program.shell.mainWindow == kNoHandle) return;
  // Needs the window to exist still, so closing saves the placement before destroying it.
  const WindowPlacement placement = program.windows.placement(program.shell.mainWindow);
  // Without a usable size nothing is written, and the values stored earlier remain.
  if (placement.normal.width <= 0 || placement.normal.height <= 0) return;
  // A place that cannot be saved costs the user nothing but the place: no message at close.
  settings->WriteValues(kWindowSection, PlacementValues(placement));
}

}  // namespace fenrik

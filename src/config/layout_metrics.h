// The values the main window's layout is computed from besides the client size: the seven
// spacing values and the seven font groups. Lengths are 16.16 fixed point (value x 65536).
#pragma once

#include <array>
#include <cstdint>

#include "config/config_file.h"
#include "platform/log_font.h"
#include "platform/window_system.h"

namespace fenrik {

using Fixed = std::int32_t;
constexpr Fixed kFixedOne = 65536;

struct LayoutMetrics {
  Fixed buttonGapV = 1 * kFixedOne;         // path-button row to action rows, between action rows
  Fixed buttonGapH = 1 * kFixedOne;         // between neighbouring path or action buttons
  Fixed groupGapV = 5 * kFixedOne;          // top and bottom margin, between groups
  Fixed groupGapH = 5 * kFixedOne;          // left and right margin, between pane controls
  Fixed buttonExtraHeight = 5 * kFixedOne;  // added to the text height of every button row
  Fixed editExtraHeight = 8 * kFixedOne;    // added to the text height of the path fields
  Fixed infoExtraHeight = 3 * kFixedOne;    // added to the text height of the info fields

  bool operator==(const LayoutMetrics&) const = default;
};

LayoutMetrics MetricsFromConfig(const ConfigLayout& layout);
ConfigLayout MetricsToConfig(const LayoutMetrics& metrics);

// The font groups of the main window's controls.
enum FontSlotIndex : int {
  kFontTopRow = 0,
  kFontPathFields = 1,
  kFontLeftList = 2,
  kFontRightList = 3,
  kFontPathButtons = 4,
  kFontActionButtons = 5,
  kFontInfoFields = 6,
};

// A group's description as the configuration stores it, and the font object made from it
// (kSystemFont until one is made, and for an unset description outside the lists).
struct FontSlot {
  LogFont description;
  FontHandle font = kSystemFont;
};

using FontSlots = std::array<FontSlot, kFontSlots>;

// What the font of group slot is made from. The list lines pad their columns with spaces, which
// line up only in a fixed pitch, and the lists' horizontal extent is characters x the average
// width, which is exact only when every character has that width: a list group without a
// description gets the default fixed-pitch font rather than the proportional system font. The
// stored description stays unset, so the file keeps saying "no font chosen".
LogFont FontToCreate(int slot, const LogFont& description);

// Replaces the font objects of all groups with ones made from their descriptions.
void CreateSlotFonts(FontSlots& fonts, WindowSystem& windows);

}  // namespace fenrik

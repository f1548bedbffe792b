// The geometry of the main window as a pure function: from the client size, the spacing
// values and the text height of each font group to the rectangle of every control.
//
// Lengths are 16.16 fixed point; a quotient truncates toward zero, positions are summed in
// fixed point and turned into pixels only when a control is placed, so that fractions add up
// across a row. The sums are formed in 64 bits: spacing values come from the configuration
// file, and a hostile file must not overflow them. For every value the layout dialog can set
// the results are those of 32-bit arithmetic.
#pragma once

#include <array>

#include "config/layout_metrics.h"
#include "config/button_bank.h"
#include "platform/window_system.h"

namespace fenrik {

// The nine buttons of the top row, left to right (also their creation order).
enum TopRowButton : int {
  kLeftParent = 0,
  kLeftFilter = 1,
  kLeftActive = 2,
  kCopyToLeft = 3,   // "<---"
  kSwapPanes = 4,    // "<--->"
  kCopyToRight = 5,  // "--->"
  kRightActive = 6,
  kRightFilter = 7,
  kRightParent = 8,
  kTopRowButtons = 9,
};

struct MainLayout {
  std::array<PixelRect, kTopRowButtons> topRow{};
  std::array<PixelRect, kPanes> pathFields{};
  std::array<PixelRect, kPanes> lists{};
  std::array<std::array<PixelRect, kPathButtons>, kPanes> pathButtons{};
  std::array<std::array<PixelRect, kActionColumns>, kActionRows> actionButtons{};
  std::array<PixelRect, kPanes> infoFields{};
};

// textHeights: the text height in pixels of each font group (FontSlotIndex). clientWidth and
// clientHeight count pixels (a client rectangle 0, 0, 591, 372 is 592 x 373).
MainLayout ComputeMainLayout(int clientWidth, int clientHeight, const LayoutMetrics& metrics,
                             const std::array<int, kFontSlots>& textHeights);

}  // namespace fenrik

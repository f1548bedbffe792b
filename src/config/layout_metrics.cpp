/*
 * Converts the spacing values between their stored and working forms and makes the font objects
 * for the control groups. FontToCreate picks the description for CreateSlotFonts without altering
 * the stored one.
 */
#include "config/layout_metrics.h"

namespace fenrik {
namespace {

constexpr std::uint8_t kFixedPitch = 1;  // the low pitch bits of pitchAndFamily

}  // namespace

LayoutMetrics MetricsFromConfig(const ConfigLayout& layout) {
  // Initialised by position: the order must match the members of LayoutMetrics, as all seven share
  // one type and a swap would compile.
  return LayoutMetrics{layout.buttonGapV,        layout.buttonGapH,      layout.groupGapV,
                       layout.groupGapH,         layout.buttonExtraHeight, layout.editExtraHeight,
                       layout.infoExtraHeight};
}

ConfigLayout MetricsToConfig(const LayoutMetrics& metrics) {
  return ConfigLayout{metrics.buttonGapV,        metrics.buttonGapH,      metrics.groupGapV,
                      metrics.groupGapH,         metrics.buttonExtraHeight, metrics.editExtraHeight,
                      metrics.infoExtraHeight};
}

LogFont FontToCreate(int slot, const LogFont& description) {
  if ((slot != kFontLeftList && slot != kFontRightList) || !IsUnset(description)) {
    return description;
  }
  LogFont fixed;
  fixed.pitchAndFamily = kFixedPitch;  // no face, height 0: the window system's own choice
  return fixed;
}

void CreateSlotFonts(FontSlots& fonts, WindowSystem& windows) {
  for (int i = 0; i < kFontSlots; ++i) {
    FontSlot& slot = fonts[static_cast<std::size_t>(i)];
    // The old font goes first, because the assignment below overwrites the slot's handle to it.
    windows.destroyFont(slot.font);
    slot.font = windows.createFont(FontToCreate(i, slot.description));
  }
}

}  // namespace fenrik

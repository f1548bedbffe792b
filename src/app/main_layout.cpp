/*
 * Divides the client area into control rectangles in two steps: ComputeLengths derives the shared
 * widths and heights, then ComputeMainLayout walks down the window with y and along the button
 * rows with x. Widths share out the client width, heights follow each group's font, and the lists
 * take the height that remains. Both steps count the same gaps, so a gap changed in one must
 * change in the other.
 */
#include "app/main_layout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace fenrik {
namespace {

using Wide = std::int64_t;

// The clamp comes before the cast, so a 64-bit length too large for int ends at int's limit.
int ToPixels(Wide length) {
  const Wide pixels = length / kFixedOne;
  return static_cast<int>(std::clamp<Wide>(pixels, std::numeric_limits<int>::min(),
                                           std::numeric_limits<int>::max()));
}

// Position and size are truncated separately, so an edge can fall a pixel short: x 43.6 and width
// 37.6 give 43 + 37 = 80, though their sum is 81.2.
PixelRect Place(Wide x, Wide y, Wide width, Wide height) {
  return PixelRect{ToPixels(x), ToPixels(y), ToPixels(width), ToPixels(height)};
}

struct Lengths {
  Wide actionWidth = 0;
  Wide pathWidth = 0;
  Wide parentWidth = 0;
  Wide halfWidth = 0;
  Wide topHeight = 0;
  Wide editHeight = 0;
  Wide pathHeight = 0;
  Wide actionHeight = 0;
  Wide infoHeight = 0;
  Wide listHeight = 0;
};

Lengths ComputeLengths(Wide w, Wide h, const LayoutMetrics& m,
                       const std::array<int, kFontSlots>& text) {
  Lengths l;
  // Ten columns, nine gaps and two margins: for 400 pixels, groupGapH 4 and buttonGapH 2 this is
  // (400 - 8 - 18) / 10 = 37.4, and pathWidth is (400 - 8 - 38) / 20 = 17.7.
  l.actionWidth = (w - 2 * Wide{m.groupGapH} - 9 * Wide{m.buttonGapH}) / 10;
  l.pathWidth = (w - 2 * Wide{m.groupGapH} - 19 * Wide{m.buttonGapH}) / 20;
  // Eight inner gaps and two margins make ten; in the same example each Parent button gets (400 -
  // 40 - 187 - 35.4) / 2 = 68.8.
  l.parentWidth = (w - 10 * Wide{m.groupGapH} - 5 * l.actionWidth - 2 * l.pathWidth) / 2;
  l.halfWidth = (w - 3 * Wide{m.groupGapH}) / 2;
  auto height = [&](int slot, Fixed extra) { return Wide{text[slot]} * kFixedOne + extra; };
  l.topHeight = height(kFontTopRow, m.buttonExtraHeight);
  l.editHeight = height(kFontPathFields, m.editExtraHeight);
  l.pathHeight = height(kFontPathButtons, m.buttonExtraHeight);
  l.actionHeight = height(kFontActionButtons, m.buttonExtraHeight);
  l.infoHeight = height(kFontInfoFields, m.infoExtraHeight);
  // The group gaps are the two margins and four spaces between groups; the button gaps lie above
  // each action row.
  l.listHeight = h - 6 * Wide{m.groupGapV} - 3 * Wide{m.buttonGapV} - 3 * l.actionHeight -
                 l.pathHeight - l.topHeight - l.infoHeight - l.editHeight;
  return l;
}

// Two controls of half the width side by side, as the path fields, lists and info fields are.
void PlacePair(std::array<PixelRect, kPanes>& pair, Wide x0, Wide y, Wide height,
               const Lengths& l, const LayoutMetrics& m) {
  pair[0] = Place(x0, y, l.halfWidth, height);
  pair[1] = Place(x0 + l.halfWidth + m.groupGapH, y, l.halfWidth, height);
}

}  // namespace

MainLayout ComputeMainLayout(int clientWidth, int clientHeight, const LayoutMetrics& m,
                             const std::array<int, kFontSlots>& textHeights) {
  const Lengths l =
      ComputeLengths(Wide{clientWidth} * kFixedOne, Wide{clientHeight} * kFixedOne, m, textHeights);
  const Wide x0 = m.groupGapH;
  Wide y = m.groupGapV;
  MainLayout out;

  const std::array<Wide, kTopRowButtons> topWidths = {
      l.parentWidth, l.pathWidth,   l.actionWidth, l.actionWidth, l.actionWidth,
      l.actionWidth, l.actionWidth, l.pathWidth,   l.parentWidth};
  Wide x = x0;
  for (int i = 0; i < kTopRowButtons; ++i) {
    out.topRow[i] = Place(x, y, topWidths[i], l.topHeight);
    x += topWidths[i] + m.groupGapH;
  }

  y += l.topHeight + m.groupGapV;
  PlacePair(out.pathFields, x0, y, l.editHeight, l, m);
  y += l.editHeight + m.groupGapV;
  PlacePair(out.lists, x0, y, l.listHeight, l, m);

  y += l.listHeight + m.groupGapV;
  x = x0;
  // x runs on from the left pane's buttons to the right pane's, so both sets form one row.
  for (auto& row : out.pathButtons) {
    for (auto& rect : row) {
      rect = Place(x, y, l.pathWidth, l.pathHeight);
      x += l.pathWidth + m.buttonGapH;
    }
  }

  y += l.pathHeight + m.buttonGapV;
  for (auto& row : out.actionButtons) {
    x = x0;
    for (auto& rect : row) {
      rect = Place(x, y, l.actionWidth, l.actionHeight);
      x += l.actionWidth + m.buttonGapH;
    }
    y += l.actionHeight + m.buttonGapV;
  }

  // The last action row has already added a button gap; this turns it into the group gap above the
  // info fields.
  y += Wide{m.groupGapV} - m.buttonGapV;
  PlacePair(out.infoFields, x0, y, l.infoHeight, l, m);
  return out;
}

}  // namespace fenrik

/*
 * Feeds ComputeMainLayout a client size, spacing metrics and one text height per font slot, and
 * compares the pixel rectangles that come back; no window is created. Two tests pin exact
 * positions. The other two pin how extreme input is answered: with negative list heights, or with
 * a very large coordinate.
 */
#include "app/main_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fenrik {
namespace {

constexpr std::array<int, kFontSlots> kHeight16 = {16, 16, 16, 16, 16, 16, 16};

TEST(MainLayout, DefaultWindowPlacesEveryControlAsDocumented) {
  const MainLayout layout = ComputeMainLayout(592, 373, LayoutMetrics{}, kHeight16);

  // The expected positions keep fractions until the end. Of 592 - 2 * 5 = 582 pixels, an action
  // button gets (582 - 9) / 10 = 57.3 and a path button (582 - 19) / 20 = 28.15. The fourth button
  // therefore starts at 205.05, cut to 205, although 142 + 57 + 5 gives 204.
  const std::vector<int> topX = {5, 109, 142, 205, 267, 329, 391, 454, 487};
  const std::vector<int> topWidth = {99, 28, 57, 57, 57, 57, 57, 28, 99};
  for (int i = 0; i < kTopRowButtons; ++i) {
    SCOPED_TRACE("top row button " + std::to_string(i));
    EXPECT_EQ(layout.topRow[i], (PixelRect{topX[i], 5, topWidth[i], 21}));
  }
  EXPECT_EQ(layout.pathFields[0], (PixelRect{5, 31, 288, 24}));
  EXPECT_EQ(layout.pathFields[1], (PixelRect{298, 31, 288, 24}));
  // The lists take the height the other rows leave over: 257 - 5 - 60 = 192.
  EXPECT_EQ(layout.lists[0], (PixelRect{5, 60, 288, 192}));
  EXPECT_EQ(layout.lists[1], (PixelRect{298, 60, 288, 192}));
  EXPECT_EQ(layout.pathButtons[0][0], (PixelRect{5, 257, 28, 21}));
  EXPECT_EQ(layout.pathButtons[0][9], (PixelRect{267, 257, 28, 21}));
  EXPECT_EQ(layout.pathButtons[1][0], (PixelRect{296, 257, 28, 21}));
  EXPECT_EQ(layout.pathButtons[1][9], (PixelRect{558, 257, 28, 21}));
  const std::vector<int> rowY = {279, 301, 323};
  for (int row = 0; row < kActionRows; ++row) {
    SCOPED_TRACE("action row " + std::to_string(row));
    EXPECT_EQ(layout.actionButtons[row][0], (PixelRect{5, rowY[row], 57, 21}));
    EXPECT_EQ(layout.actionButtons[row][9], (PixelRect{529, rowY[row], 57, 21}));
  }
  EXPECT_EQ(layout.infoFields[0], (PixelRect{5, 349, 288, 19}));
  EXPECT_EQ(layout.infoFields[1], (PixelRect{298, 349, 288, 19}));
}

TEST(MainLayout, WithoutSpacingControlsTouchEachOtherAndTheEdges) {
  const MainLayout layout = ComputeMainLayout(600, 400, LayoutMetrics{0, 0, 0, 0, 0, 0, 0},
                                              kHeight16);
  // Widths 60 (action), 30 (path), 120 (parent) and 300 (half) divide exactly here.
  int x = 0;
  for (const PixelRect& rect : layout.topRow) {
    EXPECT_EQ(rect.x, x);
    EXPECT_EQ(rect.y, 0);
    x += rect.width;
  }
  EXPECT_EQ(x, 600);
  EXPECT_EQ(layout.pathFields[0], (PixelRect{0, 16, 300, 16}));
  EXPECT_EQ(layout.pathFields[1], (PixelRect{300, 16, 300, 16}));
  EXPECT_EQ(layout.lists[1], (PixelRect{300, 32, 300, 288}));
  EXPECT_EQ(layout.pathButtons[0][0].y, 320);
  EXPECT_EQ(layout.pathButtons[1][9], (PixelRect{570, 320, 30, 16}));
  EXPECT_EQ(layout.actionButtons[0][0], (PixelRect{0, 336, 60, 16}));
  EXPECT_EQ(layout.actionButtons[2][9], (PixelRect{540, 368, 60, 16}));
  EXPECT_EQ(layout.infoFields[1], (PixelRect{300, 384, 300, 16}));
}

TEST(MainLayout, TallFontsMakeTheListsNegativeWithoutFailing) {
  // A row that grows from 16 to 60 takes 44 more pixels from the lists, which have 192 at height
  // 16. Five such rows already ask for 220.
  const std::array<int, kFontSlots> tall = {60, 60, 16, 16, 60, 60, 60};
  const MainLayout layout = ComputeMainLayout(592, 373, LayoutMetrics{}, tall);
  EXPECT_LT(layout.lists[0].height, 0);
  EXPECT_EQ(layout.lists[0].height, layout.lists[1].height);
}

TEST(MainLayout, HugeSpacingFromAFileDoesNotOverflow) {
  // The largest 32-bit value is just under 32768 units of kFixedOne, so the first button starts at
  // 32767.
  const Fixed huge = 0x7FFFFFFF;
  const LayoutMetrics metrics{huge, huge, huge, huge, huge, huge, huge};
  const MainLayout layout = ComputeMainLayout(592, 373, metrics, kHeight16);
  EXPECT_EQ(layout.topRow[0].x, huge / kFixedOne);
}

}  // namespace
}  // namespace fenrik

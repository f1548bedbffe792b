// The look of the lists' scroll bars: the thumb drawn darker than its track.
//
// Fusion, the style Qt uses where the desktop names none, draws a scroll bar's thumb as a light
// gradient and the empty track beside it in a darker grey. On the white list the thumb then
// vanishes and the leftover track reads as the thumb, so the bar seems to run backwards: at the
// right end when unscrolled, moving left as the list scrolls right. Drawn darker, the thumb is
// what the eye takes for it, as in most desktop themes.
#pragma once

#include <QProxyStyle>

namespace fenrik {

class ListScrollBarStyle : public QProxyStyle {
 public:
  ListScrollBarStyle();

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;
};

}  // namespace fenrik

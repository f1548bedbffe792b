/*
 * Lets the base style draw the whole scroll bar, then paints a rounded, darker thumb over the one
 * already there.
 */
#include "platform/qt/qt_list_scroll_style.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace fenrik {

ListScrollBarStyle::ListScrollBarStyle() : QProxyStyle() {}

void ListScrollBarStyle::drawComplexControl(ComplexControl control,
                                            const QStyleOptionComplex* option, QPainter* painter,
                                            const QWidget* widget) const {
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  // A bar whose range is empty has nothing to scroll and keeps the base style's look.
  if (control != CC_ScrollBar || bar == nullptr || bar->maximum <= bar->minimum) return;
  // Inset across the bar, so the track shows as a frame around the thumb.
  const bool horizontal = bar->orientation == Qt::Horizontal;
  // The inset is 1 pixel at the thumb's ends and 2 at its sides: a horizontal thumb of 40 by 16
  // becomes 38 by 12.
  const QRect thumb = subControlRect(control, option, SC_ScrollBarSlider, widget)
                          .adjusted(horizontal ? 1 : 2, horizontal ? 2 : 1, horizontal ? -1 : -2,
                                    horizontal ? -2 : -1);
  if (thumb.isEmpty()) return;
  // Pressing an arrow or the track also sets State_Sunken, so the active part must be the thumb
  // itself.
  const bool pressed = (bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(bar->palette.color(pressed ? QPalette::Dark : QPalette::Mid));
  painter->drawRoundedRect(thumb, 3, 3);
  painter->restore();
}

}  // namespace fenrik

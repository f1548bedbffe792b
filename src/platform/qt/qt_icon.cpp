/*
 * Paints the icon on a grid of 32 units a side, scaled to the requested size, so the proportions
 * hold at any size. The frame, the caption bar and the two panes are painted in that order, each
 * over what lies below, and the icon collects one such pixmap per size.
 */
#include "platform/qt/qt_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace fenrik {
namespace {

const QColor kWolfGrey(0x5b, 0x63, 0x6b);
const QColor kWolfGreyLight(0x8f, 0x98, 0xa1);
const QColor kPaneLine(0xb4, 0xbb, 0xc2);
const QColor kActiveLine(0x2f, 0x6f, 0xb5);

void DrawPane(QPainter& painter, const QRectF& pane, double unit, bool marked) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRect(pane);
  const double lineHeight = unit * 1.6;
  const double margin = unit * 0.8;
  int row = 0;
  // A line is drawn only if it fits whole above the bottom margin: at size 32 the pane spans 8.5
  // to 27, so y runs from 9.3 in steps of 1.6 up to 25.3, eleven lines.
  for (double y = pane.top() + margin; y + unit * 0.8 <= pane.bottom() - margin * 0.5;
       y += lineHeight, ++row) {
    const double width = (pane.width() - 2 * margin) * (row % 3 == 2 ? 0.6 : 0.9);
    painter.setBrush(marked && row == 1 ? kActiveLine : kPaneLine);
    painter.drawRect(QRectF(pane.left() + margin, y, width, unit * 0.8));
  }
}

}  // namespace

QPixmap FenrikIconPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const double unit = size / 32.0;
  const QRectF window(unit * 1.5, unit * 3.5, size - unit * 3, size - unit * 7);
  QPainterPath frame;
  frame.addRoundedRect(window, unit * 2.5, unit * 2.5);
  painter.fillPath(frame, kWolfGrey);
  // The caption bar, a little lighter than the frame.
  painter.fillRect(QRectF(window.left() + unit * 2, window.top() + unit * 1.5,
                          window.width() - unit * 4, unit * 2),
                   kWolfGreyLight);
  const double top = window.top() + unit * 5;
  const double gap = unit * 1.5;
  // Side margins and gap come off first: at size 32, (29 - 3 - 1.5) / 2 = 12.25.
  const double paneWidth = (window.width() - 2 * unit * 1.5 - gap) / 2;
  const double paneHeight = window.bottom() - unit * 1.5 - top;
  DrawPane(painter, QRectF(window.left() + unit * 1.5, top, paneWidth, paneHeight), unit, true);
  DrawPane(painter,
           QRectF(window.left() + unit * 1.5 + paneWidth + gap, top, paneWidth, paneHeight), unit,
           false);
  return pixmap;
}

QIcon FenrikIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(FenrikIconPixmap(size));
  return icon;
}

}  // namespace fenrik

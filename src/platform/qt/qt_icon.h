// The program icon "FenrikIcon": a small window holding two panes side by side, drawn here so
// that it stays sharp at every size.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace fenrik {

QPixmap FenrikIconPixmap(int size);
QIcon FenrikIcon();

}  // namespace fenrik

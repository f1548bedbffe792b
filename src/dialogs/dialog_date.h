// A day as the date dialogs edit it: three integer fields for day, month and the whole year.
// Years cover what a packed date can hold, 1980 to 2107, so the dialogs work in the present
// century.
#pragma once

#include <cstdint>

#include "dialogs/binding_dialog.h"

namespace fenrik {

inline constexpr std::int16_t kFirstDialogYear = 1980;
inline constexpr std::int16_t kLastDialogYear = 2107;

struct DialogDate {
  std::int16_t day = 1;
  std::int16_t month = 1;
  std::int16_t year = kFirstDialogYear;

  bool operator==(const DialogDate&) const = default;
};

// Binds the three fields: days 1 to 31 and months 1 to 12, each checked on its own (31
// February passes), years 1980 to 2107.
inline void AddDialogDate(BindingDialog& dialog, int dayId, int monthId, int yearId,
                          DialogDate& date) {
  dialog.AddIntegerField(dayId, date.day, 1, 31);
  dialog.AddIntegerField(monthId, date.month, 1, 12);
  dialog.AddIntegerField(yearId, date.year, kFirstDialogYear, kLastDialogYear);
}

}  // namespace fenrik

// The one place where an errno becomes a DOS code. The raw errno never crosses into the core.
#pragma once

#include <cstdint>
#include <string>

namespace fenrik {

// What the failed call was doing: a few errors mean something else when they end a read or
// a write of file data, and a missing entry is a missing path where the call needed a
// directory (to search it, to create in it, or the directory of a link or rename target).
enum class ErrnoContext { kGeneral, kRead, kWrite, kDirectory };

// The DOS code of error. ENOENT gives 2 here (3 in the kDirectory context); DosCodeForPath
// tells the two apart by looking at the path. An error without a DOS equivalent becomes
// PlatformErrorCode(error), shown by the error report as "Fehler-Nummer: N".
std::uint16_t DosCodeFromErrno(int error, ErrnoContext context = ErrnoContext::kGeneral);

// The DOS code of error from a call on hostPath: ENOENT is NotFoundCode(hostPath), anything
// else as DosCodeFromErrno.
std::uint16_t DosCodeForPath(int error, const std::string& hostPath);

// The platform's own number as a code: errno itself, or kPlatformErrorOffset + errno when
// errno is also a DOS code with a text (1 to 18, 100 to 106), so that the report never
// shows a text that does not fit ("Fehler-Nummer: 1003" for ESRCH, 3).
constexpr int kPlatformErrorOffset = 1000;
std::uint16_t PlatformErrorCode(int error);

// 2 when the directory part of hostPath exists, else 3: DOS tells a missing file from a
// missing path.
std::uint16_t NotFoundCode(const std::string& hostPath);

}  // namespace fenrik

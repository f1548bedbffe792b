// The drive letters of the program and their volume labels, as the optional text file
// "Fenrik.INI" in the start directory holds them:
//
//   [Laufwerke]          [Laufwerksnamen]
//   C=/                  C=DATEN.123
//   D=/mnt/daten
//
// Only parsing and writing the text live here; reading and replacing the file is the host's.
// The file is UTF-8 (host paths are UTF-8 on Linux); section names and drive letters are
// read without regard to case, blanks around keys and values are dropped, and lines that
// begin with ';' or '#' are comments. Everything the program does not understand is kept
// when the file is written back.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace fenrik {

struct DriveTable {
  // Host directory of A: to Z:; empty = not mapped. Absolute, without a trailing '/' except
  // the root "/" itself.
  std::array<std::string, 26> roots;
  // Volume label of A: to Z: in dot form (NormalizeVolumeLabel); empty = no label.
  std::array<std::string, 26> labels;

  bool operator==(const DriveTable&) const = default;
};

// 0 for 'A' or 'a' to 25 for 'Z' or 'z'; -1 for anything else.
int DriveIndex(char letter);

// path with every run of '/' made one, without "." components and without a trailing '/'
// (the root "/" stays); in an absolute path each ".." takes the component before it away,
// never going above "/", so that "/d/b/../a" is "/d/a" before a drive is chosen for it.
// The text is taken as it stands: links are not looked at.
std::string NormalizeHostPath(std::string_view path);

// The table in text. Lines that do not fit (no '=', a key that is not one letter, a root
// that does not start with '/' or holds a NUL byte) are skipped; a later line for a letter
// replaces an earlier.
DriveTable ParseDriveTable(std::string_view text);

// The text with its [Laufwerksnamen] section replaced by the labels of table (one line per
// labelled drive, A to Z; the section is left out when no drive has a label). Every other
// line stays as it was; the section takes the place of the first one the text held, or is
// appended. Line ends follow the text (CR LF when it uses them).
std::string WriteDriveLabels(std::string_view text, const DriveTable& table);

// The 11-character form of a typed label, as DOS stores it: blanks, then each character at
// the write position, a '.' moving it to position 8, characters after position 10 dropped.
// Characters are UTF-8 code points, taken unchanged.
std::u32string LabelFcbForm(std::string_view text);

// The dot form of a typed label: the FCB form's first 8 characters and, when the last 3 are
// not blank, '.' and those, each part without trailing blanks. Control characters and the
// leading and trailing blanks of text are dropped first. An empty result means "no label".
std::string NormalizeVolumeLabel(std::string_view text);

}  // namespace fenrik

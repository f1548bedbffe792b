// Sections of Fenrik.INI in general: reading the keys of one section and setting some of them,
// for the settings of the program's extensions (one section per concern, such as [Fenster]).
// The same rules as the drive table's (drive_table.h): section names and keys without regard to
// case, blanks around keys and values dropped, ';' and '#' lines are comments, and everything
// else of the file stays as it was when values are set.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fenrik {

using IniValues = std::vector<std::pair<std::string, std::string>>;

// The pieces every reader of Fenrik.INI shares (the drive table's too).
// text without blanks, tabs and carriage returns at either end.
std::string_view IniTrim(std::string_view text);
// The lines of text without their '\n'; a trailing '\r' stays (IniTrim drops it where needed).
std::vector<std::string_view> IniLines(std::string_view text);
// Whether line is a section header; name is then its name as written.
bool IniSectionHeader(std::string_view line, std::string_view& name);

// The key=value lines of every section named section, in file order; lines without '=' are
// skipped.
IniValues ReadIniSection(std::string_view text, std::string_view section);

// The text with each key of values set in section: a line that holds the key gets the new
// value (the first such line; later ones are dropped), a key the section lacks is added at its
// end, and a section the text lacks is appended. Every other line, unknown keys of the section
// included, stays as it was. Line ends follow the text (CR LF when it uses them).
std::string SetIniValues(std::string_view text, std::string_view section, const IniValues& values);

// Whether the switch key among values is on: anything but "0", "nein", "aus" and "false" (any
// case) is on, and so is a key that is missing. The last line of the key counts.
bool IniSwitchOn(const IniValues& values, std::string_view key);

}  // namespace fenrik

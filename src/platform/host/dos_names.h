// Host names in DOS form, and the DOS wildcards of a directory search.
//
// A host name may hold every byte but '/' and NUL, the DOS path syntax reserves
// " * : < > ? \ |. Those eight characters are mapped one to one onto U+F000 + their code
// (U+F05C for '\') inside names, so every host name survives a trip through a DOS path and
// none can be taken for a separator or a wildcard. A host name that holds one of those
// stand-ins itself (or U+F07F) keeps it behind the escape U+F07F, so that no two host names
// share a DOS form. Nothing else changes: case stays, bytes that are not UTF-8 pass through.
#pragma once

#include <string>
#include <string_view>

namespace fenrik {

std::string HostNameToDos(std::string_view hostName);
std::string DosNameToHost(std::string_view dosName);

// True when the name holds '*' or '?' (the mapped forms U+F02A and U+F03F do not count).
bool HasWildcards(std::string_view dosName);

// Whether name matches the DOS wildcard pattern: '*' any run of characters, '?' exactly one,
// a-z without regard to case. A pattern ending in ".*" also matches the name without that
// extension, one ending in a lone '.' matches names without a dot, and "*.*" matches every
// name, as on DOS.
bool MatchDosWildcard(std::string_view pattern, std::string_view name);

// True for patterns that match every name ("*", "*.*"), so a search can skip the matcher.
bool MatchesEveryName(std::string_view pattern);

}  // namespace fenrik

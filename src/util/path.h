// Joining and splitting DOS paths ("C:\DIR\FILE.TXT"): the separators are '\' and ':'.
#pragma once

#include <string>
#include <string_view>

namespace fenrik {

// The directory, a '\' unless it is empty or already ends with ':' or '\', then the name.
// An empty directory gives just the name; a directory without a name gains only its '\'.
std::string PathJoin(std::string_view directory, std::string_view name);

struct SplitPath {
  std::string directory;  // "C:\" for a root, "C:" for a drive-relative name, "" for none
  std::string name;       // everything after the last '\' or ':'
};

SplitPath PathSplit(std::string_view path);

// A typed path that starts with a drive letter, in the form the program shows paths: the
// letter in capitals, every '/' a '\', no doubled separators and none at the end except the
// root's ("c:/tmp//dir/" is "C:\tmp\dir", "c:/" is "C:\"). Any other text is returned as
// it is.
std::string NormalDosPath(std::string_view path);

}  // namespace fenrik

// file: URIs and text/uri-list, the form in which desktop applications hand each other files
// by drag and drop. Host paths are byte strings: every byte outside the unreserved characters
// is percent-encoded, so names with blanks, newlines, '%' or bytes that are no UTF-8 survive
// the trip exactly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fenrik {

// hostPath with every byte except A-Z a-z 0-9 - . _ ~ and '/' written as %XX (capital hex
// digits): the path part of a file: URI, and the form the desktop's trash keeps paths in.
std::string PercentEncodePath(std::string_view hostPath);

// "file://" and the absolute host path with every byte except A-Z a-z 0-9 - . _ ~ and '/'
// written as %XX (capital hex digits).
std::string FileUriOf(std::string_view hostPath);

// A text/uri-list: one file: URI a line, each line ended by CR LF.
std::string UriListOf(const std::vector<std::string>& hostPaths);

enum class UriKind {
  LocalFile,  // a file of this machine: path holds its absolute host path
  Remote,     // another scheme, or a file: URI naming another host
  Invalid,    // not a URI a file can be taken from (bad escape, a NUL, a relative path, ...)
};

struct ListedUri {
  UriKind kind = UriKind::Invalid;
  std::string text;  // the URI as it stood in the list
  std::string path;  // LocalFile only: the decoded host path
};

// The URIs of a text/uri-list in their order. Lines end with CR LF or a bare LF; lines that
// start with '#' are comments; empty lines and blanks around a URI are passed over. A file:
// URI is local with an empty authority or "localhost" ("file:///a", "file://localhost/a") and
// in the one-slash form "file:/a"; any other host is remote. The scheme and "localhost" are
// read without regard to case; escapes take either case of hex digits. A fragment ('#') or a
// decoded NUL makes a file: URI invalid.
std::vector<ListedUri> ParseUriList(std::string_view text);

}  // namespace fenrik

/*
 * Turns host paths into percent-encoded file: URIs and reads a URI list back into classified
 * entries. Writing goes from UriListOf through FileUriOf to PercentEncodePath; reading goes from
 * ParseUriList, which cuts and trims lines, through ReadUri, which checks scheme and host, to
 * DecodePath. A malformed entry is not dropped but stays in the result as Invalid with its text.
 * The functions share no state.
 */
#include "util/file_uri.h"

namespace fenrik {
namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Also takes off the CR that remains when ParseUriList cuts a CR LF line at its LF.
std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return line;
}

// The decoded path of a file: URI's path part, or false when an escape is broken or a NUL
// would cut the path short in every system call it reaches.
bool DecodePath(std::string_view encoded, std::string& path) {
  path.clear();
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    char c = encoded[i];
    if (c == '%') {
      if (i + 2 >= encoded.size()) return false;  // fewer than two digits follow
      const int high = HexValue(encoded[i + 1]);
      const int low = HexValue(encoded[i + 2]);
      if (high < 0 || low < 0) return false;
      c = static_cast<char>(high * 16 + low);
      i += 2;
    }
    // Tested after decoding, so it catches a raw NUL as well as %00.
    if (c == '\0') return false;
    path += c;
  }
  return true;
}

ListedUri ReadUri(std::string_view uri) {
  // Starts as Invalid, so an early return that sets no other kind reports a bad URI.
  ListedUri listed{.kind = UriKind::Invalid, .text = std::string(uri), .path = {}};
  const std::size_t colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0) return listed;
  if (!EqualsWithoutCase(uri.substr(0, colon), "file")) {
    listed.kind = UriKind::Remote;
    return listed;
  }
  std::string_view rest = uri.substr(colon + 1);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !EqualsWithoutCase(host, "localhost")) {
      listed.kind = UriKind::Remote;
      return listed;
    }
    if (slash == std::string_view::npos) return listed;
    rest.remove_prefix(slash);
  }
  // Looks at the still encoded text, so a '#' in a file name, written %23, passes and is decoded
  // later.
  if (rest.empty() || rest.front() != '/' || rest.find('#') != std::string_view::npos) {
    return listed;
  }
  if (DecodePath(rest, listed.path)) {
    listed.kind = UriKind::LocalFile;
  } else {
    // DecodePath may already have stored the characters before a bad escape.
    listed.path.clear();
  }
  return listed;
}

}  // namespace

std::string PercentEncodePath(std::string_view hostPath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(hostPath.size());
  for (const char c : hostPath) {
    // A plain char can be negative, and shifting it would index outside kHex; the byte 0xC3 gives
    // %C3.
    const auto byte = static_cast<unsigned char>(c);
    if (Unreserved(byte) || c == '/') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

std::string FileUriOf(std::string_view hostPath) { return "file://" + PercentEncodePath(hostPath); }

std::string UriListOf(const std::vector<std::string>& hostPaths) {
  std::string list;
  for (const std::string& path : hostPaths) {
    list += FileUriOf(path);
    list += "\r\n";
  }
  return list;
}

std::vector<ListedUri> ParseUriList(std::string_view text) {
  std::vector<ListedUri> uris;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // The last line may lack an LF; npos + 1 would wrap to 0, remove nothing and keep the loop
    // running forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    uris.push_back(ReadUri(line));
  }
  return uris;
}

}  // namespace fenrik

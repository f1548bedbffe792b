#!/usr/bin/env bash
# cmake --install into a temporary prefix: exactly the files a desktop installation needs, the
# programs run from there, and the desktop entry, the AppStream metadata and the manual pages
# pass the checks the distribution tools make.
#   bash install.sh BUILD-DIRECTORY
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1 || { cat "$prefix.log"; fail "cmake --install failed"; }
rm -f "$prefix.log"

expected="bin/fenrik
bin/fenrik-tool
share/applications/fenrik.desktop
share/icons/hicolor/scalable/apps/fenrik.svg
share/man/man1/fenrik-tool.1
share/man/man1/fenrik.1
share/metainfo/de.fenrik.Fenrik.metainfo.xml"
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$installed"))"
for program in fenrik fenrik-tool; do
  [ -x "$prefix/bin/$program" ] || fail "$program is not executable"
done

# The programs as installed, without a display.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/fenrik" --version) || fail "fenrik --version failed"
[[ "$version" == "Fenrik für Linux "* ]] || fail "fenrik --version says: $version"
"$prefix/bin/fenrik-tool" --help | grep -q "^Aufruf: fenrik-tool" || fail "fenrik-tool --help"

# The desktop entry: valid, starting the installed program by name with its option, its icon
# installed under the name it gives.
entry="$prefix/share/applications/fenrik.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate"
grep -qx 'Exec=fenrik --konfigurationsverzeichnis' "$entry" || fail "Exec line: $(grep ^Exec= "$entry")"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon named $icon"

# The AppStream metadata: valid without the network, naming the desktop entry and carrying a
# German and an English summary.
metainfo="$prefix/share/metainfo/de.fenrik.Fenrik.metainfo.xml"
appstreamcli validate --no-net --strict "$metainfo" > "$prefix/appstream.log" 2>&1 \
  || { cat "$prefix/appstream.log"; fail "appstreamcli validate"; }
grep -q '<launchable type="desktop-id">fenrik.desktop</launchable>' "$metainfo" || fail "launchable"
grep -q '<summary>.\+</summary>' "$metainfo" || fail "no English summary"
grep -q '<summary xml:lang="de">.\+</summary>' "$metainfo" || fail "no German summary"

# The manual pages: German, and formatted without a single warning.
for page in fenrik fenrik-tool; do
  file="$prefix/share/man/man1/$page.1"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null) || fail "man $page"
  [ -z "$warnings" ] || fail "man $page warns: $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>/dev/null)
  for heading in BEZEICHNUNG ÜBERSICHT BESCHREIBUNG OPTIONEN EXIT-STATUS; do
    grep -q "^$heading" <<< "$text" || fail "man $page has no section $heading"
  done
done
LC_ALL=C.UTF-8 man -l "$prefix/share/man/man1/fenrik.1" 2>/dev/null | grep -q -- "-K, --konfigurationsverzeichnis" \
  || fail "fenrik(1) lacks -K"
echo "install: the files, the programs, the desktop entry, the metadata and the manual pages are right"

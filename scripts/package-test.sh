#!/usr/bin/env bash
# Builds the Debian package from a copy of the tree (dpkg-buildpackage -us -uc -b, as the
# README says), checks it with lintian (errors fail, warnings are shown), and where this
# machine allows installing packages (root or sudo, apt able to resolve the dependencies)
# installs it with apt, runs both programs from it and removes it again.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The tracked files and the new ones not ignored: what the next commit would hold.
mkdir "$work/fenrik"
(cd "$root" && git ls-files -z --cached --others --exclude-standard) |
  (cd "$root" && xargs -0 cp --parents -P -t "$work/fenrik" 2>/dev/null || true)
[ -x "$work/fenrik/debian/rules" ] || fail "the copy of the tree has no debian/rules"

echo "== Debian-Paket bauen =="
(cd "$work/fenrik" &&
   DEB_BUILD_OPTIONS="parallel=${CMAKE_BUILD_PARALLEL_LEVEL:-6} noddebs" \
   dpkg-buildpackage -us -uc -b > "$work/build.log" 2>&1) \
  || { tail -n 60 "$work/build.log"; fail "dpkg-buildpackage failed"; }
deb=$(ls "$work"/fenrik_*.deb)
echo "gebaut: $(basename "$deb"), Compiler-Warnungen: $(grep -c 'warning:' "$work/build.log" || true)"
dpkg-deb -f "$deb" Depends

echo "== lintian =="
lintian --tag-display-limit 0 --display-info "$deb" > "$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
! grep -q '^E: ' "$work/lintian.txt" || fail "lintian reports errors"

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    sudo="sudo -n"
  else
    echo "Paketinstallation übersprungen: weder root noch sudo ohne Passwort."
    exit 0
  fi
fi
if ! $sudo apt-get install --simulate -y "$deb" > "$work/simulate.log" 2>&1; then
  cat "$work/simulate.log"
  echo "Paketinstallation übersprungen: apt kann die Abhängigkeiten nicht auflösen."
  exit 0
fi

# Several test runs on one machine share its package database: one at a time installs, runs
# and removes, so none removes the package while another still runs it.
exec 9> /tmp/fenrik-package-test.lock
flock 9
echo "== apt install ./$(basename "$deb") =="
# apt reads a local package as its unprivileged user where it can.
chmod 755 "$work"
chmod 644 "$deb"
(cd "$work" && $sudo env DEBIAN_FRONTEND=noninteractive apt install -y -q \
   -o DPkg::Lock::Timeout=300 "./$(basename "$deb")" > "$work/install.log" 2>&1) \
  || { cat "$work/install.log"; fail "apt install failed"; }
files=$(dpkg -L fenrik)
for file in /usr/bin/fenrik /usr/bin/fenrik-tool /usr/share/applications/fenrik.desktop \
            /usr/share/metainfo/de.fenrik.Fenrik.metainfo.xml \
            /usr/share/man/man1/fenrik.1.gz /usr/share/man/man1/fenrik-tool.1.gz \
            /usr/share/doc/fenrik/copyright; do
  grep -qx "$file" <<< "$files" || fail "the package lacks $file"
done
version=$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/fenrik --version) || fail "fenrik --version failed"
echo "$version"
[ "$version" = "Fenrik für Linux $(dpkg-query -W -f='${Version}' fenrik)" ] || fail "version differs from the package's"
/usr/bin/fenrik-tool --help | head -n 1
/usr/bin/fenrik-tool --help | grep -q '^Aufruf: fenrik-tool' || fail "fenrik-tool --help"

echo "== apt remove fenrik =="
$sudo env DEBIAN_FRONTEND=noninteractive apt remove --purge -y -q -o DPkg::Lock::Timeout=300 \
  fenrik > "$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "apt remove failed"; }
! dpkg-query -W -f='${Status}' fenrik 2>/dev/null | grep -q "ok installed" || fail "fenrik is still installed"
while read -r file; do
  [ -d "$file" ] || [ ! -e "$file" ] || fail "$file is left after the removal"
done <<< "$files"
echo "Paket gebaut, mit apt installiert, gestartet und wieder entfernt."

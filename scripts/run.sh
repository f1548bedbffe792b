#!/usr/bin/env bash
# Installs what is missing, builds the program (Release, in build/release) and starts it in the
# caller's current directory, where it reads and saves its Fenrik.CFG.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" --target fenrik fenrik-tool
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Fenrik braucht eine grafische Oberfläche, aber weder DISPLAY noch WAYLAND_DISPLAY ist" \
       "gesetzt. Bitte in einer grafischen Sitzung starten (oder unter xvfb-run)." >&2
  exit 1
fi
exec "$root/build/release/src/fenrik"

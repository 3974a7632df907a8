#!/usr/bin/env bash
# Renders the driver's settings dialog and its custom paper dialog under Xvfb
# with Wine's X11 display driver and saves them as PNG pictures:
#   scripts/windows-dialog-screenshots.sh [x64|x86] [OUTPUT_FOLDER]
# (default x64 and build/screenshots). Needs the Windows build of that
# architecture (cmake --preset windows-x64 && cmake --build --preset windows-x64)
# and the packages of scripts/packages-windows.txt. Without a window manager
# the windows have no title bar; the captions are the ones in the resources.
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:-x64}
out=${2:-build/screenshots}
bin=build/windows-$arch/bin
program=$bin/tarvo_dialog_shots.exe
if [ ! -f "$program" ]; then
  echo "no $program: build the windows-$arch preset first" >&2
  exit 1
fi
for tool in Xvfb import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/packages-windows.txt)" >&2; exit 1; }
done
mkdir -p "$out"

# A display of our own, the first free one from :90.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
xvfb=$!
wineserver=$(command -v /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver wineserver | head -1)
export TARVO_WINEPREFIX=${TARVO_SHOTS_WINEPREFIX:-$PWD/build/wine-prefix-x11}
home=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-shots-XXXXXX")
cleanup() {
  # Wine's helpers of this prefix hold the display: end them before it goes.
  WINEPREFIX=$TARVO_WINEPREFIX "$wineserver" -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done

# A prefix of its own: the test prefix keeps the null display driver.
export DISPLAY=:$display
export TARVO_WINE_GRAPHICS=x11
export TARVO_WINE_LIVE_OUTPUT=1  # one line per dialog, while it is shown
export TARVO_HOME=$home

coproc shots { scripts/wine-run.sh "$program" 2>&1; }
shots_pid=$shots_PID
taken=0
while read -r name x y width height <&"${shots[0]}"; do
  case $name in
    settings|custom) ;;
    *) echo "$name $x $y $width $height" >&2; continue ;;
  esac
  import -display ":$display" -window root -crop "${width}x${height}+${x}+${y}" +repage \
    "$out/$name.png"
  echo "wrote $out/$name.png (${width}x${height})"
  taken=$((taken + 1))
  echo taken >&"${shots[1]}"
  # Wine's helpers may keep the pipe open after the program: stop at two.
  [ "$taken" -lt 2 ] || break
done
for _ in $(seq 100); do kill -0 "$shots_pid" 2>/dev/null || break; sleep 0.1; done
[ "$taken" -eq 2 ] || { echo "expected two dialogs, got $taken" >&2; exit 1; }

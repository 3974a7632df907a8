#!/usr/bin/env bash
# Runs a Windows program under Wine as CMake's CMAKE_CROSSCOMPILING_EMULATOR:
# wine-run.sh PROGRAM.exe ARGS...
#
# A private prefix (TARVO_WINEPREFIX, default ~/.cache/tarvo/wine) is made on
# first use, under a lock, so that parallel tests never race to create it:
#   - the null graphics driver, so that dialogs and message boxes work without
#     a display (tests drive them with window messages);
#   - no crash dialog and no debugger, so that a crashing test ends at once;
#   - TARVO_WINE_GRAPHICS=x11 instead picks the X11 driver (screenshots).
# The locale is pinned: LANG=C.UTF-8 (ANSI code page 1252) unless
# TARVO_WINE_LANG names another one (ja_JP.UTF-8 gives code page 932).
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: wine-run.sh PROGRAM.exe [ARGS...]" >&2
  exit 2
fi

find_wine() {
  for candidate in /usr/lib/wine/wine64 /usr/bin/wine64 /usr/bin/wine; do
    if [ -x "$candidate" ]; then echo "$candidate"; return 0; fi
  done
  echo "wine-run.sh: Wine is not installed (see scripts/packages-windows.txt)" >&2
  return 1
}
find_wineserver() {
  for candidate in /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver /usr/bin/wineserver; do
    if [ -x "$candidate" ]; then echo "$candidate"; return 0; fi
  done
  return 1
}

WINE=$(find_wine)
WINESERVER=$(find_wineserver || true)
export WINEPREFIX=${TARVO_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvo/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}  # no Mono/Gecko prompts
lang=${TARVO_WINE_LANG:-C.UTF-8}
graphics=${TARVO_WINE_GRAPHICS:-null}

# Wine's helpers outlive the program; they must not hold the caller's output
# (ctest would wait for them) nor the lock descriptor.
start_server() {
  if [ -n "$WINESERVER" ]; then
    setsid "$WINESERVER" -p </dev/null >/dev/null 2>&1 9>&- || true
  fi
}

prepare_prefix() {
  # The server needs the prefix folder to exist before it can stay resident.
  mkdir -p "$WINEPREFIX"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/.tarvo-ready" ]; then
    start_server
    setsid -w "$WINE" wineboot --init </dev/null >/dev/null 2>&1 9>&- || true
    reg() { setsid -w "$WINE" reg "$@" </dev/null >/dev/null 2>&1 9>&- || true; }
    reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f
    reg delete 'HKLM\Software\Wow6432Node\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f
    reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
    touch "$WINEPREFIX/.tarvo-graphics-null" "$WINEPREFIX/.tarvo-ready"
  fi
  if [ ! -f "$WINEPREFIX/.tarvo-graphics-$graphics" ]; then
    start_server
    setsid -w "$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$graphics" /f \
      </dev/null >/dev/null 2>&1 9>&- || true
    rm -f "$WINEPREFIX"/.tarvo-graphics-*
    touch "$WINEPREFIX/.tarvo-graphics-$graphics"
  fi
  exec 9>&-
}

prepare_prefix
start_server
# Wine takes the code page from LC_ALL when the locale is not generated on
# this machine; set through env so that bash does not try (and warn about)
# that locale itself.
run_wine() { env -u LC_CTYPE -u LC_MESSAGES LC_ALL="$lang" LANG="$lang" "$WINE" "$@"; }

# Wine starts its helper processes (services, devices) from whichever program
# needs them first, and they inherit that program's output: a caller that
# waits for the end of the output (ctest, test discovery) would wait for them.
# So the program writes into files that the helpers may keep, and this script
# passes the output on when the program has ended. TARVO_WINE_LIVE_OUTPUT=1
# passes it through as it comes instead (for a caller that reads line by line
# and does not wait for the end).
if [ -n "${TARVO_WINE_LIVE_OUTPUT:-}" ]; then
  run_wine "$@" 9>&-
  exit $?
fi
output=$(mktemp "${TMPDIR:-/tmp}/tarvo-wine-out-XXXXXX")
errors=$(mktemp "${TMPDIR:-/tmp}/tarvo-wine-err-XXXXXX")
trap 'rm -f "$output" "$errors"' EXIT
# Now and then, when many Wine processes start together, a program dies at
# its start without a word. A test list asked for while building (test
# discovery) fails the whole build then, and ctest's second run cannot help
# it: such a silent failure of a listing is tried again.
attempts=1
case " $* " in *" --gtest_list_tests "*) attempts=3 ;; esac
for ((attempt = 1; attempt <= attempts; attempt++)); do
  status=0
  run_wine "$@" >"$output" 2>"$errors" 9>&- || status=$?
  if [ "$status" -eq 0 ] || [ -s "$output" ] || [ -s "$errors" ]; then break; fi
done
cat "$output"
cat "$errors" >&2
exit "$status"

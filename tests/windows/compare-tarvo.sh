#!/usr/bin/env bash
# compare-tarvo.sh NATIVE_TARVO WINDOWS_TARVO_EXE SCRIPT WINE_LANG
# Plays the plot script with the native tarvo and with the Windows one under
# Wine (in the given locale), each with a fresh host folder, and requires the
# two drawings to be the same bytes.
set -euo pipefail
native=$1 windows=$2 script=$3 lang=$4
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -x "$native" ]; then
  echo "no native tarvo at $native: build the native preset first" >&2
  echo "(cmake --preset default && cmake --build --preset default)" >&2
  exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/native-home" "$work/windows-home"

TARVO_HOME=$work/native-home "$native" plot "$script" -o "$work/native.jww" >/dev/null
TARVO_HOME=$work/windows-home TARVO_WINE_LANG=$lang \
  "$here/../../scripts/wine-run.sh" "$windows" plot "$script" -o "$work/windows.jww" >/dev/null

if cmp -s "$work/native.jww" "$work/windows.jww"; then
  echo "$(basename "$script"): the same $(stat -c %s "$work/native.jww") bytes from both builds"
  exit 0
fi
echo "$(basename "$script"): the drawings differ" >&2
cmp "$work/native.jww" "$work/windows.jww" >&2 || true
diff <("$native" dump "$work/native.jww") <("$native" dump "$work/windows.jww") >&2 || true
exit 1

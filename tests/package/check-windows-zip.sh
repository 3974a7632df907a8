#!/usr/bin/env bash
# check-windows-zip.sh ZIP...
# Checks each Windows zip of scripts/package-windows.sh as a user gets it:
# its name and files; Tarvo.hdi stripped, of the zip's architecture,
# exporting only IT_Driver, importing only DLLs that every Windows has (and
# the host's HDIDriver.dll), with a version resource of the project's
# version; and tarvo.exe from the unpacked folder, with nothing else on its
# path, plotting the sample under Wine into the same drawing as the native
# build (when build/default holds one).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
[ $# -gt 0 ] || { echo "usage: check-windows-zip.sh ZIP..." >&2; exit 2; }
version=$(sed -n 's/^project(Tarvo VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
native=$top/build/default/bin/tarvo
export TARVO_WINEPREFIX=${TARVO_WINEPREFIX:-$top/build/wine-prefix}
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-zip-check-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# DLLs of every Windows from 7 on; HDIDriver.dll is the host's own library.
system_dlls="kernel32.dll user32.dll gdi32.dll advapi32.dll comdlg32.dll comctl32.dll"
system_dlls+=" shell32.dll ole32.dll oleaut32.dll msvcrt.dll version.dll shlwapi.dll ws2_32.dll"

for zip in "$@"; do
  name=$(basename "$zip" .zip)
  arch=${name##*-}
  case $arch in
    x64) triple=x86_64-w64-mingw32 format=pei-x86-64 ;;
    x86) triple=i686-w64-mingw32 format=pei-i386 ;;
    *) fail "$zip: no architecture in its name"; continue ;;
  esac
  [ "$name" = "tarvo-$version-windows-$arch" ] || fail "$zip: not named tarvo-$version-windows-$arch"
  folder=$work/$name
  unzip -q "$zip" -d "$work"
  listed=$(cd "$folder" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
  [ "$listed" = "HDIDriver.dll LICENSE.txt README-windows.txt Tarvo.hdi licenses/GPL-3.txt licenses/gcc-runtime-library-exception.txt licenses/mingw-w64.txt sample.plot tarvo.exe " ] ||
    fail "$name: holds $listed"
  grep -q "Version $version, $arch" "$folder/README-windows.txt" ||
    fail "$name: README-windows.txt does not name version $version and $arch"

  objdump=$triple-objdump
  for binary in Tarvo.hdi HDIDriver.dll tarvo.exe; do
    file=$folder/$binary
    "$objdump" -f "$file" | grep "file format $format" >/dev/null || fail "$name: $binary is not $format"
    if "$objdump" -h "$file" | grep '\.debug' >/dev/null; then fail "$name: $binary is not stripped"; fi
    imports=$("$objdump" -p "$file" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
    echo "$name: $binary imports $imports"
    for dll in $imports; do
      [[ " $system_dlls hdidriver.dll " == *" $dll "* ]] ||
        fail "$name: $binary imports $dll, which a plain Windows lacks"
    done
  done
  exports=$("$objdump" -p "$folder/Tarvo.hdi" |
    sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^\t\[ *[0-9]*\] //p' | tr '\n' ' ')
  [ "$exports" = "IT_Driver " ] || fail "$name: Tarvo.hdi exports '$exports'"

  # The version resource, as Windows' file properties show it.
  resource=$("$triple-windres" -i "$folder/Tarvo.hdi" -O rc 2>/dev/null | tr -d '\r')
  IFS=. read -r major minor patch <<<"$version"
  grep -q "FILEVERSION $major, $minor, $patch, 0" <<<"$resource" || fail "$name: no FILEVERSION $version"
  grep -q "PRODUCTVERSION $major, $minor, $patch, 0" <<<"$resource" || fail "$name: no PRODUCTVERSION $version"
  for value in "\"FileVersion\", \"$version\"" "\"ProductVersion\", \"$version\"" \
               "\"OriginalFilename\", \"Tarvo.hdi\"" "\"FileDescription\", \"Tarvo plot driver"; do
    grep -qF "VALUE $value" <<<"$resource" || fail "$name: the version resource lacks $value"
  done

  # tarvo.exe from the unpacked folder: Windows finds HDIDriver.dll and the
  # program Tarvo.hdi beside it, and nothing is on the path but the system.
  home=$work/$name-home
  mkdir -p "$home"
  wine() {
    (cd "$folder" && env -u TARVO_DRIVER -u TARVO_TRACE WINEPATH= TARVO_HOME="$home" \
       "$top/scripts/wine-run.sh" ./tarvo.exe "$@")
  }
  said=$(wine --version | tr -d '\r') || fail "$name: tarvo.exe --version failed"
  [ "$said" = "tarvo $version" ] || fail "$name: tarvo.exe --version says '$said'"
  if wine plot sample.plot -o "$work/$name.jww" >"$work/$name.out" 2>&1; then
    if [ -x "$native" ]; then
      mkdir -p "$work/native-home"
      TARVO_HOME=$work/native-home "$native" plot "$folder/sample.plot" -o "$work/native.jww" >/dev/null
      cmp -s "$work/native.jww" "$work/$name.jww" ||
        fail "$name: tarvo.exe drew another sample than the native tarvo"
    fi
  else
    fail "$name: tarvo.exe plot sample.plot: $(cat "$work/$name.out")"
  fi
  wine papers list | tr -d '\r' | grep "^ *9  A4 " >/dev/null || fail "$name: tarvo.exe papers list has no A4"
  [ "$failures" -gt 0 ] || echo "$name: good"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi

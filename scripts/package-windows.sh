#!/usr/bin/env bash
# Makes the Windows release: one zip per architecture,
#   build/packages/tarvo-VERSION-windows-ARCH.zip
# holding the stripped Tarvo.hdi, the trial program tarvo.exe with the
# stand-in host library HDIDriver.dll, the sample plot script,
# README-windows.txt and the licence texts, all in a folder of the zip's
# name. It builds only those three binaries, in the build folders of
# scripts/test-windows.sh (build/windows-ARCH), so after that script it
# reuses what is built.
#   scripts/package-windows.sh            x64 and x86
#   scripts/package-windows.sh x64        one architecture
# TARVO_PACKAGE_DIR chooses another output folder.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=(x64 x86)
out=${TARVO_PACKAGE_DIR:-$top/build/packages}

scripts/install-packages.sh <(printf '%s\n' g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix zip)
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
mkdir -p "$out"
stage=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-zip-XXXXXX")
trap 'rm -rf "$stage"' EXIT

# Windows readers of a text file expect CR LF line ends.
crlf() { sed 's/\r\?$/\r/' "$1" >"$2"; }

for arch in "${arches[@]}"; do
  case $arch in
    x64) triple=x86_64-w64-mingw32 hosts="64-bit CAD hosts (x64)" ;;
    x86) triple=i686-w64-mingw32 hosts="32-bit CAD hosts (x86)" ;;
    *) echo "package-windows.sh: unknown architecture '$arch' (x64 or x86)" >&2; exit 2 ;;
  esac
  preset=windows-$arch
  build=$top/build/$preset
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" --target tarvo_module HDIDriver tarvo
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
  [ -n "$version" ] || { echo "no project version in $build/CMakeCache.txt" >&2; exit 1; }

  name=tarvo-$version-windows-$arch
  folder=$stage/$name
  mkdir -p "$folder/licenses"
  for binary in Tarvo.hdi HDIDriver.dll tarvo.exe; do
    "$triple-strip" --strip-unneeded -o "$folder/$binary" "$build/bin/$binary"
  done
  sed -e "s/@TARVO_VERSION@/$version/g" -e "s/@TARVO_ARCH@/$arch/g" \
      -e "s/@TARVO_HOST_KIND@/$hosts/g" packaging/README-windows.txt >"$stage/readme"
  crlf "$stage/readme" "$folder/README-windows.txt"
  crlf LICENSE "$folder/LICENSE.txt"
  cp examples/sample.plot "$folder/sample.plot"
  # The runtime libraries linked into the binaries, with their notices.
  crlf /usr/share/doc/mingw-w64-common/copyright "$folder/licenses/mingw-w64.txt"
  crlf /usr/share/common-licenses/GPL-3 "$folder/licenses/GPL-3.txt"
  awk '/^GCC RUNTIME LIBRARY EXCEPTION/ { on = 1 }
       on { print }
       on && /^requirements of the license of GCC\./ { exit }' \
      "/usr/share/doc/gcc-mingw-w64-$(sed 's/_/-/' <<<"${triple%%-*}")-posix-runtime/copyright" \
      >"$stage/exception"
  grep -q "No Weakening of GCC Copyleft" "$stage/exception" ||
    { echo "the GCC Runtime Library Exception was not found" >&2; exit 1; }
  crlf "$stage/exception" "$folder/licenses/gcc-runtime-library-exception.txt"

  zip="$out/$name.zip"
  rm -f "$out"/tarvo-*-windows-"$arch".zip  # one zip per architecture, never a stale one

  (cd "$stage" && zip -q -X -r -9 "$zip" "$name")
  echo "wrote $zip ($(stat -c %s "$zip") bytes)"
done

#!/usr/bin/env bash
# The Windows build: installs the cross compilers and Wine (as root), builds
# both architectures and runs the whole test suite under Wine, then checks
# that the Windows tarvo writes the same drawings as the native one (whose
# program it builds too).
#   scripts/test-windows.sh            x64 and x86
#   scripts/test-windows.sh x64        one architecture
set -euo pipefail
cd "$(dirname "$0")/.."
arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=(x64 x86)

# wine32 is an i386 package; the architecture must be known before the
# install, and the prefix must be made after it (a prefix made without
# wine32 cannot run 32-bit programs).
if [ "$(id -u)" -eq 0 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  apt-get update -qq
fi
scripts/install-packages.sh scripts/packages-windows.txt

# Code page 932 under Wine needs the Japanese locale generated on this machine.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  if [ "$(id -u)" -eq 0 ]; then
    grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'ja_JP.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
  else
    echo "the ja_JP.UTF-8 locale is missing (locale-gen as root)" >&2
    exit 1
  fi
fi

# A private Wine prefix per run of this script, made on first use.
export TARVO_WINEPREFIX=${TARVO_WINEPREFIX:-$PWD/build/wine-prefix}
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8

# The native tarvo that the Windows one is compared with.
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target tarvo tarvo_module HDIDriver

for arch in "${arches[@]}"; do
  preset=windows-$arch
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  # Stop at the first failing build: a stale program must never be tested.
  cmake --build --preset "$preset" -j "$jobs"
  # A test that fails at once with no output under Wine is run a second time:
  # rarely, with many Wine processes starting together, one dies before its
  # program runs (seen about once in five full runs, never reproducible).
  ctest --preset "$preset" --repeat until-pass:2
done

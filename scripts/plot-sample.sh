#!/usr/bin/env bash
# Builds Tarvo and plots the bundled sample plan: sample.jww and its picture
# sample.svg in the current folder (or in the folder given as argument).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-.}
"$top/scripts/install-packages.sh"
(cd "$top" && cmake --preset default >/dev/null && cmake --build --preset default -j "$(nproc)")
bin="$top/build/default/bin"
mkdir -p "$out"
"$bin/tarvo" plot "$top/examples/sample.plot" -o "$out/sample.jww"
"$bin/tarvo" view "$out/sample.jww" -o "$out/sample.svg"
echo "drew $out/sample.svg"

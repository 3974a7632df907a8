#!/usr/bin/env bash
# Plays the bundled example and every sample input through `tarvo plot`, views
# and dumps every drawing, and prints one SHA-256 line per output. Run it with
# two builds and diff the lists to show that a change leaves every output as
# it was:
#   scripts/output-digest.sh build/default/bin > before.sha   (old build)
#   scripts/output-digest.sh build/default/bin > after.sha    (new build)
#   diff before.sha after.sha
set -euo pipefail
if [[ $# -lt 1 || $1 == -h || $1 == --help ]]; then
  echo "usage: scripts/output-digest.sh BINDIR [SAMPLES]" >&2
  echo "  BINDIR  folder holding tarvo (build/default/bin)" >&2
  echo "  SAMPLES folder of sample inputs (default tests/samples)" >&2
  exit 2
fi
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "$1" && pwd)
samples=$(cd "${2:-$top/tests/samples}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TARVO_HOME="$work/home"
mkdir -p "$TARVO_HOME" "$work/out"
cd "$work"

flat() { echo "${1#"$samples"/}" | tr '/' '_'; }

"$bin/tarvo" plot "$top/examples/sample.plot" -o out/sample.jww >/dev/null 2>&1 ||
  echo "FAILED plot sample.plot"
while IFS= read -r -d '' f; do
  name=$(flat "$f")
  "$bin/tarvo" plot "$f" -o "out/$name.jww" >/dev/null 2>&1 || echo "FAILED plot $name"
done < <(find "$samples" -type f \( -name '*.emf' -o -name '*.svg' -o -name '*.pdf' \) -print0 | sort -z)

# Each single-ring polygon family as one filled polygon.
while IFS= read -r -d '' f; do
  name=$(flat "$f")
  awk 'NR == 1 { rings = $1; next }
       rings == 1 && NR == 2 { next }
       rings == 1 { pts = pts " " $1 " " $2 }
       END { if (rings != 1) exit 1
             print "settings paper=9 orientation=1 resolution=25400"
             print "start doc=\"poly\" output=\"\""
             print "brush 808080"
             print "polygon" pts
             print "end" }' "$f" > "$name.plot" || continue
  "$bin/tarvo" plot "$name.plot" -o "out/$name.jww" >/dev/null 2>&1 || echo "FAILED plot $name"
done < <(find "$samples" -type f -name '*.poly' -print0 | sort -z)

# Views and dumps run inside out/ on bare names: a dump names its file, and
# the list must not depend on where the folders are.
while IFS= read -r -d '' f; do
  cp "$f" "out/$(flat "$f")"
done < <(find "$samples" -type f -name '*.jww' -print0)
cd out
for name in *.jww; do
  "$bin/tarvo" view "$name" -o "$name.svg" >/dev/null 2>&1 || echo "FAILED view $name"
  "$bin/tarvo" dump "$name" >"$name.dump" 2>&1 || echo "FAILED dump $name"
  "$bin/tarvo" dump --json "$name" >"$name.json" 2>&1 || echo "FAILED dump --json $name"
done

sha256sum -- * | LC_ALL=C sort -k2

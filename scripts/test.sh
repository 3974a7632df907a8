#!/usr/bin/env bash
# Builds Tarvo with the given preset (default: "default") and runs its tests.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
scripts/install-packages.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"

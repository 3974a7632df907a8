#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer, UndefinedBehavior-
# Sanitizer, coverage) in build/fuzz and runs each for a while.
#
#   scripts/fuzz.sh [-t SECONDS] [-p PARALLEL] [TARGET...]
#
#   -t SECONDS   run time per target (default 60)
#   -p PARALLEL  targets running at once, one process each (default 3)
#   TARGET       names as in fuzz/CMakeLists.txt (default: all of them)
#
# New inputs go to build/fuzz/corpus/TARGET (fuzz/corpus/TARGET is only read),
# crashes to build/fuzz/artifacts/TARGET/, the log to build/fuzz/logs/TARGET.log.
# At the end one line per target: executions per second, coverage (cov, ft),
# corpus size, run time and whether it found anything. An input worth keeping
# (a crash once fixed, a new kind of seed) is copied into fuzz/corpus/TARGET by
# hand, where the CTest replay keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
parallel=3
while getopts "t:p:h" option; do
  case $option in
    t) seconds=$OPTARG ;;
    p) parallel=$OPTARG ;;
    h) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))

scripts/install-packages.sh scripts/packages.txt scripts/packages-fuzz.txt

# Absolute paths: some targets change their current folder.
build=$PWD/build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVO_FUZZ=ON -DTARVO_SANITIZE=ON -DTARVO_BUILD_TESTS=OFF -DTARVO_BUILD_BENCHMARKS=OFF >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(sed -n 's/^ *tarvo_add_fuzzer(\([a-z_]*\).*/\1/p' fuzz/CMakeLists.txt)
fi
cmake --build "$build" -j 8 --target "${targets[@]/#/fuzz_}"

# Per-target options: the longest input worth mutating (programs of calls
# and rings start long at once), and extra seed folders.
options_for() {
  case $1 in
    jww_decoder) echo "-max_len=65536" ;;
    callback_stream) echo "-max_len=4096 -len_control=0" ;;
    triangulator) echo "-max_len=2048 -len_control=0" ;;
    emf_reader | pdf_reader | svg_reader) echo "-max_len=65536" ;;
    *) echo "-max_len=8192" ;;
  esac
}
seeds_for() {
  case $1 in
    jww_decoder) echo "$PWD/tests/samples/jww" ;;
    emf_reader) echo "$PWD/tests/samples/emf" ;;
    pdf_reader) echo "$PWD/tests/samples/pdf" ;;
    svg_reader) echo "$PWD/tests/samples/svg" ;;
  esac
}

# Allocations that system libraries keep for themselves are no finding.
export LSAN_OPTIONS="suppressions=$PWD/cmake/lsan.supp:print_suppressions=0"

run() {
  local target=$1
  mkdir -p "$build/corpus/$target" "$build/artifacts/$target" "$build/logs"
  # shellcheck disable=SC2046
  "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target/" $(options_for "$target") \
    "$build/corpus/$target" "$PWD/fuzz/corpus/$target" $(seeds_for "$target") \
    >"$build/logs/$target.log" 2>&1 || true
}

running=0
for target in "${targets[@]}"; do
  run "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
printf '%-16s %10s %8s %8s %8s %7s  %s\n' target exec/s cov ft corpus seconds result
for target in "${targets[@]}"; do
  log=$build/logs/$target.log
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corpus=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  time=$(sed -n 's/^stat::.*//;s/.*Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
  result=clean
  if ls "$build/artifacts/$target/" 2>/dev/null | grep -q .; then
    result="FOUND: $(ls "$build/artifacts/$target/" | tr '\n' ' ')"
    status=1
  fi
  printf '%-16s %10s %8s %8s %8s %7s  %s\n' "$target" "${rate:-?}" "${cov:-?}" "${ft:-?}" \
    "${corpus:-?}" "${time:-?}" "$result"
done
exit $status

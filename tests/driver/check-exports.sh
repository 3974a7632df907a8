#!/bin/sh
# The driver module must export IT_Driver and nothing else of its own.
set -eu
symbols=$(nm -D --defined-only "$1" | awk '{print $3}' | grep -v -E '^(_init|_fini|_edata|_end|__bss_start)$' || true)
if [ "$symbols" != "IT_Driver" ]; then
  echo "unexpected exports of $1:" >&2
  echo "$symbols" >&2
  exit 1
fi

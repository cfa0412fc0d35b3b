#!/usr/bin/env bash
# Times `korvex715car-cli convert` of the HEX file of a 2 MiB image to binary, as a whole
# process, beside `objcopy -I ihex -O binary` and `srec_cat` doing the same, in one run.
# The goal: convert at least three times faster than objcopy. Reports only; never fails on time.
#
#   bench/images/convert_vs_peers.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-30}
cli=$build/src/cli/korvex715car-cli
[ -x "$cli" ] || { echo "no $cli: build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 2097152 /dev/urandom >"$work/image.bin"
"$cli" convert "$work/image.bin" "$work/image.hex" >/dev/null

# Times come from bash's EPOCHREALTIME: no clock process of its own is timed along.
# Mean and best wall time in microseconds of `runs` runs; the output file is removed before
# each run (untimed), so every tool creates a new file.
time_runs() {
  local total=0 best=0 start end took
  for _ in $(seq "$runs"); do
    rm -f "$work/out.bin"
    start=${EPOCHREALTIME/[.,]/}
    "$@" >/dev/null 2>&1
    end=${EPOCHREALTIME/[.,]/}
    took=$((10#$end - 10#$start))
    total=$((total + took))
    if [ "$best" -eq 0 ] || [ "$took" -lt "$best" ]; then best=$took; fi
  done
  cmp -s "$work/out.bin" "$work/image.bin" || { echo "$1: wrong output" >&2; exit 1; }
  echo "$((total / runs)) $best"
}

read -r ours ours_best < <(time_runs "$cli" convert "$work/image.hex" "$work/out.bin")
read -r objcopy objcopy_best < <(time_runs objcopy -I ihex -O binary "$work/image.hex" "$work/out.bin")
read -r srec srec_best < <(time_runs srec_cat "$work/image.hex" -intel -o "$work/out.bin" -binary)

awk -v ours="$ours" -v oursBest="$ours_best" -v objcopy="$objcopy" -v objcopyBest="$objcopy_best" \
    -v srec="$srec" -v srecBest="$srec_best" -v runs="$runs" 'BEGIN {
  printf "%-34s %10s %10s   (%d runs each)\n", "2 MiB image, HEX to binary", "mean ms", "best ms", runs
  printf "%-34s %10.2f %10.2f\n", "korvex715car-cli convert", ours / 1000, oursBest / 1000
  printf "%-34s %10.2f %10.2f\n", "objcopy -I ihex -O binary", objcopy / 1000, objcopyBest / 1000
  printf "%-34s %10.2f %10.2f\n", "srec_cat -intel -o -binary", srec / 1000, srecBest / 1000
  printf "objcopy / convert: %.2f times on the mean, %.2f on the best (goal: at least 3)\n", objcopy / ours, objcopyBest / oursBest
  printf "srec_cat / convert: %.2f times on the mean\n", srec / ours
}'

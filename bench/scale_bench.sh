#!/usr/bin/env bash
# Growth with the number of cases: Descriptives (which holds no case), the
# independent t-test (a pair procedure, which gathers its pairs in the value
# store) and Mann-Whitney (which sorts them, on disk beyond the budget) over 1 000 000, 10 000 000 and 100 000 000 cases of a group code G
# (1 or 2) and a measure Y with one decimal. Each size's file is a block of
# 1 000 000 lines repeated, used, and deleted with its ORDINEX.TMP before the next.
#
#   bench/scale_bench.sh [BUILD_DIR] [CASES...]
#
# Prints the load average, then one line per job: cases, elapsed and CPU
# seconds, peak resident memory, the report's first lines (so a lack of memory
# shows) and the sorted runs left beside ORDINEX.TMP (none expected).
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-bench}")"
shift 1 2>/dev/null
sizes="${*:-1000000 10000000 100000000}"

[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DORDINEX_BENCH=ON >/dev/null
cmake --build "$build" -j 2 --target ordinex make_option_file >/dev/null || exit 1

work="${ORDINEX_BENCH_DIR:-/tmp/ordinex-bench}/scale"
mkdir -p "$work/data"
cd "$work" || exit 1
"$build/make_option_file" "$root/resources/options.def" "$work/ORDINEX.DEF" "dataDirectory=data" \
  ttestIndependent=1 ttestGroup1=1 ttestGroup2=2 >/dev/null
printf 'FO<Enter>\nVC<Ctrl-X><Enter>\nDD\nFQ\n' > descriptives.keys
printf 'FO<Enter>\nVCXY<Enter>\nCT<F10>\nFQ\n' > ttest.keys
printf 'FO<Enter>\nVCXY<Enter>\nNM<F10>\nFQ\n' > mann-whitney.keys
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

for n in $sizes; do
  rm -f data/*.csv
  # A block of 1 000 000 lines, repeated: awk alone would take many minutes.
  [ -f block.txt ] || awk 'BEGIN { s = 12345
    for (i = 0; i < 1000000; i++) { s = (s * 69069 + 1) % 4294967296
      printf "%d,%.1f\n", 1 + int(s / 65536) % 2, int(s / 256) % 100000 / 100 } }' > block.txt
  { echo "G,Y"; for ((k = 0; k < n / 1000000; k++)); do cat block.txt; done; } > data/scale.csv
  bytes=$(stat -c %s data/scale.csv)
  for job in descriptives ttest mann-whitney; do
    rm -f ORDINEX.LST
    /usr/bin/time -o time.txt -f "%e %U %S %M" env -u ORDINEX_MEMORY_MB ORDINEX_HOME="$work" "$build/ordinex" \
      --keys "$job.keys" \
      >/dev/null 2>&1
    read -r e u s m < <(tail -1 time.txt)
    printf '%-12s %11d cases %6.0f MB of text: %7.2f s elapsed %7.2f s CPU %8.1f MB peak | %s | runs left %d\n' \
      "$job" "$n" "$(echo "$bytes / 1048576" | bc -l)" "$e" "$(echo "$u + $s" | bc -l)" \
      "$(echo "$m / 1024" | bc -l)" \
      "$(tr -d '\r' < ORDINEX.LST | grep -E 'cases,|memory|sort file|Mean|t-value|^ *[0-9]' | head -6 | tr -s ' ' | tr '\n' ';')" \
      "$(find . -maxdepth 1 -name 'ORDINEX-RUN*' | wc -l)"
  done
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
  rm -f data/scale.csv ORDINEX.TMP
done
rm -f block.txt

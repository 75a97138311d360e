#!/usr/bin/env bash
# Every pair procedure over 1 000 000 and 10 000 000 cases, whole process:
# elapsed and CPU seconds and peak resident memory (/usr/bin/time), with the
# load average before and after. Three data sets, each a block of 1 000 000
# lines repeated, used by its jobs and deleted with its ORDINEX.TMP:
#   groups: G (codes 1 to 6) and a measure Y with one decimal;
#   pair: X and Y, two measures with two decimals;
#   categories: R (1 to 6) and C (1 to 4).
#
#   bench/pair_scale_bench.sh [BUILD_DIR] [CASES...]
#
# ORDINEX_BIN=DIR runs the ordinex and make_option_file found in DIR instead
# of building (a copy of an earlier build, for a before-and-after table).
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-bench}")"
shift 1 2>/dev/null
sizes="${*:-1000000 10000000}"

if [ -n "${ORDINEX_BIN:-}" ]; then
  bin="$(realpath "$ORDINEX_BIN")"
else
  [ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
  cmake --build "$build" -j 2 --target ordinex make_option_file >/dev/null || exit 1
  bin="$build"
fi

work="${ORDINEX_BENCH_DIR:-/tmp/ordinex-bench}/pair-scale-$$"
mkdir -p "$work"
cd "$work" || exit 1
trap 'rm -rf "$work"' EXIT

# job name, data set, options, keys after the open. "open" only opens the
# file: the peak memory of the opening, which every job shares.
jobs=(
  "open|groups||"
  "open|pair||"
  "open|categories||"
  "crosstab|categories|crosstabContents=Yes crosstabContentList=ALL crosstabStatistics=Yes crosstabStatisticList=ALL|VCXY<Enter>\nDC<F10>"
  "regression|pair||VCXY<Enter>\nCR<F10>"
  "ttest-independent|groups|ttestIndependent=1 ttestGroup1=1 ttestGroup2=2|VCXY<Enter>\nCT<F10>"
  "ttest-paired|pair|ttestIndependent=0|VCXY<Enter>\nCT<F10>"
  "sign|pair||VCXY<Enter>\nNS<F10>"
  "means|groups||VCXY<Enter>\nDM"
  "oneway|groups|onewayRangeLow=1 onewayRangeHigh=6 onewayDescriptives=Yes|VCXY<Enter>\nCO<F10>"
  "mann-whitney|groups|mwGroup1=1 mwGroup2=2|VCXY<Enter>\nNM<F10>"
)

block() {
  case "$1" in
    groups) awk 'BEGIN { s = 12345; for (i = 0; i < 1000000; i++) { s = (s * 69069 + 1) % 4294967296
      printf "%d,%.1f\n", 1 + int(s / 65536) % 6, int(s / 256) % 100000 / 100 } }' ;;
    pair) awk 'BEGIN { s = 777; for (i = 0; i < 1000000; i++) { s = (s * 69069 + 1) % 4294967296
      x = int(s / 256) % 10000 / 100; printf "%.2f,%.2f\n", x, x / 2 + int(s / 65536) % 3000 / 100 } }' ;;
    categories) awk 'BEGIN { s = 99; for (i = 0; i < 1000000; i++) { s = (s * 69069 + 1) % 4294967296
      printf "%d,%d\n", 1 + int(s / 65536) % 6, 1 + int(s / 4096) % 4 } }' ;;
  esac
}
header() { case "$1" in groups) echo "G,Y" ;; pair) echo "X,Y" ;; categories) echo "R,C" ;; esac; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for n in $sizes; do
  for data in groups pair categories; do
    mkdir -p "home-$data/data"
    block "$data" > block.txt
    { header "$data"; for ((k = 0; k < n / 1000000; k++)); do cat block.txt; done; } > "home-$data/data/$data.csv"
    rm -f block.txt
    for job in "${jobs[@]}"; do
      IFS='|' read -r name set options keys <<< "$job"
      [ "$set" = "$data" ] || continue
      home="$work/home-$data"
      # shellcheck disable=SC2086
      "$bin/make_option_file" "$root/resources/options.def" "$home/ORDINEX.DEF" "dataDirectory=data" \
        $options >/dev/null
      printf 'FO<Enter>\n%b\nFQ\n' "$keys" > "$home/job.keys"
      rm -f "$home/ORDINEX.LST"
      (cd "$home" && /usr/bin/time -o "$work/time.txt" -f "%e %U %S %M" env ORDINEX_HOME="$home" \
        "$bin/ordinex" --keys job.keys >/dev/null 2>&1)
      read -r e u s m < <(tail -1 "$work/time.txt")
      printf '%-18s %9d cases: %6.2f s elapsed %6.2f s CPU %7.1f MB peak | %s\n' "$name" "$n" "$e" \
        "$(echo "$u + $s" | bc -l)" "$(echo "$m / 1024" | bc -l)" \
        "$(tr -d '\r' < "$home/ORDINEX.LST" | grep -E 'memory|interrupt|Total|Z =|Mean|Between|R =' |
           head -2 | tr -s ' ' | tr '\n' ';')"
    done
    rm -rf "home-$data"
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

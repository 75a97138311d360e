#!/usr/bin/env bash
# Resampling benchmark: B = 20 000 bootstrap samples of the mean of 1 000 values
# and of Kendall's tau-b of 200 pairs, whole jobs (reading the file to the last
# report line) of the program (headless, `ordinex --keys /B`, Bootstrap menu)
# and of R's boot package (Debian's r-cran-boot) on the same files in the same run.
#
#   bench/simulation_bench.sh [BUILD_DIR] [RUNS]
#
# The files are written once by awk into $ORDINEX_BENCH_DIR/simulation (default
# /tmp/ordinex-bench/simulation). Prints one line per job: the median elapsed
# time over RUNS runs, its CPU time and the peak resident memory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-bench}"
runs="${2:-3}"

[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DORDINEX_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target ordinex make_option_file >/dev/null

base="${ORDINEX_BENCH_DIR:-/tmp/ordinex-bench}"
work="$base/simulation"
mkdir -p "$work/data"
[ -f "$work/data/mean.dat" ] || awk 'BEGIN { srand(20261213); print "A"
  for (i = 0; i < 1000; i++) printf "%.2f\n", rand() * 100 }' > "$work/data/mean.dat"
[ -f "$work/data/tau.dat" ] || awk 'BEGIN { srand(20261214); print "A,B"
  for (i = 0; i < 200; i++) { a = rand() * 100; printf "%.2f,%.2f\n", a, a + rand() * 60 } }' > "$work/data/tau.dat"

measure() {
  local label="$1"; shift
  : > "$work/times.txt"
  for i in $(seq "$runs"); do
    /usr/bin/time -o "$work/time.txt" -f "%e %U %S %M" "$@" >/dev/null 2>&1 || true
    tail -1 "$work/time.txt" >> "$work/times.txt"
  done
  sort -n "$work/times.txt" | sed -n "$(( (runs + 1) / 2 ))p" |
    awk -v l="$label" '{ printf "%-34s %8.2f s elapsed %7.2f s CPU %9d KB\n", l, $1, $2 + $3, $4 }'
}

# name, file, marks in the chooser, menu letter, options
ordinex() {
  mkdir -p "$work/$1"
  cp "$work/data/$2" "$work/$1/"
  "$build/make_option_file" "$root/resources/options.def" "$work/$1/ORDINEX.DEF" \
    "dataDirectory=$work/$1" simSamplings=20000 simSeed=12345 simDescriptive=Yes \
    simConfidence=Yes "${@:5}" >/dev/null
  printf 'FO<Enter>\nVC%s<Enter>\nB%s<F10>\nFQ\n' "$3" "$4" > "$work/$1/run.keys"
  (cd "$work/$1" && measure "ordinex $1" env ORDINEX_HOME="$work/$1" "$build/ordinex" --keys run.keys /B)
  grep -E "Using|=|95.0%" "$work/$1/ORDINEX.LST" | head -4
}

ordinex mean mean.dat 'x' U simUnivariateEstimator=21
ordinex tau-b tau.dat 'xy' B simEstimator=2

cat > "$work/mean.R" <<R
library(boot); set.seed(1); x <- read.csv("$work/data/mean.dat")\$A
b <- boot(x, function(d, i) mean(d[i]), R = 20000); print(b); print(boot.ci(b, type = c("perc", "bca")))
R
measure "R boot mean" Rscript "$work/mean.R"
cat > "$work/tau.R" <<R
library(boot); set.seed(1); d <- read.csv("$work/data/tau.dat")
b <- boot(d, function(d, i) cor(d\$A[i], d\$B[i], method = "kendall"), R = 20000); print(b)
print(boot.ci(b, type = c("perc", "bca")))
R
measure "R boot tau-b" Rscript "$work/tau.R"

#!/usr/bin/env bash
# Nonparametric tests benchmark: whole jobs, from reading the data file to the
# result, of the program (headless, `ordinex --keys`) and of its peers run on
# the same file in the same run: PSPP's NPAR TESTS for each test it has, R's
# wilcox.test and SciPy's mannwhitneyu for Mann-Whitney (PSPP has neither the
# two-sample Kolmogorov-Smirnov nor the Moses test). Then the association
# matrix of 10 by 10 variables with Kendall's tau-b.
#
#   bench/npar_bench.sh [BUILD_DIR] [RUNS]
#
# The grouped file (1 000 000 cases: a code G of 1..3, a test value A and a
# second measure B near A) is written once into $ORDINEX_BENCH_DIR/npar
# (default /tmp/ordinex-bench/npar). Prints one line per job: the median
# elapsed time over RUNS runs and the peak resident memory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-bench}"
runs="${2:-3}"

[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DORDINEX_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target ordinex make_option_file >/dev/null

base="${ORDINEX_BENCH_DIR:-/tmp/ordinex-bench}"
work="$base/npar"
mkdir -p "$work/data" "$work/matrix/data"
data="$work/data/npar.dat"
[ -f "$data" ] || awk 'BEGIN { srand(20261213); print "G,A,B"
  for (i = 0; i < 1000000; i++) { a = rand() * 100
    printf "%d,%.2f,%.2f\n", 1 + int(rand() * 3), a, a + rand() * 10 - 4.5 } }' > "$data"
"$build/make_option_file" "$root/resources/options.def" "$work/ORDINEX.DEF" "dataDirectory=data"

# The run with the median elapsed time of RUNS runs of a command: elapsed
# seconds, CPU seconds (user + system) and peak resident KB.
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

ordinex() {  # name, the menu letters of the command (its dialog accepted with F10), marks
  printf 'FO<Enter>\nVC%s<Enter>\nN%s<F10>\nFQ\n' "$3" "$2" > "$work/$1.keys"
  (cd "$work" && measure "ordinex $1" env ORDINEX_HOME="$work" "$build/ordinex" --keys "$1.keys")
}

pspp_job() {  # name, the NPAR TESTS subcommand
  cat > "$work/$1.sps" <<SPS
GET DATA /TYPE=TXT /FILE='$data' /ARRANGEMENT=DELIMITED /DELCASE=LINE /FIRSTCASE=2
  /DELIMITERS=',' /VARIABLES=G F1.0 A F8.2 B F8.2.
NPAR TESTS $2.
SPS
  measure "pspp $1" pspp "$work/$1.sps"
}

printf 'FO<Enter>\nFQ\n' > "$work/open.keys"
(cd "$work" && measure "ordinex open the file only" env ORDINEX_HOME="$work" "$build/ordinex" --keys open.keys)

# Mark G as x and A as y (grouped tests), or A as x and B as y (paired tests).
ordinex mann-whitney M 'xy'
pspp_job mann-whitney '/M-W = A BY G(1,2)'
cat > "$work/mw.R" <<R
d <- read.csv("$data"); print(wilcox.test(d\$A[d\$G == 1], d\$A[d\$G == 2], exact = FALSE, correct = FALSE))
R
measure "R wilcox.test" Rscript "$work/mw.R"
cat > "$work/mw.py" <<PY
import numpy as np
from scipy.stats import mannwhitneyu
d = np.loadtxt("$data", delimiter=",", skiprows=1)
print(mannwhitneyu(d[d[:, 0] == 1, 1], d[d[:, 0] == 2, 1], use_continuity=False, method="asymptotic"))
PY
if /usr/bin/python3 -c 'import scipy' 2>/dev/null; then measure "SciPy mannwhitneyu" /usr/bin/python3 "$work/mw.py"; fi

ordinex wilcoxon W '<Space>xy'
pspp_job wilcoxon '/WILCOXON = A WITH B (PAIRED)'
ordinex sign S '<Space>xy'
pspp_job sign '/SIGN = A WITH B (PAIRED)'
ordinex kolmogorov-smirnov K 'xy'
ordinex moses O 'xy'
ordinex kruskal-wallis R 'xy'
pspp_job kruskal-wallis '/K-W = A BY G(1,3)'
ordinex median D 'xy'
pspp_job median '/MEDIAN = A BY G(1,2)'

# The association matrix: ten variables in both lists, Kendall's tau-b. Five
# columns are codes of 1 to 5 (counted from the crosstab table), five are
# measures with two decimals (the pair count by sorting).
m="$work/matrix"
[ -f "$m/data/matrix.dat" ] || awk 'BEGIN { srand(7); print "V1,V2,V3,V4,V5,V6,V7,V8,V9,V10"
  for (i = 0; i < 1000000; i++) { a = rand()
    for (v = 1; v <= 10; v++) { x = a + rand()
      printf (v <= 5 ? "%d" : "%.2f") (v < 10 ? "," : "\n"), v <= 5 ? 1 + int(x * 2.5) : x * 50 } } }' \
  > "$m/data/matrix.dat"
"$build/make_option_file" "$root/resources/options.def" "$m/ORDINEX.DEF" "dataDirectory=data" \
  "nparMatrixEstimator=2"
printf 'FO<Enter>\nVC<Ctrl-Z><Enter>\nNN<F10>\nFQ\n' > "$m/matrix.keys"
(cd "$m" && measure "ordinex matrix 10 x 10 tau-b" env ORDINEX_HOME="$m" "$build/ordinex" --keys matrix.keys)

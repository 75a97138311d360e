#!/usr/bin/env bash
# Frequencies and Regression benchmark: whole headless runs of the program
# (open the text file, mark the variables, run the procedure, quit) beside the
# same jobs in PSPP, on 1 000 000 cases. Prints elapsed time, CPU time and
# peak resident memory of every run, then the median of each job.
#
#   bench/frequencies_regression_bench.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR (default build-bench) must hold ordinex and make_option_file. The
# data and program directories live in $ORDINEX_BENCH_DIR/freqregr (default
# /tmp/ordinex-bench/freqregr):
#   categories.dat  C1 (1..5), C2 (1..12), C3 (0..99): Frequencies with the
#                   table and the statistics block of every variable;
#   pair.dat        X (two decimals) and Y = 3 + 2X + noise: Regression of Y on X.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-bench}"
runs="${2:-5}"
cases=1000000
work="${ORDINEX_BENCH_DIR:-/tmp/ordinex-bench}/freqregr"
mkdir -p "$work/freq/data" "$work/regr/data"

[ -f "$work/freq/data/categories.dat" ] || /usr/bin/python3 - "$work" "$cases" <<'PY'
import random, sys
work, n = sys.argv[1], int(sys.argv[2])
rnd = random.Random(20261213)
with open(f"{work}/freq/data/categories.dat", "w") as f:
    f.write("C1,C2,C3\n")
    for _ in range(n):
        f.write(f"{rnd.randint(1, 5)},{rnd.randint(1, 12)},{rnd.randint(0, 99)}\n")
with open(f"{work}/regr/data/pair.dat", "w") as f:
    f.write("X,Y\n")
    for _ in range(n):
        x = rnd.uniform(0, 100)
        f.write(f"{x:.2f},{3 + 2 * x + rnd.gauss(0, 10):.2f}\n")
PY

for job in freq regr; do
  "$build/make_option_file" "$root/resources/options.def" "$work/$job/ORDINEX.DEF" "dataDirectory=data"
done
# Open the only file; mark every variable x and run Frequencies (its dialog
# accepted as it stands) ...
printf 'FO<Enter>\nVC<Ctrl-X><Enter>\nDF<F10>\nFQ\n' > "$work/freq/run.keys"
# ... or mark X as x and Y as y and run Regression.
printf 'FO<Enter>\nVCXY<Enter>\nCR<F10>\nFQ\n' > "$work/regr/run.keys"

cat > "$work/freq/run.sps" <<SPS
GET DATA /TYPE=TXT /FILE='$work/freq/data/categories.dat' /ARRANGEMENT=DELIMITED
  /DELIMITERS=',' /FIRSTCASE=2 /VARIABLES=C1 F8.0 C2 F8.0 C3 F8.0.
FREQUENCIES /VARIABLES=C1 C2 C3 /FORMAT=AVALUE TABLE
  /STATISTICS=MEAN SEMEAN MEDIAN MODE STDDEV VARIANCE KURTOSIS SKEWNESS RANGE MINIMUM MAXIMUM SUM.
SPS
cat > "$work/regr/run.sps" <<SPS
GET DATA /TYPE=TXT /FILE='$work/regr/data/pair.dat' /ARRANGEMENT=DELIMITED
  /DELIMITERS=',' /FIRSTCASE=2 /VARIABLES=X F8.2 Y F8.2.
REGRESSION /VARIABLES=X /DEPENDENT=Y /STATISTICS=DEFAULTS CI(95).
SPS

results="$work/results.txt"
: > "$results"
for job in freq regr; do
  cd "$work/$job"
  for i in $(seq "$runs"); do
    rm -f ORDINEX.LST
    /usr/bin/time -f "$job ordinex %e %U %S %M" -a -o "$results" \
      env ORDINEX_HOME="$work/$job" "$build/ordinex" --keys run.keys >/dev/null || true
    /usr/bin/time -f "$job pspp %e %U %S %M" -a -o "$results" \
      pspp run.sps -o "$work/$job/pspp.txt" >/dev/null
  done
done
cat "$results"
echo "median per job and program: elapsed s, CPU s, peak resident KB"
/usr/bin/python3 - "$results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    job, prog, e, u, s, m = line.split()
    rows.setdefault((job, prog), []).append((float(e), float(u) + float(s), int(m)))
for job in ("freq", "regr"):
    got = {}
    for prog in ("ordinex", "pspp"):
        r = rows[(job, prog)]
        got[prog] = [statistics.median(x[i] for x in r) for i in range(3)]
        print(job, prog, *got[prog])
    o, p = got["ordinex"], got["pspp"]
    print(f"{job}: elapsed ratio {p[0] / o[0]:.1f}, CPU ratio {p[1] / max(o[1], 0.01):.1f}, "
          f"memory ratio {p[2] / o[2]:.1f}")
PY
echo "Reports of the last runs:"
tr -d '\r' < "$work/freq/ORDINEX.LST" | sed -n '/FREQUENCIES: C1/,/^---/p' | head -30
tr -d '\r' < "$work/regr/ORDINEX.LST" | sed -n '/REGRESSION/,/^---/p'

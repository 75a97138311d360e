#!/usr/bin/env bash
# Opening a 1 000 000-case SPSS .sav file and describing it, in whole runs:
# the program (headless: File/Open file, mark all, Descriptives, Quit) beside
# PSPP (GET FILE + DESCRIPTIVES) and R (foreign::read.spss + n, mean, sd, min
# and max of each variable), taken in turns in the same loop. Prints each
# run's elapsed and CPU (user + system) time and peak memory (maximum resident
# set), then the medians and the ratios, and the report lines of the program's
# last run.
#
#   bench/readstat_bench.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build-bench; the data and the program directory live in
# $ORDINEX_BENCH_DIR/readstat (default /tmp/ordinex-bench/readstat). PSPP writes
# the .sav file once: 10 numeric variables of the kinds of the text benchmark.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build-bench}")"
runs="${2:-3}"

cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target ordinex make_option_file >/dev/null

work="${ORDINEX_BENCH_DIR:-/tmp/ordinex-bench}/readstat"
mkdir -p "$work/data"
cd "$work"
if [ ! -f data/bench.sav ]; then
  cat > make.sps <<'SPS'
SET SEED=20261213.
INPUT PROGRAM.
LOOP #i = 1 TO 1000000.
COMPUTE A = TRUNC(RV.UNIFORM(0, 1000)).
COMPUTE B = RND(RV.NORMAL(50, 10) * 10) / 10.
COMPUTE C = RND(RV.UNIFORM(0, 100) * 100) / 100.
COMPUTE D = RND(RV.NORMAL(0, 25) * 10) / 10.
COMPUTE E = TRUNC(RV.UNIFORM(1, 6)).
COMPUTE F = RND(RV.NORMAL(170, 9) * 10) / 10.
COMPUTE G = RND(RV.NORMAL(70, 12) * 100) / 100.
COMPUTE H = TRUNC(RV.UNIFORM(0, 100)).
COMPUTE I = RND(RV.UNIFORM(-50, 50) * 10) / 10.
COMPUTE J = RND(RV.NORMAL(100, 15) * 100) / 100.
END CASE.
END LOOP.
END FILE.
END INPUT PROGRAM.
FORMATS A E H (F3.0) B D F I (F6.1) C G J (F7.2).
SAVE OUTFILE='data/bench.sav'.
SPS
  pspp -o /dev/null make.sps >/dev/null
fi
"$build/make_option_file" "$root/resources/options.def" "$work/ORDINEX.DEF" "dataDirectory=data"
# File/Open file, the file under the cursor (the first after ".."); Variables/
# Choose X - Y, mark every variable x and leave; Describe/Descriptives; File/Quit.
printf 'FO<Enter>\nVC<Ctrl-X><Enter>\nDD\nFQ\n' > describe.keys
printf "GET FILE='data/bench.sav'.\nDESCRIPTIVES ALL.\n" > describe.sps
cat > describe.R <<'R'
x <- foreign::read.spss("data/bench.sav", to.data.frame = TRUE)
s <- sapply(x, function(v) c(n = sum(!is.na(v)), mean = mean(v, na.rm = TRUE),
                              sd = sd(v, na.rm = TRUE), min = min(v, na.rm = TRUE),
                              max = max(v, na.rm = TRUE)))
print(t(s), digits = 6)
R

results="$work/results.txt"
: > "$results"
for i in $(seq "$runs"); do
  rm -f ORDINEX.LST
  /usr/bin/time -f "ordinex %e %U %S %M" -a -o "$results" \
    env ORDINEX_HOME="$work" "$build/ordinex" --keys describe.keys >/dev/null
  /usr/bin/time -f "pspp %e %U %S %M" -a -o "$results" \
    pspp -O format=txt -o pspp.txt describe.sps >/dev/null
  /usr/bin/time -f "R %e %U %S %M" -a -o "$results" Rscript describe.R > r.txt
done
python3 - "$results" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    name, wall, user, system, kb = line.split()
    runs.setdefault(name, []).append((float(wall), float(user) + float(system), int(kb)))
wall = {n: statistics.median(w for w, _, _ in r) for n, r in runs.items()}
cpu = {n: statistics.median(c for _, c, _ in r) for n, r in runs.items()}
for n, r in runs.items():
    print(f"{n:8} elapsed " + ", ".join(f"{w:.2f}" for w, _, _ in r) +
          f" s (median {wall[n]:.2f}); CPU median {cpu[n]:.2f} s; "
          f"peak {max(k for _, _, k in r) / 1024:.0f} MB")
for peer in ("pspp", "R"):
    print(f"{peer} / ordinex: elapsed {wall[peer] / wall['ordinex']:.1f}, "
          f"CPU {cpu[peer] / cpu['ordinex']:.1f}")
PY
echo "Report of the program's last run:"
tr -d '\r' < ORDINEX.LST | sed -n '/translated/,$p'
echo "PSPP:"; sed -n '/Descriptive/,$p' pspp.txt
echo "R:"; cat r.txt

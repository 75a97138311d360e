#!/usr/bin/env bash
# Descriptives benchmark: one headless run of the program that opens the
# 1 000 000-case x 10-variable text file, marks all ten variables and runs
# Descriptives, then quits. Prints the elapsed time and the peak memory (maximum
# resident set) of each run, and the report lines of the last run. A run that
# only opens the file and quits is timed as well, so the share of Descriptives
# can be told apart from the translation of the text file.
#
#   bench/descriptives_bench.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build-bench (the benchmark build of README.md);
# the data and the program directory live in $ORDINEX_BENCH_DIR/descriptives
# (default /tmp/ordinex-bench/descriptives).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-bench}"
runs="${2:-5}"

cmake -S "$root" -B "$build" -G Ninja -DORDINEX_BENCH=ON >/dev/null
cmake --build "$build" --target ordinex make_option_file make_text_data >/dev/null

work="${ORDINEX_BENCH_DIR:-/tmp/ordinex-bench}/descriptives"
mkdir -p "$work/data"
[ -f "$work/data/bench.dat" ] || "$build/make_text_data" "$work/data/bench.dat"
# The Data disk option is relative to the program directory, which is also the
# working directory (ORDINEX.TMP and the report file are written there).
"$build/make_option_file" "$root/resources/options.def" "$work/ORDINEX.DEF" "dataDirectory=data"

# File/Open file, take the file under the cursor (the first after ".."); Variables/
# Choose X - Y, mark every variable x and leave; Describe/Descriptives; File/Quit.
cat > "$work/descriptives.keys" <<'KEYS'
FO<Enter>
VC<Ctrl-X><Enter>
DD
FQ
KEYS

printf 'FO<Enter>\nFQ\n' > "$work/open.keys"

cd "$work"
for keys in open descriptives; do
  for i in $(seq "$runs"); do
    rm -f ORDINEX.LST
    /usr/bin/time -f "$keys run $i: %e s elapsed (%U user, %S system), %M KB peak resident" \
      env ORDINEX_HOME="$work" "$build/ordinex" --keys "$keys.keys" >/dev/null || true
  done
done
echo "Report of the last run:"
tr -d '\r' < ORDINEX.LST | sed -n '/DESCRIPTIVE/,/^---/p'

#!/usr/bin/env bash
# Means, t-test and correlation benchmark: whole headless runs of the program
# (open the text file, choose the variables, run one command, quit) against
# PSPP doing the same job on the same file, each timed with /usr/bin/time
# (elapsed time and peak resident memory).
#
#   bench/compare_bench.sh [BUILD_DIR] [RUNS]
#
# The data are drawn from the 1 000 000-case file of make_text_data and kept in
# $ORDINEX_BENCH_DIR/compare (default /tmp/ordinex-bench/compare): one file per
# job, holding only the job's columns, so that every variable of it is chosen.
# The 50-by-50 correlation matrix runs once (PSPP takes minutes over it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-bench}"
runs="${2:-3}"

cmake -S "$root" -B "$build" -G Ninja -DORDINEX_BENCH=ON >/dev/null
cmake --build "$build" -j 2 --target ordinex make_option_file make_text_data >/dev/null

work="${ORDINEX_BENCH_DIR:-/tmp/ordinex-bench}/compare"
mkdir -p "$work"
cd "$work"
[ -f source.dat ] || "$build/make_text_data" source.dat
# groups: G = V1 mod 3 + 1 (three groups) with the measure V2; paired: V2 with V4;
# six: V2 to V7; fifty: the ten columns five times, each copy shifted by a
# different amount so that no two columns are equal.
make_data() {
  local name="$1" program="$2"
  [ -f "data-$name/$name.csv" ] && return
  mkdir -p "data-$name"
  awk -F, "NR > 2 { $program }" source.dat > "data-$name/$name.tmp"
  mv "data-$name/$name.tmp" "data-$name/$name.csv"
}
make_data groups 'if (NR == 3) print "G,Y"; print ($1 % 3) + 1 "," $2'
make_data paired 'if (NR == 3) print "X,Y"; print $2 "," $4'
make_data six 'if (NR == 3) print "V2,V3,V4,V5,V6,V7"; print $2 "," $3 "," $4 "," $5 "," $6 "," $7'
make_data fifty 'if (NR == 3) { h = ""; for (k = 0; k < 5; k++) for (i = 1; i <= 10; i++) h = h (h == "" ? "" : ",") "C" (k * 10 + i); print h }
  s = ""; for (k = 0; k < 5; k++) for (i = 1; i <= 10; i++) s = s (s == "" ? "" : ",") ($i + k * i); print s'

# job name, data set, option overrides, key script after the open, PSPP
# commands, variable names, and the number of runs
run_job() {
  local job="$1" data="$2" options="$3" keys="$4" pspp_cmd="$5" names="$6" n="${7:-$runs}"
  local home="$work/home-$job"
  mkdir -p "$home"
  # The Data disk option is relative to the program directory, the working directory.
  ln -sfn "$work/data-$data" "$home/data"
  # shellcheck disable=SC2086
  "$build/make_option_file" "$root/resources/options.def" "$home/ORDINEX.DEF" \
    "dataDirectory=data" $options
  printf 'FO<Enter>\n%s\nFQ\n' "$keys" > "$home/job.keys"
  printf 'DATA LIST LIST (",") FILE="%s" SKIP=1 /%s.\n%s\n' \
    "$work/data-$data/$data.csv" "$names" "$pspp_cmd" > "$home/job.sps"
  local fmt="%e s elapsed, %U s user + %S s system, %M KB peak"
  for i in $(seq "$n"); do
    rm -f "$home/ORDINEX.LST"
    (cd "$home" && /usr/bin/time -f "$job ordinex run $i: $fmt" \
      env ORDINEX_HOME="$home" "$build/ordinex" --keys job.keys >/dev/null) || true
    /usr/bin/time -f "$job pspp run $i: $fmt" \
      pspp -O format=txt -o "$home/pspp.txt" "$home/job.sps" >/dev/null || true
  done
}

run_job oneway groups "onewayRangeLow=1 onewayRangeHigh=3 onewayDescriptives=Yes" \
  "VCXY<Enter>CO<F10>" "ONEWAY Y BY G /STATISTICS DESCRIPTIVES." "G Y"
run_job ttest-independent groups "ttestIndependent=1 ttestGroup1=1 ttestGroup2=2" \
  "VCXY<Enter>CT<F10>" "T-TEST GROUPS=G(1,2) /VARIABLES=Y." "G Y"
run_job ttest-paired paired "ttestIndependent=0" \
  "VCXY<Enter>CT<F10>" "T-TEST PAIRS=X WITH Y (PAIRED)." "X Y"
run_job correlation-six six "corrExactProb=Yes" \
  "VC<Ctrl-Z><Enter>CC<F10>" "CORRELATIONS /VARIABLES=V2 TO V7." "V2 V3 V4 V5 V6 V7"
run_job correlation-fifty fifty "corrExactProb=Yes" \
  "VC<Ctrl-Z><Enter>CC<F10>" "CORRELATIONS /VARIABLES=C1 TO C50." "$(seq -f 'C%g' 1 50 | tr '\n' ' ')" 1

#!/usr/bin/env bash
# Whole jobs of the program beside the same jobs in PSPP, R and SciPy, in one
# run: each job from reading the text file to the last report line, timed by
# bench/time_run.cpp (elapsed seconds, CPU seconds, peak resident memory), RUNS
# alternating runs of each program, the median kept. Writes the table, with
# the load average before and after, between the markers of bench/README.md.
#
#   bench/compare_bench.sh [BUILD_DIR] [RUNS] [JOB...]
#
# The data (1 000 000 cases, and 100 000 for the Kendall jobs) are written once
# into $ORDINEX_BENCH_DIR/compare (default /tmp/ordinex-bench/compare).
# Peers missing from the machine are left out of the table.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-bench}")"
runs="${2:-3}"
shift 2 2>/dev/null || shift $#
only=" $* "

[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DORDINEX_BENCH=ON >/dev/null
cmake --build "$build" -j 2 --target ordinex make_option_file make_text_data time_run >/dev/null || exit 1

work="${ORDINEX_BENCH_DIR:-/tmp/ordinex-bench}/compare"
mkdir -p "$work"
cd "$work" || exit 1
[ -f source.dat ] || "$build/make_text_data" source.dat
# Each data set holds only its job's columns, cut from the 10-variable file:
# ten (V1..V10), six (V2..V7), groups (G = V1 mod 6 + 1, six groups, and the
# measure Y = V2), pair (X = V2, Y = V3 + X / 10), categories (R = V1 mod 6 + 1
# and C = V5 mod 4 + 1) and kendall (100 000 distinct X and Y, two codes).
make_data() {
  local name="$1" program="$2"
  [ -f "data-$name/$name.csv" ] && return
  mkdir -p "data-$name"
  awk -F, "$program" source.dat > "data-$name/$name.tmp" && mv "data-$name/$name.tmp" "data-$name/$name.csv"
}
make_data ten 'NR > 1'
make_data six 'NR == 2 { print "V2,V3,V4,V5,V6,V7" } NR > 2 { print $2 "," $3 "," $4 "," $5 "," $6 "," $7 }'
make_data groups 'NR == 2 { print "G,Y" } NR > 2 { print ($1 % 6) + 1 "," $2 }'
make_data pair 'NR == 2 { print "X,Y" } NR > 2 { printf "%s,%.2f\n", $2, $3 + $2 / 10 }'
make_data categories 'NR == 2 { print "R,C" } NR > 2 { print ($1 % 6) + 1 "," ($5 % 4) + 1 }'
make_data kendall 'NR == 2 { print "X,Y,U,V" } NR > 2 && NR <= 100002 {
  k = NR - 2; printf "%d.%02d,%.4f,%d,%d\n", k, NR % 97, k / 1000 + ($3 - 5) * 20 + (NR % 89) / 7919, 1 + $1 % 5, 1 + ($1 + int($2)) % 7 }'

results="$work/results.txt"
: > "$results"

# Runs a command once and appends "job program elapsed cpu peakKB"; a failed
# run is said on standard error and left out. The times are taken to the
# microsecond around the command alone (bench/time_run.cpp): the program's
# shortest jobs last a few hundredths of a second, of which a wrapper such as
# /usr/bin/time would add its own start, about 6 ms on this machine.
measure() {
  local job="$1" program="$2"; shift 2
  if "$build/time_run" "$work/time.txt" "$@" >"$work/out-$job-$program.txt" 2>&1; then
    tail -1 "$work/time.txt" |
      awk -v j="$job" -v p="$program" '{ printf "%s %s %.4f %.4f %d\n", j, p, $1, $2 + $3, $4 }' >> "$results"
  else
    echo "$job $program failed: $(tail -3 "$work/out-$job-$program.txt" | tr '\n' ' ')" >&2
  fi
}

have() { command -v "$1" >/dev/null 2>&1; }
scipy=""; /usr/bin/python3 -c 'import scipy' 2>/dev/null && scipy=yes

# job, data set, column names, options, keys after the open, PSPP commands,
# R commands on the data frame d ("" for none), SciPy lines on the array a.
job() {
  local name="$1" data="$2" names="$3" options="$4" keys="$5" pspp_cmd="$6" r_cmd="$7" py_cmd="${8:-}"
  [ "$only" = "  " ] || [[ "$only" == *" $name "* ]] || return 0
  local home="$work/home-$name" file="$work/data-$data/$data.csv" skip=1
  mkdir -p "$home"
  ln -sfn "$work/data-$data" "$home/data"
  # shellcheck disable=SC2086
  "$build/make_option_file" "$root/resources/options.def" "$home/ORDINEX.DEF" "dataDirectory=data" $options
  printf 'FO<Enter>\n%b\nFQ\n' "$keys" > "$home/job.keys"
  printf 'DATA LIST LIST (",") FILE="%s" SKIP=%d /%s.\n%s\n' "$file" "$skip" "$names" "$pspp_cmd" > "$home/job.sps"
  printf 'd <- read.csv("%s")\n%s\n' "$file" "$r_cmd" > "$home/job.R"
  printf 'import numpy as np\nfrom scipy import stats\na = np.loadtxt("%s", delimiter=",", skiprows=1)\n%b\n' "$file" "$py_cmd" > "$home/job.py"
  echo "== $name" >&2
  # Alternating: one run of each program in turn, RUNS times over.
  for i in $(seq "$runs"); do
    # ORDINEX_HOME is set for the run, not by a wrapper whose start would be timed.
    (cd "$home" && rm -f ORDINEX.LST && ORDINEX_HOME="$home" measure "$name" ordinex "$build/ordinex" --keys job.keys)
    [ -n "$pspp_cmd" ] && have pspp && measure "$name" pspp timeout 900 pspp -O format=txt -o "$home/pspp.txt" "$home/job.sps"
    [ -n "$r_cmd" ] && have Rscript && measure "$name" R timeout 900 Rscript "$home/job.R"
    [ -n "$py_cmd" ] && [ -n "$scipy" ] && measure "$name" SciPy timeout 900 /usr/bin/python3 "$home/job.py"
  done
}

load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

job descriptives ten "V1 TO V10" "" 'VC<Ctrl-X><Enter>\nDD' \
  "DESCRIPTIVES V1 TO V10." \
  'print(sapply(d, function(v) c(n = length(v), mean = mean(v), sd = sd(v), min = min(v), max = max(v))))'
# PSPP stops on an assertion for /CELLS=ALL: the cells it takes are named.
job crosstab categories "R C" \
  "crosstabContents=Yes crosstabContentList=ALL crosstabStatistics=Yes crosstabStatisticList=ALL" \
  'VCXY<Enter>\nDC<F10>' "CROSSTABS /TABLES=C BY R /CELLS=COUNT ROW COLUMN TOTAL EXPECTED RESIDUAL /STATISTICS=CHISQ PHI CC LAMBDA UC BTAU CTAU GAMMA D KAPPA ETA CORR." \
  't <- table(d$C, d$R); print(t); print(prop.table(t, 1)); print(prop.table(t, 2)); print(prop.table(t)); print(summary(t)); print(chisq.test(t))'
job pearson six "V2 TO V7" "corrExactProb=Yes" 'VC<Ctrl-Z><Enter>\nCC<F10>' \
  "CORRELATIONS /VARIABLES=V2 TO V7 /PRINT=TWOTAIL." \
  'r <- cor(d); n <- nrow(d); t <- r * sqrt((n - 2) / (1 - r^2)); print(r); print(2 * pt(-abs(t), n - 2))'
job frequencies categories "R C" "freqDescriptives=Yes freqPercentiles=Yes" 'VC<Ctrl-X><Enter>\nDF<F10>' \
  "FREQUENCIES /VARIABLES=R C /STATISTICS=ALL /PERCENTILES=25 50 75." \
  'for (v in d) { print(table(v)); print(summary(v)); m <- mean(v); s <- sd(v); print(c(var(v), s, s / sqrt(length(v)), mean((v - m)^3) / s^3, mean((v - m)^4) / s^4 - 3)); print(quantile(v, c(.25, .5, .75))) }'
job ttest groups "G Y" "ttestIndependent=1 ttestGroup1=1 ttestGroup2=2" 'VCXY<Enter>\nCT<F10>' \
  "T-TEST GROUPS=G(1,2) /VARIABLES=Y." \
  'print(t.test(d$Y[d$G == 1], d$Y[d$G == 2], var.equal = TRUE)); print(t.test(d$Y[d$G == 1], d$Y[d$G == 2]))'
job oneway groups "G Y" "onewayRangeLow=1 onewayRangeHigh=6 onewayDescriptives=Yes" 'VCXY<Enter>\nCO<F10>' \
  "ONEWAY Y BY G /STATISTICS DESCRIPTIVES." \
  'print(summary(aov(Y ~ factor(G), d))); print(tapply(d$Y, d$G, function(v) t.test(v)$conf.int))'
job regression pair "X Y" "" 'VCXY<Enter>\nCR<F10>' \
  "REGRESSION /VARIABLES=X /DEPENDENT=Y /STATISTICS=DEFAULTS CI(95)." \
  'm <- lm(Y ~ X, d); print(summary(m)); print(confint(m))'
job means groups "G Y" "onewayRangeLow=1 onewayRangeHigh=6" 'VCXY<Enter>\nDM' \
  "MEANS TABLES=Y BY G." \
  'print(tapply(d$Y, d$G, function(v) c(mean(v), sd(v), length(v))))'
job mann-whitney groups "G Y" "mwGroup1=1 mwGroup2=2" 'VCXY<Enter>\nNM<F10>' \
  "NPAR TESTS /M-W = Y BY G(1,2)." \
  'print(wilcox.test(d$Y[d$G == 1], d$Y[d$G == 2], exact = FALSE, correct = FALSE))'
job sign pair "X Y" "" 'VCXY<Enter>\nNS<F10>' \
  "NPAR TESTS /SIGN = X WITH Y (PAIRED)." \
  'print(binom.test(sum(d$X > d$Y), sum(d$X != d$Y)))'
job wilcoxon pair "X Y" "" 'VCXY<Enter>\nNW<F10>' \
  "NPAR TESTS /WILCOXON = X WITH Y (PAIRED)." \
  'print(wilcox.test(d$X, d$Y, paired = TRUE, exact = FALSE, correct = FALSE))'
job kruskal-wallis groups "G Y" "kwRangeLow=1 kwRangeHigh=6" 'VCXY<Enter>\nNR<F10>' \
  "NPAR TESTS /K-W = Y BY G(1,6)." \
  'print(kruskal.test(Y ~ G, d))'
# R's Kendall is quadratic in the cases and PSPP has none: SciPy's kendalltau,
# which sorts, is the peer.
job kendall kendall "X Y U V" "nparMatrixEstimator=2" 'VCXY<Enter>\nNN<F10>' "" "" \
  'print(stats.kendalltau(a[:, 0], a[:, 1]))'
# PSPP has no Kendall matrix of its own: its CROSSTABS gives tau-b of a pair of
# codes, the matrix's cells here.
job association-matrix categories "R C" "nparMatrixEstimator=2" 'VC<Ctrl-Z><Enter>\nNN<F10>' \
  "CROSSTABS /TABLES=R BY C /CELLS=NONE /STATISTICS=BTAU." ""

load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

# The table: each peer's time and memory as a ratio to the program's.
table="$work/table.md"
{
  echo "Taken $(date -u '+%d %B %Y %H:%M UTC') on $(nproc) cores, $runs alternating runs, median;"
  echo "load average (1, 5, 15 minutes) $load_before before and $load_after after."
  echo
  echo "| Job | ORDINEX elapsed, CPU, peak | PSPP | R | SciPy | PSPP / ORDINEX (elapsed, CPU, memory) | R / ORDINEX | SciPy / ORDINEX |"
  echo "|---|---|---|---|---|---|---|---|"
  awk '
    { key = $1 SUBSEP $2; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 }
      k = ++count[key]; e[key, k] = $3; c[key, k] = $4; m[key, k] = $5 }
    # The run of median elapsed time: its elapsed and CPU seconds and peak KB.
    function median(j, p,    key, i, t, best, below, same) {
      key = j SUBSEP p
      if (!(key in count)) return 0
      for (i = 1; i <= count[key]; i++) {
        below = 0
        for (t = 1; t <= count[key]; t++) if (e[key, t] < e[key, i] || (e[key, t] == e[key, i] && t < i)) below++
        if (below == int((count[key] - 1) / 2)) best = i
      }
      E = e[key, best]; C = c[key, best]; M = m[key, best]
      return 1
    }
    function cell(j, p) { return median(j, p) ? sprintf("%.3f s, %.3f s, %.1f MB", E, C, M / 1024) : "" }
    function ratio(j, p,    e0, c0, m0) {
      if (!median(j, "ordinex")) return ""
      e0 = E > 0 ? E : 0.0001; c0 = C > 0 ? C : 0.0001; m0 = M
      if (!median(j, p)) return ""
      return sprintf("%.0fx, %.0fx, %.1fx", E / e0, C / c0, M / m0)
    }
    END { for (i = 1; i <= n; i++) { j = order[i]
      printf "| %s | %s | %s | %s | %s | %s | %s | %s |\n", j, cell(j, "ordinex"), cell(j, "pspp"),
        cell(j, "R"), cell(j, "SciPy"), ratio(j, "pspp"), ratio(j, "R"), ratio(j, "SciPy") } }
  ' "$results"
} > "$table"
cat "$table"

readme="$root/bench/README.md"
if grep -q '^<!-- compare table -->$' "$readme"; then
  awk -v t="$table" '
    /^<!-- compare table -->$/ { print; while ((getline l < t) > 0) print l; skip = 1; next }
    /^<!-- end of compare table -->$/ { skip = 0 }
    !skip' "$readme" > "$readme.new" && mv "$readme.new" "$readme"
fi

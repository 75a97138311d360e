#!/usr/bin/env bash
# Writes the plant-growth sample in today's statistics formats with independent
# tools: PSPP writes .sav and .zsav; R's foreign::write.dta writes .dta; the
# readstat command converts PSPP's .sav into .por (ReadStat 1.1.8 cannot read
# the character table of PSPP 1.6's EXPORT) and the .dta into .xpt and .sas7bdat.
#   make_readstat_samples.sh growth.txt output-directory
# Debian packages: pspp, r-base-core with r-cran-foreign, readstat.
set -euo pipefail
in="$(realpath "$1")"; out="$(realpath "$2")"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
cd "$work"
# The cases without comments and header; a lost plant (NA) is HEIGHT 999,
# declared user-missing in the SPSS files.
grep -v '^\*' "$in" | tail -n +2 | tr '\t' ' ' | sed 's/ NA / 999 /' > body.txt
cat > growth.sps <<SPS
DATA LIST LIST FILE='body.txt' /FERT (F1.0) HEIGHT (F5.1) LEAVES (F2.0).
VARIABLE LABELS FERT 'Fertiliser' /HEIGHT 'Height after six weeks (cm)' /LEAVES 'Leaves'.
VALUE LABELS FERT 1 'none' 2 'organic' 3 'mineral'.
MISSING VALUES HEIGHT (999).
SAVE OUTFILE='$out/growth.sav'.
SAVE OUTFILE='$out/growth.zsav' /ZCOMPRESSED.
SPS
pspp -O format=txt -o /dev/null growth.sps
Rscript -e '
  g <- read.table(commandArgs(TRUE)[1], header = TRUE, comment.char = "*", na.strings = "NA")
  g$FERT <- factor(g$FERT, levels = 1:3, labels = c("none", "organic", "mineral"))
  attr(g, "var.labels") <- c("Fertiliser", "Height after six weeks (cm)", "Leaves")
  foreign::write.dta(g, commandArgs(TRUE)[2], version = 10L)
' "$in" "$out/growth.dta"
rm -f "$out/growth.por" "$out/growth.xpt" "$out/growth.sas7bdat"
readstat "$out/growth.sav" "$out/growth.por"
readstat "$out/growth.dta" "$out/growth.xpt"
readstat "$out/growth.dta" "$out/growth.sas7bdat"

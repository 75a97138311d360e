#!/usr/bin/env bash
# Writes the plant-growth sample as a dBASE III table with shapelib's tools
# (Debian package shapelib): make_dbase_sample.sh growth.txt growth.dbf
set -euo pipefail
in="$1"; out="${2%.dbf}"
rm -f "$out.dbf"
dbfcreate "$out" -n FERT 1 0 -n HEIGHT 5 1 -n LEAVES 2 0
# Skip comments and the header line; "NA" becomes an empty (null) field.
grep -v '^\*' "$in" | tail -n +2 | while IFS=$'\t' read -r fert height leaves; do
  [ "$height" = NA ] && height=""
  dbfadd "$out.dbf" "$fert" "$height" "$leaves"
done

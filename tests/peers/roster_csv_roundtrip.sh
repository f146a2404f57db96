#!/usr/bin/env bash
# A roster goes out and comes back: the players' CSV export opened by
# LibreOffice and saved as a 97-2003 workbook reads back as the players
# written, and so does the CSV itself.
#   roster_csv_roundtrip.sh PATH/TO/roster_csv_peer
set -euo pipefail
peer=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
soffice=$(command -v soffice || command -v libreoffice) || { echo "soffice not found"; exit 1; }
"$peer" write "$work/players.csv"
"$peer" compare "$work/players.csv"
# As a user opens it: comma-separated, double quotes, UTF-8, US English.
"$soffice" -env:UserInstallation="file://$work/profile" --headless --norestore --nolockcheck \
  --infilter=CSV:44,34,76,1,,1033 --convert-to xls --outdir "$work" "$work/players.csv" >/dev/null 2>&1
[ -f "$work/players.xls" ] || { echo "MISMATCH LibreOffice wrote no workbook"; exit 1; }
"$peer" compare "$work/players.xls"
echo "roster CSV: read back as written, also through LibreOffice"

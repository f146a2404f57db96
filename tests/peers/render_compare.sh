#!/usr/bin/env bash
# Puts LibreOffice's picture of a workbook beside ours, for a person to compare.
#
#   render_compare.sh WORKBOOK.xls OUR_PICTURE.png OUTPUT_FOLDER
#
# OUTPUT_FOLDER receives:
#   ours.png         our picture, copied unchanged
#   libreoffice.png  headless LibreOffice's rendering of the workbook's first
#                    page (needs libreoffice-draw-nogui or -calc-nogui)
#   side_by_side.png both next to each other, when ImageMagick's convert exists
# LibreOffice renders the printed page (margins, print scaling) rather than
# the screen, so compare the look, not the pixels.
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 WORKBOOK.xls OUR_PICTURE.png OUTPUT_FOLDER" >&2
    exit 2
fi
workbook=$1
ours=$2
out=$3
[ -f "$workbook" ] || { echo "Workbook not found: $workbook" >&2; exit 1; }
[ -f "$ours" ] || { echo "Picture not found: $ours" >&2; exit 1; }
soffice=$(command -v soffice || command -v libreoffice || true)
[ -n "$soffice" ] || { echo "soffice not found: install libreoffice-draw-nogui" >&2; exit 1; }

mkdir -p "$out"
cp "$ours" "$out/ours.png"

# A profile folder of its own, so runs may overlap.
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvaron-render-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$workbook" "$work/workbook.xls"
if ! timeout 300 "$soffice" --headless --norestore --nolockcheck \
        "-env:UserInstallation=file://$work/profile" \
        --convert-to png --outdir "$work" "$work/workbook.xls" >"$work/soffice.log" 2>&1 ||
    [ ! -f "$work/workbook.png" ]; then
    echo "soffice could not convert $workbook:" >&2
    cat "$work/soffice.log" >&2
    exit 1
fi
cp "$work/workbook.png" "$out/libreoffice.png"

convert=$(command -v convert || true)
if [ -n "$convert" ]; then
    "$convert" "$out/ours.png" "$out/libreoffice.png" -background white -gravity north \
        -splice 0x0 +append "$out/side_by_side.png" 2>/dev/null || true
fi
echo "Pictures in $out"

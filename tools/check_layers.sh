#!/usr/bin/env bash
# Fails when a source under src/ includes a folder above its own layer, or
# when the spreadsheet engine's file-format core includes Qt.
#
#   app ─► mainwindow, preview ─► workbook ─► roster ─► shell
#                                     └──────────┴──► spreadsheet
#   check_layers.sh [SRC_DIR]
set -u
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}

# The folders each folder may include (besides its own).
declare -A allowed=(
  [spreadsheet]=""
  [shell]=""
  [roster]="shell spreadsheet"
  [workbook]="roster shell spreadsheet"
  [mainwindow]="workbook roster shell spreadsheet"
  [preview]="workbook roster shell spreadsheet"
  [app]="mainwindow preview workbook roster shell spreadsheet"
)

problems=0
for folder in "$src"/*/; do
  layer=$(basename "$folder")
  if [ -z "${allowed[$layer]+set}" ]; then
    echo "src/$layer: a folder the layer picture does not know"
    problems=$((problems + 1))
    continue
  fi
  while IFS=: read -r file line included; do
    target=${included%%/*}
    [ "$target" = "$layer" ] && continue
    case " ${allowed[$layer]} " in
      *" $target "*) ;;
      *) echo "${file#"$src"/}:$line: $layer includes $included, which is not below it"
         problems=$((problems + 1)) ;;
    esac
  done < <(grep -HnoE '^#include "[a-z_]+/[^"]+"' "$folder"*.h "$folder"*.cpp 2>/dev/null |
           sed -E 's/#include "([^"]+)"/\1/')
done

# The engine's file-format core: the standard library only.
while IFS=: read -r file line _; do
  case "$(basename "$file")" in render*|system_locale*) continue ;; esac
  echo "${file#"$src"/}:$line: the spreadsheet core includes Qt"
  problems=$((problems + 1))
done < <(grep -HnE '^#include <Q' "$src"/spreadsheet/*.h "$src"/spreadsheet/*.cpp 2>/dev/null)

if [ "$problems" -gt 0 ]; then
  echo "layers: $problems include(s) against the layer picture"
  exit 1
fi
echo "layers: every include points down"

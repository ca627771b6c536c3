#!/usr/bin/env bash
# Fails on an #include that crosses the layers the wrong way. The chain, top to bottom:
#   app -> content -> progress, board -> platform -> ui -> net, economy, presentation -> core, sdk, tween -> engine
# A folder may include itself and folders below it, never a sibling or a folder above. The dialog
# shell (ui) sits under every folder that has dialogs of its own (the shop in platform, the
# level-complete and cash dialogs in progress, the bonus-word dialog in board). Inside the
# engine: core <- services <- platform <- render <- ui, and anim <- core; engine/testing is for tests.
# Usage: scripts/check_layers.sh [SOURCE_ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

engine_all="engine/core engine/services engine/platform engine/render engine/ui engine/anim"
base="$engine_all"
low="core sdk tween $base"
mid="net economy presentation $low"
shell="ui $mid"
plat="platform $shell"
high="progress board $plat"

declare -A allowed=(
  [engine/core]="engine/core"
  [engine/services]="engine/core engine/services"
  [engine/platform]="engine/core engine/services engine/platform"
  [engine/render]="engine/core engine/services engine/platform engine/render"
  [engine/ui]="engine/core engine/services engine/platform engine/render engine/ui"
  [engine/anim]="engine/core engine/anim"
  [engine/testing]="$engine_all engine/testing"
  [tween]="tween $base"
  [sdk]="sdk $base"
  [core]="core $base"
  [net]="net $low"
  [economy]="economy $low"
  [presentation]="presentation $low"
  [ui]="ui $mid"
  [platform]="$plat"
  [progress]="progress $plat"
  [board]="board $plat"
  [content]="content $high"
  [app]="app content $high"
  [tools/encrypt]="tools/encrypt engine/core core"
  [tools/levelgen]="tools/levelgen engine/core core"
  [server]="server engine/core engine/services core"
)

# The folder a path belongs to (engine/<layer>, tools/<tool>, or the top-level folder), in FOLDER;
# no subshells, so the whole tree is checked in well under a second.
folder_of() {
  local rest
  case "$1" in
    engine/*/* | tools/*/*) rest=${1#*/}; FOLDER="${1%%/*}/${rest%%/*}" ;;
    */*) FOLDER="${1%%/*}" ;;
    *) FOLDER="" ;;
  esac
}

# The path "DIR/INC" with "." and ".." segments worked out, in RESOLVED ("" when it climbs above
# the source root).
resolve() {
  local IFS=/ part path="$1/$2"
  local -a out=()
  for part in $path; do
    case "$part" in
      "" | .) ;;
      ..) [ ${#out[@]} -gt 0 ] || { RESOLVED=""; return; }; unset 'out[${#out[@]}-1]' ;;
      *) out+=("$part") ;;
    esac
  done
  RESOLVED="${out[*]}"
}

status=0
checked=0
while IFS= read -r file; do
  folder_of "$file"
  from=$FOLDER
  [ -n "${allowed[$from]+x}" ] || continue
  checked=$((checked + 1))
  while IFS=: read -r line inc; do
    # A relative include may look around its own folder, never step out of it: "../economy/x.h"
    # from core would reach a sibling without saying so.
    case "/$inc/" in
      */../* | */./*)
        resolve "${file%/*}" "$inc"
        folder_of "$RESOLVED"
        if [ -z "$RESOLVED" ] || [ "$FOLDER" != "$from" ]; then
          echo "$file:$line: includes \"$inc\": a relative include may not leave $from"
          status=1
        fi
        continue ;;
    esac
    folder_of "$inc"
    target=$FOLDER
    [ -n "$target" ] || continue
    [ -n "${allowed[$target]+x}" ] || [ "${target%%/*}" = tests ] || continue
    ok=0
    for a in ${allowed[$from]}; do
      if [ "$a" = "$target" ]; then ok=1; break; fi
    done
    if [ $ok -eq 0 ]; then
      echo "$file:$line: includes \"$inc\": $from may not use $target"
      status=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/')
done < <(git ls-files --cached --others --exclude-standard '*.h' '*.cpp' 2>/dev/null || find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||')

if [ $status -eq 0 ]; then
  echo "layers: $checked files, every include points down the chain"
fi
exit $status

#!/bin/bash
# Lists the mutable statics defined in the game libraries (core ... content, sdk; the engine left
# out) of a build: data and bss objects, GNU-unique static inline members included; vtables,
# typeinfo, guard variables, library internals and constants named kName or ALL_CAPS left out.
# Usage: scripts/mutable_statics.sh [BUILD_DIR]   (default build/dev); the count is the last line.
set -euo pipefail
build=${1:-build/dev}
libs="core/libcore.a core/libcore_cipher.a core/libcore_layout.a sdk/libsdk.a economy/libeconomy.a net/libnet.a
platform/libplatform.a presentation/libpresentation.a ui/libui.a board/libboard.a progress/libprogress.a
content/libcontent.a"
list=$(for l in $libs; do
    [ -f "$build/$l" ] || { echo "missing $build/$l" >&2; exit 1; }
    nm -C --defined-only "$build/$l" | grep -E '^[0-9a-f]+ [BbDdVu] ' |
        grep -vE 'vtable for|typeinfo|VTT for|guard variable|construction vtable' | cut -d' ' -f3-
done | grep -E '^(core|economy|net|platform|presentation|ui|board|progress|content|sdk)::' |
    grep -vE '::k[A-Z][A-Za-z0-9]*(\[abi:cxx11\])?$|::[A-Z][A-Z0-9_]+$' | sort -u)
printf '%s\n' "$list"
printf '%s\n' "$list" | grep -c . || true

#!/usr/bin/env bash
# Lists the file-local names (anonymous namespace) that two or more files of one target
# define and that could meet in one unit of the unity build: files named in the folders'
# velmar_unity_skip(...) are left out, so each line is a file to add there (all but one of
# the files on a line). It reads the objects of a build made file by file:
#   cmake --preset dev -B build/single -DVELMAR_UNITY=OFF && cmake --build build/single
#   scripts/unity-clashes.sh build/single
set -euo pipefail
build=${1:?usage: scripts/unity-clashes.sh <build folder made with -DVELMAR_UNITY=OFF>}
root=$(cd "$(dirname "$0")/.." && pwd)
# The skipped files, as paths below the root.
skipped=$(for f in "$root"/*/CMakeLists.txt; do
            dir=$(basename "$(dirname "$f")")
            sed -e 's/#.*$//' "$f" | tr '\n' ' ' | grep -oE 'velmar_unity_skip\([^)]*\)' |
              sed -E 's/velmar_unity_skip\(//; s/\)//' | tr ' ' '\n' | sed "/^$/d; s|^|$dir/|"
          done)
find "$build" -path '*/CMakeFiles/*.dir/*' -name '*.o' ! -path '*autogen*' ! -path '*/Unity/*' | sort |
while read -r o; do
  target=${o#*/CMakeFiles/}; target=${target%%.dir/*}
  folder=${o#"$build"/}; folder=${folder%%/CMakeFiles/*}
  src=${o#*.dir/}; src=${src%.o}
  [ "$folder" = CMakeFiles ] && continue
  grep -qxF "$folder/$src" <<<"$skipped" && continue
  nm -C --defined-only "$o" |
    sed -nE 's/^[0-9a-f]+ [tTdDbBrRvVwW] (.*::)?\(anonymous namespace\)::([A-Za-z_][A-Za-z0-9_]*).*/\2/p' |
    sort -u | sed "s|^|$target |; s|\$| $folder/$src|"
done | awk '{ key = $1 " " $2; files[key] = files[key] " " $3; n[key]++ }
            END { for (k in n) if (n[k] > 1) print k ":" files[k] }' | sort

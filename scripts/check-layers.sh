#!/usr/bin/env bash
# A lower library never includes a higher one: 0 platform; then db (the database schema);
# 1 common; 2 data, print; 3 ledger, ui; 4 comm; 5 datasets; 6 app. The engine plugin udr/
# stands outside the levels: it includes no library of ours (its tests may use the test
# kit and the database layer), and nothing includes it.
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2
fail=0
check() { # folder, forbidden folders...
  local dir=$1; shift
  [ -d "$dir" ] || return 0
  for up in "$@"; do
    if hits=$(grep -rnE "#include[[:space:]]+[\"<]($up)/" "$dir" --include='*.h' --include='*.cpp' 2>/dev/null); then
      printf '%s includes %s/:\n%s\n' "$dir" "$up" "$hits"
      fail=1
    fi
  done
}
check platform db common data print ledger ui comm datasets app
check db common data print ledger ui comm datasets app
check common data print ledger ui comm datasets app
check data ledger ui comm datasets app print
check print ledger ui comm datasets app data
check ledger ui comm datasets app
check ui ledger comm datasets app
check comm datasets app
check datasets app
if hits=$(grep -rnE "#include[[:space:]]+[\"<](platform|db|common|data|print|ledger|ui|comm|datasets|app|testkit)/" \
            udr --include='*.h' --include='*.cpp' --exclude-dir=tests 2>/dev/null); then
  printf 'udr includes a library of the project:\n%s\n' "$hits"
  fail=1
fi
if hits=$(grep -rnE "#include[[:space:]]+[\"<]udr/" . --include='*.h' --include='*.cpp' \
            --exclude-dir=udr --exclude-dir=build --exclude-dir=.git 2>/dev/null); then
  printf 'the engine plugin udr/ is included outside it:\n%s\n' "$hits"
  fail=1
fi
exit $fail

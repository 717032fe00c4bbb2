# The case runner the checks' own tests share (sourced). Each case is
# "name|expected exit|a change made to a fresh copy of $base|a text the report must name";
# the check runs on the changed copy with the arguments given after the tree.
# Usage: run_cases CHECK [ARGS...]; the cases are in the array `cases`, the fixture in $base,
# a scratch folder in $work. Exits with 1 when any case fails.
run_cases() {
  local check=$1
  shift
  local failed=0 c name expected change where tree out status
  for c in "${cases[@]}"; do
    IFS='|' read -r name expected change where <<<"$c"
    tree=$work/tree
    rm -rf "$tree" && cp -r "$base" "$tree"
    (cd "$tree" && eval "$change") || { echo "FAIL $name: the change did not apply"; failed=1; continue; }
    out=$("$check" "$tree" "$@" 2>&1)
    status=$?
    if [ "$status" -ne "$expected" ]; then
      printf 'FAIL %s: exit %s, expected %s\n%s\n' "$name" "$status" "$expected" "$out"
      failed=1
    elif [ -n "$where" ] && ! grep -qF -- "$where" <<<"$out"; then
      printf 'FAIL %s: the report does not name %s\n%s\n' "$name" "$where" "$out"
      failed=1
    else
      echo "ok   $name"
      [ -n "$out" ] && sed 's/^/       /' <<<"$out"
    fi
  done
  exit $failed
}

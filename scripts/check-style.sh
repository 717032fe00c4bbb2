#!/usr/bin/env bash
# The two rules of CODING.md that a script can hold the tree to:
# - every production file (a C++ file outside tests/ folders) opens with its purpose line, a
#   comment as the first line after `#pragma once`. The files written before the rule ran
#   are listed in scripts/purpose-line-backlog.txt; the list only shrinks: a listed file that
#   has its line, that is gone, or that is changed against the base branch fails, so a file
#   gets its line when it is next touched;
# - the lines changed against the base branch (default main, else $VELMAR_STYLE_BASE) are laid
#   out as .clang-format says, by the clang-format that setup installs (Debian's 14); the
#   rest of a file is left as it is.
# Every finding names the file and the line. Usage: check-style.sh [tree] [base branch]
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
base=${2:-${VELMAR_STYLE_BASE:-main}}
cd "$root" || exit 2
fail=0
report() { # title, hits
  printf '%s:\n%s\n' "$1" "$2"
  fail=1
}
backlog_file=scripts/purpose-line-backlog.txt

# The commit this work forked from, and the files changed since (committed or not).
fork=""
if git rev-parse --verify -q "$base^{commit}" >/dev/null; then
  fork=$(git merge-base HEAD "$base" 2>/dev/null)
fi
declare -A changed=()
if [ -n "$fork" ]; then
  while IFS= read -r f; do [ -n "$f" ] && changed[$f]=1; done < <(git diff --name-only "$fork" -- 2>/dev/null)
fi

# 1. Purpose lines.
# The files whose first line after `#pragma once` and blank lines is not a comment.
without_purpose() { # files...
  awk 'FNR == 1 { if (file != "" && !done) print file; file = FILENAME; done = 0; pragma = 0 }
       done { next }
       /^#pragma once[[:space:]]*$/ && !pragma { pragma = 1; next }
       /^[[:space:]]*$/ { next }
       { if ($0 !~ /^[[:space:]]*(\/\/|\/\*)/) print FILENAME; done = 1 }
       END { if (file != "" && !done) print file }' "$@"
}
declare -A listed=()
if [ -f "$backlog_file" ]; then
  n=0
  while IFS= read -r f; do
    n=$((n + 1))
    [[ $f =~ ^[[:space:]]*(#|$) ]] && continue
    listed[$f]=$n
  done <"$backlog_file"
fi
mapfile -t production < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' |
                          grep -vE '(^|/)tests/|^build/' | sort -u)
declare -A without=()
if [ ${#production[@]} -gt 0 ]; then
  while IFS= read -r f; do without[$f]=1; done < <(without_purpose "${production[@]}")
fi
missing="" stale=""
for f in "${production[@]}"; do
  if [ -z "${without[$f]:-}" ]; then
    [ -n "${listed[$f]:-}" ] && stale+="$backlog_file:${listed[$f]}: $f has its purpose line now: take it off the list"$'\n'
  elif [ -z "${listed[$f]:-}" ]; then
    missing+="$f:1: the file does not open with its purpose line"$'\n'
  elif [ -n "${changed[$f]:-}" ]; then
    missing+="$f:1: the file is changed and still has no purpose line (then take it off $backlog_file)"$'\n'
  fi
done
for f in "${!listed[@]}"; do
  [ -f "$f" ] || stale+="$backlog_file:${listed[$f]}: $f is gone: take it off the list"$'\n'
done
[ -n "$missing" ] && report "purpose lines" "${missing%$'\n'}"
[ -n "$stale" ] && report "the purpose-line backlog" "${stale%$'\n'}"

# 2. The layout of the changed lines.
if [ -z "$fork" ]; then
  echo "no branch $base to compare with: the layout of changed lines is not checked"
elif ! command -v clang-format-14 >/dev/null || ! command -v git-clang-format-14 >/dev/null; then
  report "the layout of changed lines" "clang-format-14 is not installed (scripts/setup.sh installs it)"
else
  out=$(git-clang-format-14 --binary "$(command -v clang-format-14)" --diff --extensions h,cpp "$fork" -- 2>&1)
  # The diff goes from the file as it is (-) to the file as laid out (+): each block of
  # changes is reported at the line of the file where it begins.
  hits=$(awk '
    /^\+\+\+ / { next }
    /^--- a\// { file = substr($0, 7); next }
    /^@@ / { split($2, o, ","); line = substr(o[1], 2); inblock = 0; next }
    /^ / { line++; inblock = 0; next }
    /^[-+]/ { if (!inblock) print file ":" line ": not laid out as .clang-format says (git clang-format " FORK ")"
              inblock = 1; if (substr($0, 1, 1) == "-") line++ }
  ' FORK="${fork:0:12}" <<<"$out")
  [ -n "$hits" ] && report "the layout of changed lines" "$hits"
fi
exit $fail

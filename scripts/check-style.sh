#!/usr/bin/env bash
# The two rules of CODING.md that a script can hold the tree to:
# - every production file (a C++ file outside tests/ folders) opens with its purpose line, a
#   comment as the first line after `#pragma once` that is a sentence of words (a bare `//`
#   or a tool's directive such as `// clang-format off` or `// NOLINT` is not one). The files
#   written before the rule ran are listed in scripts/purpose-line-backlog.txt; the list only
#   shrinks: a listed file that has its line, that is gone, or that is changed (beyond its
#   layout) fails, so a file gets its line when it is next touched;
# - every C++ file of the tree (those git knows and the new ones it does not know yet) is laid
#   out as .clang-format says, by the clang-format that setup installs (Debian's 14): the
#   whole tree is, so every line is judged, whichever commits brought it.
# What is changed (for the backlog of purpose lines) is judged against a commit before the
# change, never HEAD itself, so that a work branch, the base branch after a merge and a clean
# checkout in CI judge the same files:
# - on a work branch, the commit it forked from the base branch (default main, else
#   $VELMAR_STYLE_BASE; origin/<base> when only that is there);
# - on the base branch itself (or a checkout of it), the last change: the oldest of the
#   commit before HEAD (for a merge, its first parent: the base as it was before the merge),
#   the branch's previous place in its reflog (before the last merge, fast-forward or
#   commit), and the commit recorded in $VELMAR_STYLE_RECORD by the last run that passed
#   there (which the tests keep in the build folder), so that everything since is judged.
# Every finding names the file and the line. Usage: check-style.sh [tree] [base branch]
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
base=${2:-${VELMAR_STYLE_BASE:-main}}
record=${VELMAR_STYLE_RECORD:-}
cd "$root" || exit 2
fail=0
report() { # title, hits
  printf '%s:\n%s\n' "$1" "$2"
  fail=1
}
backlog_file=scripts/purpose-line-backlog.txt

# The commit the change is judged against ($since), or none with a note when the history
# does not reach it. $whole: no commit before the change at all, so every file is new.
since="" whole=0 on_base=0 head=""
ancestor() { # commit: a commit before HEAD
  [ -n "$1" ] && [ "$1" != "$head" ] && git merge-base --is-ancestor "$1" HEAD 2>/dev/null
}
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: the purpose lines of every file are checked, the layout is not"
elif ! head=$(git rev-parse -q --verify 'HEAD^{commit}'); then
  head="" whole=1
else
  for ref in "$base" "origin/$base"; do
    if git rev-parse -q --verify "$ref^{commit}" >/dev/null; then
      since=$(git merge-base HEAD "$ref" 2>/dev/null)
      break
    fi
  done
  if [ -z "$since" ] || [ "$since" = "$head" ]; then
    on_base=1
    last=()
    parent=$(git rev-parse -q --verify 'HEAD^1') && last+=("$parent")
    if branch=$(git symbolic-ref -q --short HEAD) && previous=$(git rev-parse -q --verify "$branch@{1}" 2>/dev/null) &&
       ancestor "$previous"; then
      last+=("$previous")
    fi
    if [ -n "$record" ] && [ -f "$record" ] && recorded=$(git rev-parse -q --verify "$(head -c 64 "$record")^{commit}") &&
       ancestor "$recorded"; then
      last+=("$recorded")
    fi
    if [ ${#last[@]} -gt 0 ]; then
      since=$(git merge-base --octopus "${last[@]}")
    elif [ "$(git rev-parse --is-shallow-repository)" = true ]; then
      since=""
      echo "a shallow clone without the commit before HEAD: the layout of the last change is not checked"
    else
      since="" whole=1
    fi
  fi
fi

# The files changed since (committed or not), and the new files git does not know yet.
declare -A changed=()
if [ -n "$since" ]; then
  while IFS= read -r f; do [ -n "$f" ] && changed[$f]=1; done < <(git diff --name-only "$since" -- 2>/dev/null)
fi
if [ -n "$head" ] || [ "$whole" = 1 ]; then
  mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' | sort -u)
  mapfile -t untracked < <(git ls-files --others --exclude-standard -- '*.h' '*.cpp')
else
  mapfile -t sources < <(find . -type d \( -name build -o -name .git \) -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print |
                         sed 's|^\./||' | sort)
  untracked=()
fi

# 1. Purpose lines.
# The files whose first line after `#pragma once` and blank lines is not a comment that
# reads as a sentence: three words or more, or Japanese text, and no tool's directive.
without_purpose() { # files...
  LC_ALL=C awk '
    function sentence(t,    words, rest, wide) {
      if (t ~ /^[[:space:]]*(clang-format|NOLINT|IWYU|cppcheck|clang-tidy|-\*-|vim?:|ex:|@formatter|LCOV_EXCL|GCOVR_EXCL|coverity|SPDX-)/)
        return 0
      words = 0
      rest = t
      while (match(rest, /[^[:space:][:punct:][:digit:][:cntrl:]][^[:space:][:punct:][:digit:][:cntrl:]]+/)) {
        words++
        rest = substr(rest, RSTART + RLENGTH)
      }
      rest = t
      wide = gsub(/[^\001-\177]/, "", rest)
      return words >= 3 || wide >= 6
    }
    function judge(t) { if (!sentence(t)) print file; done = 1 }
    FNR == 1 { if (file != "" && !done) print file; file = FILENAME; done = 0; pragma = 0; opened = 0 }
    done { next }
    opened { t = $0; sub(/^[[:space:]]*\*+/, "", t); sub(/\*\/.*/, "", t); judge(t); next }
    /^#pragma once[[:space:]]*$/ && !pragma { pragma = 1; next }
    /^[[:space:]]*$/ { next }
    /^[[:space:]]*\/\// { t = $0; sub(/^[[:space:]]*\/\/[\/!]*/, "", t); judge(t); next }
    /^[[:space:]]*\/\*/ { t = $0; sub(/^[[:space:]]*\/\*[*!]*/, "", t)
                          if (t ~ /^[[:space:]]*$/) { opened = 1; next }
                          sub(/\*\/.*/, "", t); judge(t); next }
    { print FILENAME; done = 1 }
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
production=()
for f in "${sources[@]}"; do
  [[ $f =~ (^|/)tests/ || $f == build/* ]] || production+=("$f")
done
declare -A without=()
if [ ${#production[@]} -gt 0 ]; then
  while IFS= read -r f; do without[$f]=1; done < <(without_purpose "${production[@]}")
fi
# A file whose change is its layout alone (what clang-format makes of its former text) is not
# changed for the backlog: laying a file out is no occasion to write its purpose line.
layout_only() { # file
  [ -n "$since" ] && command -v clang-format-14 >/dev/null && git cat-file -e "$since:$1" 2>/dev/null &&
    cmp -s <(git show "$since:$1" | clang-format-14 --assume-filename="$1") "$1"
}
missing="" stale=""
for f in "${production[@]}"; do
  if [ -z "${without[$f]:-}" ]; then
    [ -n "${listed[$f]:-}" ] && stale+="$backlog_file:${listed[$f]}: $f has its purpose line now: take it off the list"$'\n'
  elif [ -z "${listed[$f]:-}" ]; then
    missing+="$f:1: the file does not open with its purpose line, a sentence saying what it holds"$'\n'
  elif [ -n "${changed[$f]:-}" ] && ! layout_only "$f"; then
    missing+="$f:1: the file is changed and still has no purpose line (then take it off $backlog_file)"$'\n'
  fi
done
for f in "${!listed[@]}"; do
  [ -f "$f" ] || stale+="$backlog_file:${listed[$f]}: $f is gone: take it off the list"$'\n'
done
[ -n "$missing" ] && report "purpose lines" "${missing%$'\n'}"
[ -n "$stale" ] && report "the purpose-line backlog" "${stale%$'\n'}"

# 2. The layout of every file, whole. Each clang-format writes its findings through its own
# line-buffered sed, so that the runs side by side never cut each other's lines.
violations() { # files, a line each on stdin
  xargs -r -P "$(nproc)" -n 16 sh -c 'clang-format-14 --dry-run "$@" 2>&1 |
    sed -nuE "s/^(.*):([0-9]+):[0-9]+: warning: code should be clang-formatted.*/\1:\2/p"' sh
}
if ! command -v clang-format-14 >/dev/null; then
  report "the layout" "clang-format-14 is not installed (scripts/setup.sh installs it)"
else
  hits=""
  while IFS= read -r at; do
    hits+="$at: not laid out as .clang-format says (clang-format-14 -i ${at%:*})"$'\n'
  done < <(printf '%s\n' "${sources[@]}" | grep -v '^$' | violations | sort -t: -k1,1 -k2,2n -u)
  [ -n "$hits" ] && report "the layout" "${hits%$'\n'}"
fi

# The next run on the base branch judges everything since this one.
if [ "$fail" = 0 ] && [ "$on_base" = 1 ] && [ -n "$record" ] && [ -n "$head" ] && [ -d "$(dirname "$record")" ]; then
  printf '%s\n' "$head" >"$record"
fi
exit $fail

#!/usr/bin/env bash
# The style check on a small repository: a branch forked from main passes as it is, and each
# change in the table below (a file without its purpose line, a listed file touched, laid out
# anew or given its line, a line laid out otherwise than .clang-format says) must pass or fail
# as the table says, naming the file and the line. Every line of the tree is judged, on a
# branch, on main itself, after a merge or a fast-forward and in a clean clone, whichever
# commit brought it.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
check=$here/check-style.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

base=$work/base
put() { # path, text
  mkdir -p "$(dirname "$base/$1")"
  printf '%s\n' "$2" >"$base/$1"
}
mkdir -p "$base" && cp "$here/../.clang-format" "$base/.clang-format"
put data/Module.h '#pragma once

// The module of the fixture.
int f();'
put data/Module.cpp '// The module of the fixture.
#include "data/Module.h"

int f() { return 1; }

int g() { return 2; }'
put data/Old.cpp '#include "data/Module.h"

int h() { return 3; }'
put data/tests/unit/ModuleTest.cpp '#include "data/Module.h"'
put scripts/purpose-line-backlog.txt '# files without their purpose line
data/Old.cpp'
git -C "$base" init -q -b main
git -C "$base" -c user.name=t -c user.email=t@t add -A
git -C "$base" -c user.name=t -c user.email=t@t commit -qm base
# main's last change before the branch, laid out well.
printf 'int h2() { return 4; }\n' >>"$base/data/Module.cpp"
git -C "$base" -c user.name=t -c user.email=t@t commit -qam 'main goes on'
git -C "$base" checkout -qb work
# The commit of the last run that passed on main, as the tests keep it.
export VELMAR_STYLE_RECORD=$work/tree/.git/style-checked

commit='git -c user.name=t -c user.email=t@t commit -qam change'
bad="sed -i 's/return 2;/return  2 ;/' data/Module.cpp"
badold="sed -i 's/return 3;/return  3 ;/' data/Old.cpp"
# name | expected exit status | change made on the branch | text the report must hold
cases=(
  "the branch as it is|0|true"
  "a new file without its purpose line|1|printf 'int k();\\n' >data/New.h && git add data/New.h|data/New.h:1"
  "a new header with its line after pragma once|0|printf '#pragma once\\n\\n// The new part.\\nint k();\\n' >data/New.h && git add data/New.h"
  "a header whose first line after pragma once is an include|1|printf '#pragma once\\n#include <QString>\\n' >data/New.h && git add data/New.h|data/New.h:1"
  "a new test file without a purpose line|0|printf 'int t();\\n' >data/tests/unit/NewTest.cpp && git add data/tests"
  "a listed file changed without its line|1|printf 'int i() { return 4; }\\n' >>data/Old.cpp && $commit|data/Old.cpp:1"
  "a listed file given its line and taken off the list|0|sed -i '1i // The old part.' data/Old.cpp && sed -i '/Old.cpp/d' scripts/purpose-line-backlog.txt && $commit"
  "a listed file given its line but left on the list|1|sed -i '1i // The old part.' data/Old.cpp && $commit|scripts/purpose-line-backlog.txt:2"
  "a listed file that is gone|1|git rm -q data/Old.cpp && $commit|scripts/purpose-line-backlog.txt:2"
  "a changed line laid out otherwise|1|sed -i 's/return 2;/return  2 ;/' data/Module.cpp && $commit|data/Module.cpp:6"
  "a changed line not yet committed|1|sed -i 's/return 2;/return  2 ;/' data/Module.cpp|data/Module.cpp:6"
  "a change laid out well|0|sed -i 's/return 2;/return 5;/' data/Module.cpp && $commit"
  "a listed file laid out anew, nothing else changed|0|git checkout -q main && $badold && $commit && git checkout -qb relaid && clang-format-14 -i data/Old.cpp && $commit"
  "a listed file laid out anew and changed|1|git checkout -q main && $badold && $commit && git checkout -qb relaid && clang-format-14 -i data/Old.cpp && sed -i 's/return 3;/return 6;/' data/Old.cpp && $commit|data/Old.cpp:1"
  "a line laid out otherwise that the branch does not touch|1|git checkout -q main && $bad && $commit && git checkout -q work && git -c user.name=t -c user.email=t@t merge -q --no-edit main|data/Module.cpp:6"
  "a bare comment as the purpose line|1|printf '#pragma once\\n//\\nint k();\\n' >data/New.h && git add data/New.h|data/New.h:1"
  "a tool's directive as the purpose line|1|printf '// clang-format off\\nint k();\\n' >data/New.cpp && git add data/New.cpp|data/New.cpp:1"
  "a purpose line in a block comment of its own|0|printf '/*\\n * The new part of the fixture.\\n */\\nint k();\\n' >data/New.cpp && git add data/New.cpp"
  "a new file git does not know yet, laid out otherwise|1|printf '// The new part of the fixture.\\nint  k( );\\n' >data/New.cpp|data/New.cpp:2"
  "a new file git does not know yet, laid out well|0|printf '// The new part of the fixture.\\nint k();\\n' >data/New.cpp"
  "a line laid out otherwise, committed on main itself|1|git checkout -q main && $bad && $commit|data/Module.cpp:6"
  "a listed file changed on main itself without its line|1|git checkout -q main && printf 'int i() { return 4; }\\n' >>data/Old.cpp && $commit|data/Old.cpp:1"
  "main after merging a branch with a line laid out otherwise|1|$bad && $commit && git checkout -q main && git -c user.name=t -c user.email=t@t merge -q --no-ff -m merge work|data/Module.cpp:6"
  "main after a fast-forward over two commits, the first laid out otherwise|1|$bad && $commit && echo '// more' >>data/Module.h && $commit && git checkout -q main && git merge -q --ff-only work|data/Module.cpp:6"
  "main two commits after the last run that passed|1|git checkout -q main && git rev-parse HEAD >.git/style-checked && $bad && $commit && echo '// more' >>data/Module.h && $commit|data/Module.cpp:6"
  "main with its last change recorded as passed is judged again all the same|1|git checkout -q main && $bad && $commit && git rev-parse HEAD >.git/style-checked|data/Module.cpp:6"
  "a clean clone of main whose last change is laid out otherwise|1|git checkout -q main && $bad && $commit && cd .. && git clone -q tree clone && rm -rf tree && mv clone tree|data/Module.cpp:6"
  "a clean clone of main two commits after a line laid out otherwise|1|git checkout -q main && $bad && $commit && echo '// more' >>data/Module.h && $commit && cd .. && git clone -q tree clone && rm -rf tree && mv clone tree|data/Module.cpp:6"
  "a clean clone of main whose last change is laid out well|0|git checkout -q main && sed -i 's/return 2;/return 5;/' data/Module.cpp && $commit && cd .. && git clone -q tree clone && rm -rf tree && mv clone tree"
)
source "$(dirname "$0")/run-cases.sh"
run_cases "$check" main

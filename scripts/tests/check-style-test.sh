#!/usr/bin/env bash
# The style check on a small repository: a branch forked from main passes as it is, and each
# change in the table below (a file without its purpose line, a listed file touched or given
# its line, a changed line laid out otherwise than .clang-format says) must pass or fail as
# the table says, naming the file and the line. Lines that main already had are not judged.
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

int  f( ){return 1;}

int g() { return 2; }'
put data/Old.cpp '#include "data/Module.h"

int h() { return 3; }'
put data/tests/unit/ModuleTest.cpp '#include "data/Module.h"'
put scripts/purpose-line-backlog.txt '# files without their purpose line
data/Old.cpp'
git -C "$base" init -q -b main
git -C "$base" -c user.name=t -c user.email=t@t add -A
git -C "$base" -c user.name=t -c user.email=t@t commit -qm base
git -C "$base" checkout -qb work

commit='git -c user.name=t -c user.email=t@t commit -qam change'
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
  "a change laid out well beside an old line laid out otherwise|0|sed -i 's/return 2;/return 5;/' data/Module.cpp && $commit"
)
source "$(dirname "$0")/run-cases.sh"
run_cases "$check" main

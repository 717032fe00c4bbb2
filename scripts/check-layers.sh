#!/usr/bin/env bash
# A lower library never includes or links a higher one: 0 platform; then db (the database
# schema); 1 common; 2 data, then datasets/lists (the data lists), print; 3 ui/kit (what
# every screen builds on), then ledger, ui; then app/core (the export's core); 4 comm; 5
# datasets; 6 app. A folder uses only folders of a lower level, through its includes ("x/..." and
# relative "../x/...") and through its library's links in its CMakeLists.txt
# (velmar_library(... DEPENDS ...) and any target_link_libraries of that library); a
# library in a folder of another (ui/kit, datasets/lists, app/core) is a folder of its own,
# below the one around it. The engine plugin udr/ stands outside the levels: it includes no
# library of ours (its tests may use the test kit and the database layer), and nothing
# includes it. The test kit uses only platform/, db/ and ui/kit/ (a test program has
# screens), and only tests use it.
# No screen below the screens: platform, db, common, data, datasets/lists, ledger and
# app/core (the export's core, which the console export tool links alone) include no Qt
# Widgets or PrintSupport header and no header of a folder with screens, and their
# libraries link neither Qt library nor a library with screens. Their tests stand outside.
# A third-party library is linked by the folders whose files include its headers (or loaded
# by them at its first use, velmar_load_at_first_use in cmake/Velmar.cmake), and by no
# other; Firebird's own headers are included only by the database layer, the plugin and the
# benchmarks (whose bare client measures the engine without our layer).
# The fuzz targets in fuzz/ stand above every level, as the tests do: they may include and
# link any library but the plugin, and no library includes or links them.
# Inside the balance engine (ledger/) the variants keep apart: ledger/general/ and
# ledger/medical/ never include each other, and ledger/shared/ includes neither of them nor
# the engine's front in ledger/ itself.
# Every finding names the file and the line.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=${1:-$(cd "$here/.." && pwd)}
cd "$root" || exit 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
report() { # title, hits
  printf '%s:\n%s\n' "$1" "$2"
  fail=1
}

# The levels, ten apart so that a level can be put between two.
declare -A level=([platform]=0 [db]=10 [common]=20 [data]=30 [datasets/lists]=35 [print]=36 [ui/kit]=38
                  [ledger]=40 [ui]=40 [app/core]=45 [comm]=50 [datasets]=60 [app]=70)
# The folders below the screens.
screenless="platform db common data datasets/lists ledger app/core"
# Each folder's library target, and back.
declare -A lib_of=([db]=dbschema [udr]=udr [testkit]=testkit [ui/kit]=uikit [datasets/lists]=datalists
                   [app/core]=appcore) folder_of_lib=()
for f in "${!level[@]}"; do lib_of[$f]=${lib_of[$f]:-$f}; done
for f in "${!lib_of[@]}"; do folder_of_lib[${lib_of[$f]}]=$f; done
levels_re=$(IFS='|'; echo "${!level[*]}")
levels_list=$(for d in "${!level[@]}"; do printf '%s=%s ' "$d" "${level[$d]}"; done)
libs_list=$(for d in "${!lib_of[@]}"; do printf '%s=%s ' "$d" "${lib_of[$d]}"; done)

# The folders' CMakeLists.txt, read in one pass. A call that names a library target is
# read with its comments dropped and its lines joined: "<function>(<target> <arguments...>)"
# of velmar_library, target_link_libraries and velmar_load_at_first_use. A finding names the
# first line (comments left out) that names the linked target.
# Links: a library links only libraries of lower levels; udr links none of ours, and no
# library links udr or the test kit.
# No library links a fuzz target, and the fuzz targets link no plugin.
# It writes "<folder> <linked name>" a line to $work/links, for the third-party libraries.
cmake_files=()
for dir in */; do
  [ "$dir" = build/ ] || [ ! -f "${dir}CMakeLists.txt" ] || cmake_files+=("${dir}CMakeLists.txt")
done
for dir in "${!level[@]}"; do
  case $dir in */*) [ ! -f "$dir/CMakeLists.txt" ] || cmake_files+=("$dir/CMakeLists.txt") ;; esac
done
: >"$work/links"
if [ ${#cmake_files[@]} -gt 0 ]; then
  LC_ALL=C awk -v levels="$levels_list" -v libs="$libs_list" -v out="$work/links" -v screenless="$screenless" '
    function hit(title, text) {
      if (title in hits) hits[title] = hits[title] "\n" text
      else { titles[++ntitles] = title; hits[title] = text }
    }
    function finish(    text, calls, n, i, j, f, t, to, title) {
      if (dir == "") return
      text = joined
      while (match(text, /(velmar_library|target_link_libraries|velmar_load_at_first_use)[[:space:]]*\([^)]*\)/)) {
        calls = substr(text, RSTART, RLENGTH)
        text = substr(text, RSTART + RLENGTH)
        sub(/^[^(]*\(/, "", calls); sub(/\)$/, "", calls)
        n = split(calls, f, " ")
        for (i = 2; i <= n; i++) {
          print dir " " f[i] > out
          t = f[i]
          if (f[1] == lib[dir] && (dir in lv || dir == "udr") && (t in folder)) {
            to = folder[t]
            if (dir == "udr" || to == "udr" || to == "testkit" || to == dir || lv[to] >= lv[dir])
              hit(lib[dir] " links " t, dir "/CMakeLists.txt:" line_of(t))
          }
          if ((dir in lv || dir == "udr" || dir == "testkit") && t ~ /^(velmar_fuzz|fuzz_)/)
            hit(dir " links the fuzz target " t, dir "/CMakeLists.txt:" line_of(t))
          if (f[1] == lib[dir] && (dir in below) && (t ~ /^Qt6::(Widgets|PrintSupport)$/ || ((t in folder) && !(folder[t] in below))))
            hit("a library below the screens links a screen library", dir "/CMakeLists.txt:" line_of(t) ": " t)
        }
      }
    }
    function line_of(t,    j) {
      for (j = 1; j <= nraw; j++)
        if (raw[j] !~ /^[[:space:]]*#/ && (" " raw[j] " ") ~ ("[[:space:](]" t "[[:space:])]"))
          return j
      return ""
    }
    BEGIN {
      n = split(levels, kv, " "); for (i = 1; i <= n; i++) { split(kv[i], p, "="); lv[p[1]] = p[2] + 0 }
      n = split(libs, kv, " "); for (i = 1; i <= n; i++) { split(kv[i], p, "="); lib[p[1]] = p[2]; folder[p[2]] = p[1] }
      n = split(screenless, kv, " "); for (i = 1; i <= n; i++) below[kv[i]] = 1
    }
    FNR == 1 { finish(); dir = FILENAME; sub(/\/CMakeLists\.txt$/, "", dir); joined = ""; nraw = 0 }
    { raw[++nraw] = $0; code = $0; sub(/#.*$/, "", code); gsub(/\t/, " ", code); joined = joined code " "
      if (dir == "fuzz" && code ~ /(LINKS|target_link_libraries)[^)]*[[:space:]](udr|velmar_udr)([[:space:])]|$)/)
        hit("fuzz/ links the engine plugin", "fuzz/CMakeLists.txt:" FNR) }
    END { finish(); for (i = 1; i <= ntitles; i++) printf "%s:\n%s\n", titles[i], hits[titles[i]]; exit ntitles > 0 }
  ' "${cmake_files[@]}" || fail=1
fi

# Everything else is read from the C++ files in one pass (check-layers.awk): the includes by
# folder name and relative ones, those of the plugin, the test kit, the fuzz targets and the
# engine's variants, the third-party and Firebird headers, the transaction idiom and the
# exception texts.
#
# Third-party libraries: the CMake name of each and the headers that show its use. A
# folder's links are those of any of its targets, tests included.
third='libxml2       PkgConfig::LIBXML2      libxml/
libzip        PkgConfig::LIBZIP       zip\.h>
libcurl       CURL::libcurl           curl/
OpenSSL       OpenSSL::(SSL|Crypto)   openssl/
Qt_Network    Qt6::Network            (QtNetwork/|Q(Tcp|Udp|Network|Ssl|Dns|Http|HostAddress|HostInfo|Local(Socket|Server)|AbstractSocket|Authenticator))
Qt_PrintSupport Qt6::PrintSupport     (QtPrintSupport/|QPrint|QPageSetupDialog|QAbstractPrintDialog)'
#
# One transaction idiom. Outside the database layer (platform/) a transaction is started
# and ended only through fb::TransactionGuard or fb::runInTransaction: no fb::endQuietly, no
# startTransaction(), and commit(), rollback() or handOver() only on a guard, commit() also
# on a file written whole (a QSaveFile or a stream writer); commitRetaining() and
# rollbackRetaining() on nothing. What the receiver is, is read from its declaration: the
# nearest one in scope before the call, else those of the file's header (for a header, its
# own), which must all agree; a call on a member of some other object, on what a call
# returns, or on a guard made for the call is refused. A call wrapped onto a line of its own
# is read with the line before. fb::commitActive (commit what is
# active, whoever started it) and fb::openForCaller (start one and leave it open) are
# transactions that span several calls. Tests and the engine plugin stand outside the rule.
# A transaction that must span several calls is allowed by a line of
# scripts/transaction-spans.txt: "<file> | <the line as written, trimmed> | <why>" (a call
# wrapped over two lines: both lines, trimmed, joined by a space); an entry without its
# reason, or one that matches no line, fails too, so the list stays exact.
#
# One routine turns an exception into the operator's text: platform::detailText (the
# failure's context and text) or platform::operatorText (with its kind). Outside that
# routine (platform/Error.cpp), no code turns what() into a QString by hand: no what()
# anywhere in the arguments of a QString, of its from...() makers, of a Latin-1 or UTF-8
# string view, of arg(), or of a QString declared from it. Tests, the benchmarks, the fuzz
# targets and the engine plugin stand outside the rule.
#
# The screens' Qt headers: those of the Qt installation's Widgets and PrintSupport modules,
# and the most used of them where no installation is found.
qt_inc=
for d in /usr/include/*/qt6 /usr/include/qt6 /usr/local/include/qt6; do
  [ -d "$d/QtWidgets" ] && { qt_inc=$d; break; }
done
{
  [ -z "$qt_inc" ] || ls "$qt_inc/QtWidgets" "$qt_inc/QtPrintSupport" 2>/dev/null | grep -E '^Q[A-Z][A-Za-z0-9]*$'
  printf '%s\n' QtWidgets QtPrintSupport QWidget QDialog QApplication QMessageBox QLabel QPushButton QLineEdit \
    QComboBox QCheckBox QInputDialog QFileDialog QMainWindow QStyle QPrinter QPrintDialog QPrinterInfo
} | LC_ALL=C sort -u >"$work/screen_headers"
spans_file=scripts/transaction-spans.txt
find . -type d \( -name build -o -name .git \) -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print |
  sed 's|^\./||' | LC_ALL=C sort >"$work/files"
LC_ALL=C awk -v levels="$levels_list" -v levels_re="$levels_re" -v third="$third" -v spans="$spans_file" \
  -v linksfile="$work/links" -v screenless="$screenless" -v screenheaders="$work/screen_headers" \
  -f "$here/check-layers.awk" "$work/files" || fail=1

exit $fail

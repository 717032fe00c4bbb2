#!/usr/bin/env bash
# A lower library never includes or links a higher one: 0 platform; then db (the database
# schema); 1 common; 2 data, print; 3 ledger, ui; 4 comm; 5 datasets; 6 app. A folder uses
# only folders of a lower level, through its includes ("x/..." and relative "../x/...") and
# through its library's links in its CMakeLists.txt (velmar_library(... DEPENDS ...) and any
# target_link_libraries of that library). The engine plugin udr/ stands outside the levels:
# it includes no library of ours (its tests may use the test kit and the database layer),
# and nothing includes it. The test kit uses only platform/ and db/, and only tests use it.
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
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2
fail=0
report() { # title, hits
  printf '%s:\n%s\n' "$1" "$2"
  fail=1
}

# The levels, ten apart so that a level can be put between two.
declare -A level=([platform]=0 [db]=10 [common]=20 [data]=30 [print]=30 [ledger]=40 [ui]=40
                  [comm]=50 [datasets]=60 [app]=70)
# Each folder's library target, and back.
declare -A lib_of=([db]=dbschema [udr]=udr [testkit]=testkit) folder_of_lib=()
for f in "${!level[@]}"; do lib_of[$f]=${lib_of[$f]:-$f}; done
for f in "${!lib_of[@]}"; do folder_of_lib[${lib_of[$f]}]=$f; done
levels_re=$(IFS='|'; echo "${!level[*]}")
sources() { # folder [grep options]: the C++ files of a folder
  local dir=$1; shift
  grep -rnE "$@" "$dir" --include='*.h' --include='*.cpp' 2>/dev/null
}
# The calls that name a library target in a folder's CMakeLists.txt, comments dropped, one
# a line: "<function> <target> <arguments...>".
cmake_calls() { # folder
  [ -f "$1/CMakeLists.txt" ] || return 0
  sed -e 's/#.*$//' "$1/CMakeLists.txt" | tr '\n\t' '  ' |
    grep -oE '(velmar_library|target_link_libraries|velmar_load_at_first_use)[[:space:]]*\([^)]*\)' |
    sed -E 's/[[:space:]]*\(/ /; s/\)$//; s/[[:space:]]+/ /g'
}

# The line of a folder's CMakeLists.txt that names a target (comments left out), for the
# report.
cmake_line() { # folder target
  grep -nE "(^|[[:space:](])$2([[:space:])]|$)" "$1/CMakeLists.txt" | grep -vE '^[0-9]+:[[:space:]]*#' |
    head -1 | cut -d: -f1
}

# 1. Includes by folder name.
dirs=(); for d in "${!level[@]}"; do [ -d "$d" ] && dirs+=("$d"); done
levels_list=$(for d in "${!level[@]}"; do printf '%s=%s ' "$d" "${level[$d]}"; done)
if hits=$([ ${#dirs[@]} -gt 0 ] && grep -rnE "#include[[:space:]]+[\"<]($levels_re)/" "${dirs[@]}" \
            --include='*.h' --include='*.cpp' 2>/dev/null |
          awk -v levels="$levels_list" '
            BEGIN { n = split(levels, kv, " "); for (i = 1; i <= n; i++) { split(kv[i], p, "="); lv[p[1]] = p[2] } }
            { from = $0; sub(/\/.*/, "", from)
              to = $0; sub(/^[^:]*:[^:]*:[[:space:]]*#include[[:space:]]+["<]/, "", to); sub(/\/.*/, "", to)
              if (from != to && lv[to] >= lv[from]) print from " includes " to "/: " $0 }') && [ -n "$hits" ]; then
  report "upward includes" "$hits"
fi

# 2. Relative includes: where "../" leads out of the folder, the folder it reaches must be
# lower (or, for udr/, none of the libraries).
while IFS= read -r hit; do
  [ -n "$hit" ] || continue
  file=${hit%%:*}
  inc=$(sed -E 's/.*#include[[:space:]]+"([^"]*)".*/\1/' <<<"${hit#*:*:}")
  resolved=$(realpath -m --relative-to=. "$(dirname "$file")/$inc")
  from=${file#./}; from=${from%%/*}
  to=${resolved%%/*}
  [ "$from" = "$to" ] && continue
  if [[ $resolved == ../* ]]; then
    report "$from includes a file outside the tree" "$hit"
  elif [ "$to" = udr ] || [ "$to" = testkit ] && [[ $file != */tests/* ]]; then
    report "$from includes $to/" "$hit"
  elif [ -n "${level[$to]:-}" ]; then
    if [ -z "${level[$from]:-}" ]; then
      [ "$from" = udr ] && [[ $file != */tests/* ]] && report "udr includes a library of the project" "$hit"
    elif [ "${level[$to]}" -ge "${level[$from]}" ]; then
      report "$from includes $to/" "$hit"
    fi
  fi
done < <(grep -rnE '#include[[:space:]]+"(\./)*\.\./' . --include='*.h' --include='*.cpp' \
           --exclude-dir=build --exclude-dir=.git 2>/dev/null)

# 3. Links: a library links only libraries of lower levels; udr links none of ours, and no
# library links udr or the test kit.
for dir in "${!level[@]}" udr; do
  [ -d "$dir" ] || continue
  for dep in $(cmake_calls "$dir" | awk -v t="${lib_of[$dir]}" '$2 == t { for (i = 3; i <= NF; i++) print $i }'); do
    to=${folder_of_lib[$dep]:-}
    [ -n "$to" ] || continue
    if [ "$dir" = udr ] || [ "$to" = udr ] || [ "$to" = testkit ] || [ "$to" = "$dir" ] ||
       [ "${level[$to]}" -ge "${level[$dir]}" ]; then
      report "${lib_of[$dir]} links $dep" "$dir/CMakeLists.txt:$(cmake_line "$dir" "$dep")"
    fi
  done
done

# 4. The engine plugin and the test kit.
if hits=$(grep -rnE "#include[[:space:]]+[\"<]($levels_re|testkit|fuzz)/" \
            udr --include='*.h' --include='*.cpp' --exclude-dir=tests 2>/dev/null); then
  report "udr includes a library of the project" "$hits"
fi
if hits=$(grep -rnE "#include[[:space:]]+[\"<]udr/" . --include='*.h' --include='*.cpp' \
            --exclude-dir=udr --exclude-dir=build --exclude-dir=.git 2>/dev/null); then
  report "the engine plugin udr/ is included outside it" "$hits"
fi
if hits=$(grep -rnE "#include[[:space:]]+[\"<]($levels_re)/" testkit --include='*.h' --include='*.cpp' 2>/dev/null |
            grep -vE "#include[[:space:]]+[\"<](platform|db)/"); then
  report "testkit includes a library above platform/ and db/" "$hits"
fi
if hits=$(grep -rnE "#include[[:space:]]+[\"<]testkit/" . --include='*.h' --include='*.cpp' \
            --exclude-dir=tests --exclude-dir=testkit --exclude-dir=build --exclude-dir=.git 2>/dev/null); then
  report "testkit/ is included outside the tests" "$hits"
fi

# 5. The fuzz targets: nothing outside fuzz/ includes them, no library links them, and
# they link no plugin.
if hits=$(grep -rnE "#include[[:space:]]+[\"<]fuzz/" . --include='*.h' --include='*.cpp' \
            --exclude-dir=fuzz --exclude-dir=build --exclude-dir=.git 2>/dev/null); then
  report "fuzz/ is included outside it" "$hits"
fi
for dir in "${!level[@]}" udr testkit; do
  [ -d "$dir" ] || continue
  for dep in $(cmake_calls "$dir" | awk '{ for (i = 3; i <= NF; i++) print $i }' | grep -E '^velmar_fuzz|^fuzz_'); do
    report "$dir links the fuzz target $dep" "$dir/CMakeLists.txt:$(cmake_line "$dir" "$dep")"
  done
done
if [ -f fuzz/CMakeLists.txt ]; then
  while IFS= read -r hit; do
    [ -n "$hit" ] && report "fuzz/ links the engine plugin" "fuzz/CMakeLists.txt:${hit%%:*}"
  done < <(sed 's/#.*$//' fuzz/CMakeLists.txt | grep -nE '(LINKS|target_link_libraries)[^)]*[[:space:]](udr|velmar_udr)([[:space:])]|$)')
fi

# 7. The balance engine's variants.
if [ -d ledger ]; then
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    file=${hit%%:*}
    inc=$(sed -E 's/.*#include[[:space:]]+"ledger\/([^"]*)".*/\1/' <<<"${hit#*:*:}")
    from=${file#ledger/}; from=${from%%/*}
    case "$inc" in */*) to=${inc%%/*} ;; *) to=front ;; esac
    if [ "$from" = shared ] && [ "$to" != shared ]; then
      report "ledger/shared/ includes ledger/${inc}" "$hit"
    elif { [ "$from" = general ] && [ "$to" = medical ]; } || { [ "$from" = medical ] && [ "$to" = general ]; }; then
      report "ledger/$from/ includes the other variant" "$hit"
    fi
  done < <(grep -rnE '#include[[:space:]]+"ledger/' ledger/general ledger/medical ledger/shared \
             --include='*.h' --include='*.cpp' 2>/dev/null)
fi

# 6. Third-party libraries: the CMake name of each and the headers that show its use. A
# folder's links are those of any of its targets, tests included.
third='libxml2       PkgConfig::LIBXML2      libxml/
libzip        PkgConfig::LIBZIP       zip\.h>
libcurl       CURL::libcurl           curl/
OpenSSL       OpenSSL::(SSL|Crypto)   openssl/
Qt_Network    Qt6::Network            (QtNetwork/|Q(Tcp|Udp|Network|Ssl|Dns|Http|HostAddress|HostInfo|Local(Socket|Server)|AbstractSocket|Authenticator))
Qt_PrintSupport Qt6::PrintSupport     (QtPrintSupport/|QPrint|QPageSetupDialog|QAbstractPrintDialog)'
if hits=$({
            for dir in */; do
              dir=${dir%/}
              [ "$dir" = build ] && continue
              cmake_calls "$dir" | awk -v d="$dir" '{ for (i = 3; i <= NF; i++) print "L " d " " $i }'
            done
            grep -rnE '#include[[:space:]]*<' . --include='*.h' --include='*.cpp' \
                 --exclude-dir=build --exclude-dir=.git 2>/dev/null | sed 's|^\./|I |'
          } | awk -v table="$third" '
            BEGIN { n = split(table, rows, "\n")
                    for (i = 1; i <= n; i++) { split(rows[i], f, " +"); name[i] = f[1]; cm[i] = "^(" f[2] ")$"; hd[i] = "#include[[:space:]]*<" f[3] } }
            $1 == "L" { for (i = 1; i <= n; i++) if ($3 ~ cm[i]) linked[$2, i] = 1; dirs[$2] = 1; next }
            { line = substr($0, 3); d = line; sub(/\/.*/, "", d); dirs[d] = 1
              for (i = 1; i <= n; i++) if (line ~ hd[i]) { used[d, i] = 1; where[d, i] = where[d, i] "\n  " line } }
            END { for (d in dirs) for (i = 1; i <= n; i++) {
                    if (((d, i) in used) && !((d, i) in linked)) print d " uses " name[i] " but its CMakeLists.txt does not link it:" where[d, i]
                    if (!((d, i) in used) && ((d, i) in linked)) print d " links " name[i] " but none of its files includes it (" d "/CMakeLists.txt)" } }') &&
   [ -n "$hits" ]; then
  report "third-party libraries" "$hits"
fi
if hits=$(grep -rnE '#include[[:space:]]*<(ibase\.h|firebird/)' . --include='*.h' --include='*.cpp' \
            --exclude-dir=platform --exclude-dir=udr --exclude-dir=bench --exclude-dir=build --exclude-dir=.git \
            2>/dev/null); then
  report "Firebird's headers are included outside platform/, udr/ and bench/" "$hits"
fi
# 8. One transaction idiom. Outside the database layer (platform/) a transaction is started
# and ended only through fb::TransactionGuard or fb::runInTransaction: no fb::endQuietly, no
# startTransaction(), and commit(), rollback(), commitRetaining() or rollbackRetaining() only
# on a guard (a name the file or its header declares as a TransactionGuard) or, for
# commit(), on a file written whole (a QSaveFile or a stream writer). Tests and the engine plugin stand outside the rule. A transaction
# that must span several calls is allowed by a line of scripts/transaction-spans.txt:
# "<file> | <the line as written, trimmed> | <why>"; an entry without its reason, or one
# that matches no line, fails too, so the list stays exact.
spans_file=scripts/transaction-spans.txt
declare -A span_ok=() span_used=()
if [ -f "$spans_file" ]; then
  n=0
  while IFS= read -r entry; do
    n=$((n + 1))
    [[ $entry =~ ^[[:space:]]*(#|$) ]] && continue
    IFS='|' read -r sfile sline sreason <<<"$entry"
    sfile=$(sed -E 's/^[[:space:]]+|[[:space:]]+$//g' <<<"$sfile")
    sline=$(sed -E 's/^[[:space:]]+|[[:space:]]+$//g' <<<"$sline")
    sreason=$(sed -E 's/^[[:space:]]+|[[:space:]]+$//g' <<<"$sreason")
    if [ -z "$sfile" ] || [ -z "$sline" ] || [ -z "$sreason" ]; then
      report "a transaction span without its file, line or reason" "$spans_file:$n: $entry"
      continue
    fi
    span_ok["$sfile|$sline"]=$n
  done <"$spans_file"
fi
idiom_hits=""
while IFS= read -r hit; do
  [ -n "$hit" ] || continue
  file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}; code=${rest#*:}
  file=${file#./}
  trimmed=$(sed -E 's/^[[:space:]]+|[[:space:]]+$//g' <<<"$code")
  case "$code" in
    *endQuietly*) what="endQuietly()" ;;
    *startTransaction*) what="startTransaction() on a transaction" ;;
    *)
      receiver=$(sed -nE 's/.*(^|[^[:alnum:]_])([[:alnum:]_]+|\))[[:space:]]*(\.|->)[[:space:]]*(commit|rollback|commitRetaining|rollbackRetaining)[[:space:]]*\(.*/\2/p' <<<"$code")
      method=$(sed -nE 's/.*(\.|->)[[:space:]]*(commit|rollback|commitRetaining|rollbackRetaining)[[:space:]]*\(.*/\2/p' <<<"$code")
      own=("$file"); header=${file%.cpp}.h; [ "$header" != "$file" ] && [ -f "$header" ] && own+=("$header")
      if [ "$receiver" = ")" ]; then
        [[ $method == commit || $method == rollback ]] && grep -qE 'TransactionGuard[[:space:]]*\(' <<<"$code" && continue
      elif [[ $method == commit || $method == rollback ]] &&
           grep -qE "TransactionGuard>?[[:space:]]*[&*]?[[:space:]]*$receiver\b" "${own[@]}"; then
        continue
      elif [ "$method" = commit ] && grep -qE "(QSaveFile|StreamWriter)>?[[:space:]]*[&*]?[[:space:]]*$receiver\b|$receiver[[:space:]]*=[[:space:]]*std::make_unique<QSaveFile>" "${own[@]}"; then
        continue
      fi
      what="$method() on a transaction" ;;
  esac
  key="$file|$trimmed"
  if [ -n "${span_ok[$key]:-}" ]; then
    span_used[$key]=1
    continue
  fi
  idiom_hits+="$file:$line: $what: $trimmed"$'\n'
done < <(grep -rnE '(^|[^[:alnum:]_])endQuietly[[:space:]]*\(|(\.|->)[[:space:]]*(startTransaction|commit|rollback|commitRetaining|rollbackRetaining)[[:space:]]*\(\)' \
           . --include='*.h' --include='*.cpp' --exclude-dir=platform --exclude-dir=udr --exclude-dir=tests \
           --exclude-dir=build --exclude-dir=.git 2>/dev/null | grep -vE '^[^:]*:[0-9]+:[[:space:]]*//')
[ -n "$idiom_hits" ] && report "a transaction started or ended outside fb::TransactionGuard (use the guard or runInTransaction)" "${idiom_hits%$'\n'}"
stale=""
for key in "${!span_ok[@]}"; do
  [ -n "${span_used[$key]:-}" ] || stale+="$spans_file:${span_ok[$key]}: ${key%%|*}: no such line: ${key#*|}"$'\n'
done
[ -n "$stale" ] && report "transaction spans that no longer match their line" "${stale%$'\n'}"

# 9. One routine turns an exception into the operator's text: platform::detailText (the
# failure's context and text) or platform::operatorText (with its kind). Outside that
# routine (platform/Error.cpp), no code turns what() into a QString by hand. Tests, the
# benchmarks, the fuzz targets and the engine plugin stand outside the rule.
if hits=$(grep -rnE 'QString(::(fromStdString|fromUtf8|fromLocal8Bit|fromLatin1))?[[:space:]]*\([^()]*(\.|->)[[:space:]]*what[[:space:]]*\(\)[[:space:]]*\)' \
            . --include='*.h' --include='*.cpp' --exclude-dir=tests --exclude-dir=testkit --exclude-dir=bench \
            --exclude-dir=fuzz --exclude-dir=udr --exclude-dir=build --exclude-dir=.git 2>/dev/null |
          grep -vE '^\./platform/Error\.cpp:' | grep -vE '^[^:]*:[0-9]+:[[:space:]]*//' | sed 's|^\./||') &&
   [ -n "$hits" ]; then
  report "an exception's text made by hand (use platform::detailText or platform::operatorText)" "$hits"
fi

exit $fail

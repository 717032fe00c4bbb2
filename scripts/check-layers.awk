# The C++ side of scripts/check-layers.sh: one pass over the files named in its input, one
# path from the root of the tree a line. The rules are described in check-layers.sh. It
# prints each finding under its title and exits with 1 when there is any.
# Variables: levels ("folder=level ..."), levels_re (the folders, "a|b|..."), third (the
# table of third-party libraries), spans (the list of transaction spans), linksfile
# ("<folder> <name linked by its CMakeLists.txt>" a line).

BEGIN {
    n = split(levels, kv, " ")
    for (i = 1; i <= n; i++) {
        split(kv[i], pr, "=")
        lv[pr[1]] = pr[2] + 0
    }
    nthird = split(third, rows, "\n")
    for (i = 1; i <= nthird; i++) {
        split(rows[i], f, " +")
        tname[i] = f[1]
        tcm[i] = "^(" f[2] ")$"
        thd[i] = "#include[[:space:]]*<" f[3]
    }
    while ((getline line < linksfile) > 0) {
        if (split(line, f, " ") < 2)
            continue
        tdirs[f[1]] = 1
        for (i = 1; i <= nthird; i++)
            if (f[2] ~ tcm[i])
                linked[f[1], i] = 1
    }
    close(linksfile)
    n = split(screenless, kv, " ")
    for (i = 1; i <= n; i++)
        below[kv[i]] = 1
    while ((getline line < screenheaders) > 0)
        screenheader[line] = 1
    close(screenheaders)
    inc_levels = "#include[[:space:]]+[\"<](" levels_re ")/"
    inc_udr_forbidden = "#include[[:space:]]+[\"<](" levels_re "|testkit|fuzz)/"
    call_re = "(\\.|->)[[:space:]]*(startTransaction|commit|rollback|commitRetaining|rollbackRetaining|handOver)[[:space:]]*\\([[:space:]]*\\)"
    free_re = "(^|[^[:alnum:]_])(endQuietly|commitActive|openForCaller)[[:space:]]*\\("
    # A call of what(): on a receiver, or a class's own without one (a declaration is no
    # call into a QString and passes).
    what_re = "((\\.|->)[[:space:]]*|(^|[^[:alnum:]_:~]))what[[:space:]]*\\([[:space:]]*\\)"
    # A transaction's end taken as a member pointer (std::invoke, std::bind, a table of calls).
    member_re = "&[[:space:]]*(fb[[:space:]]*::[[:space:]]*)?Transaction[[:space:]]*::[[:space:]]*(startTransaction|commit|rollback|commitRetaining|rollbackRetaining)([^[:alnum:]_]|$)"
    idiom_title = "a transaction started or ended outside fb::TransactionGuard (use the guard or runInTransaction)"
    what_title = "an exception's text made by hand (use platform::detailText or platform::operatorText)"
    read_spans()
}

{ check_file($0) }

END {
    # Third-party libraries: used where linked, linked where used.
    for (d in tdirs)
        dirs[d] = 1
    for (d in idirs)
        dirs[d] = 1
    for (d in dirs)
        for (i = 1; i <= nthird; i++) {
            if (((d, i) in used) && !((d, i) in linked))
                hit("third-party libraries", d " uses " tname[i] " but its CMakeLists.txt does not link it:" where[d, i])
            if (!((d, i) in used) && ((d, i) in linked))
                hit("third-party libraries", d " links " tname[i] " but none of its files includes it (" d "/CMakeLists.txt)")
        }
    for (key in span_ok)
        if (!(key in span_used)) {
            split(key, kp, SUBSEP)
            hit("transaction spans that no longer match their line", spans ":" span_ok[key] ": " kp[1] ": no such line: " kp[2])
        }
    for (i = 1; i <= ntitles; i++)
        printf "%s:\n%s\n", titles[i], hits[titles[i]]
    exit ntitles > 0
}

function hit(title, text) {
    if (title in hits)
        hits[title] = hits[title] "\n" text
    else {
        titles[++ntitles] = title
        hits[title] = text
    }
}

function trim(s) {
    sub(/^[[:space:]]+/, "", s)
    sub(/[[:space:]]+$/, "", s)
    return s
}

# "<file> | <line> | <reason>"; the reason is the rest of the entry.
function read_spans(    n, entry, a, b, sfile, sline, sreason) {
    n = 0
    while ((getline entry < spans) > 0) {
        n++
        if (entry ~ /^[[:space:]]*(#|$)/)
            continue
        a = index(entry, "|")
        sfile = a ? substr(entry, 1, a - 1) : entry
        sline = ""
        sreason = ""
        if (a) {
            b = index(substr(entry, a + 1), "|")
            sline = b ? substr(entry, a + 1, b - 1) : substr(entry, a + 1)
            sreason = b ? substr(entry, a + b + 1) : ""
        }
        sfile = trim(sfile)
        sline = trim(sline)
        sreason = trim(sreason)
        if (sfile == "" || sline == "" || sreason == "") {
            hit("a transaction span without its file, line or reason", spans ":" n ": " entry)
            continue
        }
        span_ok[sfile, sline] = n
    }
    close(spans)
}

function check_file(path,    n, line, top, dirpart, cand, wcand, k) {
    top = path
    if (index(top, "/"))
        sub(/\/.*/, "", top)
    # A library in a folder of another is a folder of its own.
    for (k in lv)
        if (index(k, "/") && index(path, k "/") == 1)
            top = k
    dirpart = "/" path
    sub(/[^\/]*$/, "", dirpart)
    n = 0
    cand = 0
    wcand = 0
    while ((getline line < path) > 0) {
        raw[++n] = line
        if (index(line, "#include"))
            includes(path, top, dirpart, n, line)
        if (!cand && line ~ /commit|rollback|startTransaction|endQuietly|handOver|commitActive|openForCaller/)
            cand = 1
        if (!wcand && line ~ /what[[:space:]]*\(/)
            wcand = 1
    }
    close(path)
    cand = cand && dirpart !~ /\/(platform|udr|tests)\//
    wcand = wcand && dirpart !~ /\/(tests|testkit|bench|fuzz|udr)\// && path != "platform/Error.cpp"
    if (!cand && !wcand)
        return
    nlines = strip_lines(raw, code, n)
    join_code()
    if (cand)
        transactions(path)
    if (wcand)
        exception_texts(path)
}

# Includes ----------------------------------------------------------------------------------

function includes(path, top, dirpart, n, line,    loc, to, inc, from, i) {
    loc = path ":" n ":" line
    # Upward includes by folder name.
    if ((top in lv) && match(line, inc_levels)) {
        to = substr(line, RSTART, RLENGTH)
        sub(/^#include[[:space:]]+["<]/, "", to)
        sub(/\/$/, "", to)
        if (to != top && lv[to] >= lv[top])
            hit("upward includes", top " includes " to "/: " loc)
        if ((top in below) && !(to in below) && dirpart !~ /\/tests\//)
            hit("a screen below the screens", top " includes " to "/: " loc)
    }
    # No Qt Widgets or PrintSupport header below the screens.
    if ((top in below) && dirpart !~ /\/tests\// && match(line, /#include[[:space:]]*<(QtWidgets\/|QtPrintSupport\/)?Q[A-Za-z0-9]*>/)) {
        inc = substr(line, RSTART, RLENGTH)
        sub(/^#include[[:space:]]*</, "", inc)
        sub(/>$/, "", inc)
        sub(/^Qt(Widgets|PrintSupport)\//, "", inc)
        if (inc in screenheader)
            hit("a screen below the screens", top " includes <" inc ">: " loc)
    }
    # Relative includes: where "../" leads out of the folder, the folder it reaches must be
    # lower (or, for udr/, none of the libraries).
    if (match(line, /#include[[:space:]]+"(\.\/)*\.\.\/[^"]*"/)) {
        inc = substr(line, RSTART, RLENGTH)
        sub(/^#include[[:space:]]+"/, "", inc)
        sub(/"$/, "", inc)
        to = resolve(substr(dirpart, 2) inc)
        from = top
        if (to == "..")
            hit(from " includes a file outside the tree", loc)
        else if (from != to) {
            if ((to == "udr" || to == "testkit") && dirpart !~ /\/tests\//)
                hit(from " includes " to "/", loc)
            else if (to in lv) {
                if (!(from in lv)) {
                    if (from == "udr" && dirpart !~ /\/tests\//)
                        hit("udr includes a library of the project", loc)
                } else if (lv[to] >= lv[from])
                    hit(from " includes " to "/", loc)
            }
        }
    }
    # The engine plugin and the test kit.
    if (top == "udr" && dirpart !~ /\/tests\// && line ~ inc_udr_forbidden)
        hit("udr includes a library of the project", loc)
    if (line ~ /#include[[:space:]]+["<]udr\// && dirpart !~ /\/udr\//)
        hit("the engine plugin udr/ is included outside it", loc)
    if (top == "testkit" && line ~ inc_levels && line !~ /#include[[:space:]]+["<](platform|db|ui\/kit)\//)
        hit("testkit includes a library above platform/, db/ and ui/kit/", loc)
    if (line ~ /#include[[:space:]]+["<]testkit\// && dirpart !~ /\/(tests|testkit)\//)
        hit("testkit/ is included outside the tests", loc)
    # The fuzz targets are included by nothing outside fuzz/.
    if (line ~ /#include[[:space:]]+["<]fuzz\// && dirpart !~ /\/fuzz\//)
        hit("fuzz/ is included outside it", loc)
    # The balance engine's variants.
    if (path ~ /^ledger\/(general|medical|shared)\// && match(line, /#include[[:space:]]+"ledger\/[^"]*"/)) {
        inc = substr(line, RSTART, RLENGTH)
        sub(/^#include[[:space:]]+"ledger\//, "", inc)
        sub(/"$/, "", inc)
        from = substr(path, 8)
        sub(/\/.*/, "", from)
        to = index(inc, "/") ? substr(inc, 1, index(inc, "/") - 1) : "front"
        if (from == "shared" && to != "shared")
            hit("ledger/shared/ includes ledger/" inc, loc)
        else if ((from == "general" && to == "medical") || (from == "medical" && to == "general"))
            hit("ledger/" from "/ includes the other variant", loc)
    }
    # Third-party headers, and Firebird's own.
    if (line ~ /#include[[:space:]]*</) {
        idirs[top] = 1
        for (i = 1; i <= nthird; i++)
            if (line ~ thd[i]) {
                used[top, i] = 1
                where[top, i] = where[top, i] "\n  " loc
            }
        if (line ~ /#include[[:space:]]*<(ibase\.h|firebird\/)/ && dirpart !~ /\/(platform|udr|bench)\//)
            hit("Firebird's headers are included outside platform/, udr/ and bench/", loc)
    }
}

# The first folder of a path made of "." and ".." steps; ".." when it leaves the tree.
function resolve(p,    parts, n, i, depth, stack) {
    n = split(p, parts, "/")
    depth = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".")
            continue
        if (parts[i] == "..") {
            if (depth == 0)
                return ".."
            depth--
        } else
            stack[++depth] = parts[i]
    }
    return depth > 0 ? stack[1] : ""
}

# The code without comments, string and character literals -----------------------------------

# Fills out[1..n] with the lines of src[1..n] as code: comments become a space, literals
# keep their quotes and lose their text. Returns n.
function strip_lines(src, out, n,    i, inblock, inraw, rawend, line, o, tok, m, closed, lit) {
    inblock = 0
    inraw = 0
    for (i = 1; i <= n; i++) {
        line = src[i]
        o = ""
        while (line != "") {
            if (inblock) {
                m = index(line, "*/")
                if (!m) {
                    line = ""
                    break
                }
                line = substr(line, m + 2)
                inblock = 0
                o = o " "
                continue
            }
            if (inraw) {
                m = index(line, rawend)
                if (!m) {
                    line = ""
                    break
                }
                line = substr(line, m + length(rawend))
                inraw = 0
                o = o "\"\""
                continue
            }
            if (!match(line, /\/\/|\/\*|["']/)) {
                o = o line
                break
            }
            o = o substr(line, 1, RSTART - 1)
            tok = substr(line, RSTART, RLENGTH)
            line = substr(line, RSTART + RLENGTH)
            if (tok == "//")
                break
            if (tok == "/*") {
                inblock = 1
                continue
            }
            if (tok == "'" && o ~ /(^|[^[:alnum:]_])[0-9][[:alnum:]_']*$/)
                continue # a digit separator
            if (tok == "\"" && o ~ /(^|[^[:alnum:]_])(u8|u|U|L)?R$/) {
                m = index(line, "(")
                rawend = ")" substr(line, 1, m - 1) "\""
                line = substr(line, m + 1)
                inraw = 1
                continue
            }
            closed = 0
            lit = tok == "\"" ? "\\\\.|\"" : "\\\\.|'"
            while (match(line, lit)) {
                m = substr(line, RSTART, RLENGTH)
                line = substr(line, RSTART + RLENGTH)
                if (m == tok) {
                    closed = 1
                    break
                }
            }
            if (!closed)
                line = ""
            o = o tok tok
        }
        out[i] = o
    }
    return n
}

# all: the code lines joined by newlines; lstart[i]: where line i begins in it; events: the
# braces, their places (epos) and the depth after each (edep).
function join_code(    i, block, c, rest, off, d) {
    all = ""
    block = ""
    off = 1
    for (i = 1; i <= nlines; i++) {
        lstart[i] = off
        block = block code[i] "\n"
        off += length(code[i]) + 1
        if (i % 64 == 0) {
            all = all block
            block = ""
        }
    }
    all = all block
    nev = 0
    d = 0
    for (i = 1; i <= nlines; i++) {
        rest = code[i]
        c = 0
        while (match(rest, /[{}]/)) {
            c += RSTART
            d += substr(rest, RSTART, 1) == "{" ? 1 : -1
            epos[++nev] = lstart[i] + c - 1
            edep[nev] = d
            rest = substr(rest, RSTART + 1)
        }
    }
}

function line_at(pos,    lo, hi, mid) {
    lo = 1
    hi = nlines
    while (lo < hi) {
        mid = int((lo + hi + 1) / 2)
        if (lstart[mid] <= pos)
            lo = mid
        else
            hi = mid - 1
    }
    return lo
}

# The brace depth just before a place of all.
function depth_at(pos,    lo, hi, mid) {
    if (nev == 0 || epos[1] >= pos)
        return 0
    lo = 1
    hi = nev
    while (lo < hi) {
        mid = int((lo + hi + 1) / 2)
        if (epos[mid] < pos)
            lo = mid
        else
            hi = mid - 1
    }
    return edep[lo]
}

function is_ident_char(c) { return c ~ /[[:alnum:]_]/ }

# The start of the identifier (with its "::" qualifiers) that ends at k, or 0.
function ident_start(k,    s) {
    if (k < 1 || !is_ident_char(substr(all, k, 1)))
        return 0
    s = k
    while (1) {
        while (s > 1 && is_ident_char(substr(all, s - 1, 1)))
            s--
        if (s > 2 && substr(all, s - 2, 2) == "::" && is_ident_char(substr(all, s - 3, 1)))
            s -= 2
        else
            break
    }
    return s
}

function skip_space_back(k) {
    while (k > 0 && substr(all, k, 1) ~ /[[:space:]]/)
        k--
    return k
}

# The "(" that opens the ")" at k, or 0.
function open_of(k,    depth, c) {
    depth = 0
    for (; k > 0; k--) {
        c = substr(all, k, 1)
        if (c == ")")
            depth++
        else if (c == "(" && --depth == 0)
            return k
    }
    return 0
}

# Transactions ------------------------------------------------------------------------------

function transactions(path,    i, rest, c, m, pos, name, method, k, o, s, kind, rline, what, j, type) {
    for (i = 1; i <= nlines; i++) {
        if (match(code[i], member_re)) {
            m = substr(code[i], RSTART, RLENGTH)
            sub(/^.*::[[:space:]]*/, "", m)
            sub(/[^[:alnum:]_]$/, "", m)
            idiom(path, i, i, m "() of a transaction taken as a member pointer")
        }
        rest = code[i]
        c = 0
        while (match(rest, free_re)) {
            m = substr(rest, RSTART, RLENGTH)
            c += RSTART + RLENGTH - 1
            rest = substr(rest, RSTART + RLENGTH)
            sub(/^[^[:alnum:]_]/, "", m)
            sub(/[[:space:]]*\($/, "", m)
            if (m == "endQuietly")
                what = "endQuietly()"
            else if (m == "commitActive")
                what = "commitActive(): a commit of whatever transaction is active"
            else
                what = "openForCaller(): a transaction left open for the caller"
            idiom(path, i, i, what)
        }
        rest = code[i]
        c = 0
        while (match(rest, call_re)) {
            pos = lstart[i] + c + RSTART - 1
            method = substr(rest, RSTART, RLENGTH)
            c += RSTART + RLENGTH - 1
            rest = substr(rest, RSTART + RLENGTH)
            sub(/^(\.|->)[[:space:]]*/, "", method)
            sub(/[[:space:]]*\(.*/, "", method)
            # The receiver: what ends just before the "." or "->", on this line or the one before.
            k = skip_space_back(pos - 1)
            kind = "other"
            name = ""
            s = k
            if (substr(all, k, 1) == ")") {
                o = open_of(k)
                s = ident_start(skip_space_back(o - 1))
                if (s && substr(all, s, skip_space_back(o - 1) - s + 1) ~ /(^|:)TransactionGuard$/)
                    kind = "temporary"
                else
                    kind = "call"
                if (!s)
                    s = o
            } else if ((s = ident_start(k)) > 0) {
                name = substr(all, s, k - s + 1)
                kind = "name"
                j = skip_space_back(s - 1)
                if (substr(all, j, 1) == "." || substr(all, j - 1, 2) == "->") {
                    kind = "member"
                    if (substr(all, j - 1, 2) == "->" && substr(all, skip_space_back(j - 2) - 3, 4) == "this")
                        kind = "name"
                }
            } else
                s = k
            rline = line_at(s)
            if (method == "startTransaction")
                what = "startTransaction() on a transaction"
            else if (method ~ /Retaining$/)
                what = method "() on a transaction"
            else if (kind == "temporary")
                what = method "() on a guard made for the call (fb::commitActive or fb::openForCaller, listed as a span)"
            else if (kind == "call")
                what = method "() on what a call returns"
            else if (kind == "member")
                what = method "() on a transaction of another object"
            else if (kind == "name") {
                type = receiver_type(path, name, s)
                if (type == "guard" || (type == "file" && method == "commit"))
                    continue
                if (type == "none")
                    what = method "() on a name declared neither in scope nor in the file's header"
                else if (type == "transaction")
                    what = method "() on a transaction, not a guard"
                else
                    what = method "() on " (type == "file" ? "a file" : "something") " that is not a guard"
            } else
                what = method "() on a transaction"
            idiom(path, rline, i, what)
        }
    }
}

# A finding of the transaction rule, unless the span list allows the line(s) as written.
function idiom(path, first, last, what,    j, trimmed) {
    trimmed = trim(raw[first])
    for (j = first + 1; j <= last; j++)
        trimmed = trimmed " " trim(raw[j])
    if ((path, trimmed) in span_ok) {
        span_used[path, trimmed] = 1
        return
    }
    hit(idiom_title, path ":" first ": " what ": " trimmed)
}

# What a name is at a place of the file: "guard", "file" (a QSaveFile or a stream writer),
# "transaction", "other", or "none" when it is declared neither in scope nor in the header.
function receiver_type(path, name, at,    i, rest, c, q, best, besttype, t, header, hn, hraw, hcode, types, nt, line) {
    best = 0
    for (i = 1; i <= nlines && lstart[i] < at; i++) {
        rest = code[i]
        c = 0
        while ((q = word_at(rest, name)) > 0) {
            c += q
            rest = substr(rest, q + length(name))
            if (lstart[i] + c - 1 >= at)
                break
            t = declared_type(code[i], c, name, lstart[i] + c - 1)
            if (t != "" && in_scope(lstart[i] + c - 1, at) && lstart[i] + c - 1 > best) {
                best = lstart[i] + c - 1
                besttype = t
            }
            c += length(name) - 1
        }
    }
    if (best)
        return besttype
    # A member: its declarations in the file's header (in a header, in the header itself,
    # where a class may declare it below the function that uses it) must all say the same.
    header = path
    if (header !~ /\.(cpp|h)$/)
        return "none"
    sub(/\.cpp$/, ".h", header)
    hn = 0
    hcode[0] = ""
    hraw[0] = ""
    while ((getline line < header) > 0)
        hraw[++hn] = line
    close(header)
    strip_lines(hraw, hcode, hn)
    nt = 0
    for (i = 1; i <= hn; i++) {
        rest = hcode[i]
        c = 0
        while ((q = word_at(rest, name)) > 0) {
            c += q
            rest = substr(rest, q + length(name))
            t = declared_type(hcode[i], c, name, 0)
            if (t != "") {
                if (nt && t != types)
                    return "other"
                types = t
                nt++
            }
            c += length(name) - 1
        }
    }
    return nt ? types : "none"
}

# Where name begins in s as a whole word, or 0.
function word_at(s, name,    p, off, before, after) {
    off = 0
    while ((p = index(s, name)) > 0) {
        before = p > 1 ? substr(s, p - 1, 1) : ""
        after = substr(s, p + length(name), 1)
        if (!is_ident_char(before) && !is_ident_char(after))
            return off + p
        off += p
        s = substr(s, p + 1)
    }
    return 0
}

# The kind of the type that declares name at column c of the code line s, or "" when the
# name is not declared there. at is the place in all (0 outside it), for the initializer of
# an auto.
function declared_type(s, c, name, at,    b, after, tstart, typetext, lt, k, depth, ch, init, e) {
    after = substr(s, c + length(name))
    sub(/^[[:space:]]*/, "", after)
    if (after != "" && after !~ /^([][;,)=({]|:[^:]|:$)/)
        return ""
    b = substr(s, 1, c - 1)
    while (1) {
        sub(/[[:space:]]+$/, "", b)
        if (b ~ /[&*]$/)
            b = substr(b, 1, length(b) - 1)
        else if (b ~ /(^|[^[:alnum:]_])const$/)
            b = substr(b, 1, length(b) - 5)
        else
            break
    }
    typetext = b
    if (b ~ />$/) {
        depth = 0
        for (k = length(b); k > 0; k--) {
            ch = substr(b, k, 1)
            if (ch == ">")
                depth++
            else if (ch == "<" && --depth == 0)
                break
            else if (ch ~ /[;{}()]/)
                return ""
        }
        if (k == 0)
            return ""
        b = substr(b, 1, k - 1)
        sub(/[[:space:]]+$/, "", b)
    }
    if (!match(b, /[A-Za-z_][[:alnum:]_:]*$/))
        return ""
    tstart = RSTART
    lt = substr(b, RSTART)
    sub(/.*:/, "", lt)
    if (lt ~ /^(return|new|delete|throw|case|else|goto|co_return|co_yield|co_await|sizeof|typedef|using|operator|and|or|not|do|public|private|protected|default|if|while|for|switch|typename|template|struct|class|enum|union|namespace|friend|decltype)$/)
        return ""
    if (substr(b, 1, tstart - 1) ~ /(\.|->)[[:space:]]*$/)
        return ""
    typetext = substr(typetext, tstart)
    if (lt == "auto") {
        init = after
        if (at > 0) {
            init = substr(all, at + length(name), 400)
            e = index(init, ";")
            if (e)
                init = substr(init, 1, e)
        }
        typetext = init
    }
    if (typetext ~ /TransactionGuard/)
        return "guard"
    if (typetext ~ /QSaveFile|StreamWriter/)
        return "file"
    if (typetext ~ /(^|[^[:alnum:]_])Transaction([^[:alnum:]_]|$)/)
        return "transaction"
    return "other"
}

# Whether a declaration at q is seen at p: a parameter (or a name declared in the
# parentheses of an if, for or while) through the body or the statement that follows its
# parentheses, any other through the end of its block.
function in_scope(q, p,    k, depth, c, o, end, d0, lo) {
    # The "(" of the statement that holds q, if any.
    depth = 0
    o = 0
    for (k = q - 1; k > 0; k--) {
        c = substr(all, k, 1)
        if (c == ")")
            depth++
        else if (c == "(") {
            if (depth == 0) {
                o = k
                break
            }
            depth--
        } else if (depth == 0 && (c == ";" || c == "{" || c == "}"))
            break
    }
    if (!o) {
        d0 = depth_at(q)
        for (k = 1; k <= nev; k++)
            if (epos[k] > q && epos[k] < p && edep[k] < d0)
                return 0
        return 1
    }
    # After the parentheses: a body in braces, or a statement up to its ";".
    depth = 0
    end = 0
    for (k = o; k <= length(all); k++) {
        c = substr(all, k, 1)
        if (c == "(")
            depth++
        else if (c == ")") {
            if (--depth < 0)
                break
        } else if (depth == 0 && k > o) {
            if (c == ";" || c == "}") {
                end = k
                break
            }
            if (c == "{") {
                d0 = depth_at(k)
                for (lo = 1; lo <= nev && epos[lo] <= k; lo++)
                    ;
                for (; lo <= nev; lo++)
                    if (edep[lo] <= d0) {
                        end = epos[lo]
                        break
                    }
                if (!end)
                    end = length(all)
                break
            }
        }
    }
    if (!end)
        end = k
    return p > q && p <= end
}

# Exception texts ---------------------------------------------------------------------------

function exception_texts(path,    i, rest, c, w, k, depth, ch, line, stmt, s) {
    for (i = 1; i <= nlines; i++) {
        rest = code[i]
        c = 0
        while (match(rest, what_re)) {
            w = lstart[i] + c + RSTART - 1
            # A call without a receiver matched from the character before it.
            if (substr(rest, RSTART, 1) !~ /[.w-]/)
                w++
            c += RSTART + RLENGTH - 1
            rest = substr(rest, RSTART + RLENGTH)
            # Outward through the brackets that hold the call, to the start of its statement.
            depth = 0
            line = 0
            for (k = w - 1; k > 0; k--) {
                ch = substr(all, k, 1)
                if (ch == ")" || ch == "]")
                    depth++
                else if (ch == "}") {
                    if (depth == 0)
                        break
                    depth++
                } else if (ch == "(" || ch == "[" || ch == "{") {
                    if (depth > 0) {
                        depth--
                        continue
                    }
                    if (ch != "[" && makes_qstring(k)) {
                        line = line_at(k)
                        break
                    }
                    if (ch == "{")
                        break
                } else if (ch == ";" && depth == 0)
                    break
            }
            if (!line) {
                stmt = substr(all, k + 1, w - k)
                if (stmt ~ /^[[:space:]]*(static[[:space:]]+)?(const[[:space:]]+)?(QString|std[[:space:]]*::[[:space:]]*string)[[:space:]]+[A-Za-z_][[:alnum:]_]*[[:space:]]*=/) {
                    s = k + 1
                    while (substr(all, s, 1) ~ /[[:space:]]/)
                        s++
                    line = line_at(s)
                }
            }
            if (line)
                hit(what_title, path ":" line ":" raw[line])
        }
    }
}

# Whether the bracket at k opens the arguments of something that makes a QString, or a
# std::string on its way to one.
function makes_qstring(k,    b) {
    b = substr(all, k > 120 ? k - 120 : 1, k > 120 ? 120 : k - 1)
    sub(/[[:space:]]+$/, "", b)
    return b ~ /(^|[^[:alnum:]_])QString[[:space:]]*(::[[:space:]]*[A-Za-z_][[:alnum:]_]*)?$/ ||
           b ~ /(^|[^[:alnum:]_])(QLatin1String|QLatin1StringView|QUtf8StringView|QAnyStringView)$/ ||
           b ~ /(\.|->)[[:space:]]*arg$/ ||
           b ~ /(^|[^[:alnum:]_.>])((QObject|QCoreApplication)[[:space:]]*::[[:space:]]*)?tr$/ ||
           b ~ /(^|[^[:alnum:]_:])QString[[:space:]]+[A-Za-z_][[:alnum:]_]*$/ ||
           b ~ /(^|[^[:alnum:]_])std[[:space:]]*::[[:space:]]*string([[:space:]]+[A-Za-z_][[:alnum:]_]*)?$/
}

#!/usr/bin/env bash
# The layering check on a small tree of the project's shape: the tree as it is passes, and
# each change in the table below (an upward link or include, a relative include that leaves
# its folder, a third-party library used but not linked or linked for nothing) must pass or
# fail as the table says; among them one change per transaction idiom that only the guard
# may use outside the database layer.
set -u
check=$(cd "$(dirname "$0")/.." && pwd)/check-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

base=$work/base
put() { # path, text
  mkdir -p "$(dirname "$base/$1")"
  printf '%s\n' "$2" >"$base/$1"
}
put platform/CMakeLists.txt 'velmar_library(platform SUBDIRS firebird
  DEPENDS Qt6::Core  # the toolkit
  PRIVATE_LINKS ${FBCLIENT_LIBRARY})'
put platform/Base.h '#pragma once'
put platform/firebird/Api.h '#include <ibase.h>
#include "../Base.h"'
put db/CMakeLists.txt 'velmar_library(dbschema DEPENDS platform)'
put common/CMakeLists.txt 'velmar_library(common DEPENDS platform dbschema)'
put common/Common.h '#include "platform/Base.h"'
put data/CMakeLists.txt 'velmar_library(data DEPENDS common PRIVATE_LINKS Qt6::Network)'
put data/Module.cpp '#include "common/Common.h"
#include <QTcpSocket>'
put data/tests/unit/ModuleTest.cpp '#include "testkit/Kit.h"
#include <QTcpServer>'
put print/CMakeLists.txt 'velmar_library(print DEPENDS common)'
put ledger/CMakeLists.txt 'velmar_library(ledger DEPENDS data SUBDIRS general medical shared)'
put ledger/Front.cpp '#include "ledger/general/ReadGeneral.h"
#include "ledger/medical/ReadMedical.h"'
put ledger/general/ReadGeneral.cpp '#include "ledger/shared/Rows.h"'
put ledger/medical/ReadMedical.cpp '#include "ledger/shared/Rows.h"'
put ledger/shared/Rows.cpp '#include "ledger/shared/Rows.h"
#include "data/Module.h"'
put ui/CMakeLists.txt 'velmar_library(ui DEPENDS data print)'
put ui/Form.h '#include "data/Module.h"'
put ui/tests/gui/Script.h '#pragma once'
put ui/tests/db/DialogTest.cpp '#include "../gui/Script.h"'
put app/CMakeLists.txt 'velmar_library(app DEPENDS ui PRIVATE_LINKS PkgConfig::LIBXML2 EXCLUDE main.cpp)'
put app/Xml.cpp '#include <libxml/tree.h>
#include "ui/Form.h"'
put udr/Plugin.cpp '#include <firebird/Interface.h>'
put udr/tests/db/PluginTest.cpp '#include "testkit/Kit.h"'
put fuzz/CMakeLists.txt 'add_library(velmar_fuzz_support STATIC FuzzSupport.cpp)
target_link_libraries(velmar_fuzz_support PUBLIC platform)
velmar_fuzz_target(x X.cpp LINKS app)'
put fuzz/targets/X.cpp '#include "app/Xml.h"
#include "data/Module.h"
#include "../FuzzSupport.h"'
put platform/firebird/Transaction.cpp 'void Guard::end() { m_t.rollback(); }
void endQuietly(Transaction& t) { t.commit(); }'
put data/Store.h '#pragma once
class Store {
    std::optional<fb::TransactionGuard> m_open;
};'
put data/Store.cpp '// Saves the store.
void save(fb::Transaction& tr, const QString& path)
{
    fb::TransactionGuard guard(tr);
    guard.commit();
    fb::commitActive(tr);
    QSaveFile file(path);
    file.commit();
    fb::runInTransaction(tr, fb::EndRule::Commit, [&] { read(); });
    // Unlike fb::endQuietly(tr, rule), the guard ends only what it started.
}'
put scripts/transaction-spans.txt '# file | line | why
data/Store.cpp | fb::commitActive(tr); | what is active is committed, whoever started it'
put data/tests/db/StoreTest.cpp 'void prepare(fb::Transaction& tr) { tr.startTransaction(); tr.commit(); }'
put testkit/Kit.h '#include "platform/Base.h"
#include "db/Creator.h"'

# name | expected exit status | change made to the tree | text the report must hold (the
# file and line of the fault)
cases=(
  "the tree as it is|0|true"
  "upward DEPENDS|1|sed -i 's/DEPENDS common/DEPENDS common ui/' data/CMakeLists.txt|data/CMakeLists.txt:1"
  "DEPENDS on the same level|1|sed -i 's/DEPENDS data print/DEPENDS data print ledger/' ui/CMakeLists.txt"
  "upward target_link_libraries|1|echo 'target_link_libraries(common PUBLIC data)' >>common/CMakeLists.txt|common/CMakeLists.txt:2"
  "upward link through PRIVATE_LINKS|1|sed -i 's/PRIVATE_LINKS Qt6::Network/PRIVATE_LINKS Qt6::Network app/' data/CMakeLists.txt"
  "a library links the engine plugin|1|echo 'target_link_libraries(app PRIVATE udr)' >>app/CMakeLists.txt"
  "downward link of a program in the folder|0|echo 'target_link_libraries(velmar PRIVATE app)' >>app/CMakeLists.txt"
  "upward include|1|echo '#include \"ui/Form.h\"' >>common/Common.h|common/Common.h:2"
  "upward relative include|1|echo '#include \"../ui/Form.h\"' >>common/Common.h|common/Common.h:2"
  "upward relative include from a test|1|echo '#include \"../../../app/Xml.h\"' >>data/tests/unit/ModuleTest.cpp"
  "downward relative include|0|echo '#include \"../platform/Base.h\"' >>ui/Form.h"
  "relative include leaving the tree|1|echo '#include \"../../outside.h\"' >>ui/Form.h"
  "engine plugin includes a library|1|echo '#include \"../platform/Base.h\"' >>udr/Plugin.cpp"
  "library source includes the test kit|1|echo '#include \"testkit/Kit.h\"' >>data/Module.cpp"
  "test kit includes a higher library|1|echo '#include \"common/Common.h\"' >>testkit/Kit.h"
  "third-party header without its link|1|echo '#include <curl/curl.h>' >>ui/Form.h"
  "third-party header in a test without the folder's link|1|echo '#include <QNetworkReply>' >>ui/tests/db/DialogTest.cpp"
  "third-party link for nothing|1|sed -i 's/PRIVATE_LINKS/PRIVATE_LINKS PkgConfig::LIBZIP/' platform/CMakeLists.txt"
  "third-party header with its link|0|echo '#include <zip.h>' >>ui/Form.h && echo 'target_link_libraries(ui PRIVATE PkgConfig::LIBZIP)' >>ui/CMakeLists.txt"
  "Firebird header outside the database layer|1|echo '#include <ibase.h>' >>data/Module.cpp"
  "fuzz target includes the top library|0|echo '#include \"app/Xml.h\"' >>fuzz/targets/X.cpp"
  "library includes a fuzz target's helper|1|echo '#include \"fuzz/FuzzSupport.h\"' >>ui/Form.h|ui/Form.h:2"
  "library links a fuzz target's helper|1|echo 'target_link_libraries(ui PRIVATE velmar_fuzz_support)' >>ui/CMakeLists.txt|ui/CMakeLists.txt:2"
  "fuzz target links the engine plugin|1|echo 'velmar_fuzz_target(y Y.cpp LINKS data udr)' >>fuzz/CMakeLists.txt|fuzz/CMakeLists.txt:4"
  "fuzz target includes the engine plugin|1|echo '#include \"udr/Plugin.h\"' >>fuzz/targets/X.cpp|fuzz/targets/X.cpp:4"
  "engine variant includes the other|1|echo '#include \"ledger/general/ReadGeneral.h\"' >>ledger/medical/ReadMedical.cpp|ledger/medical/ReadMedical.cpp:2"
  "engine's shared part includes a variant|1|echo '#include \"ledger/medical/ReadMedical.h\"' >>ledger/shared/Rows.cpp|ledger/shared/Rows.cpp:3"
  "engine's shared part includes the front|1|echo '#include \"ledger/Front.h\"' >>ledger/shared/Rows.cpp|ledger/shared/Rows.cpp:3"
  "endQuietly outside the database layer|1|echo 'void f(fb::Transaction& tr) { fb::endQuietly(tr, fb::EndRule::Commit); }' >>data/Store.cpp|data/Store.cpp:12"
  "startTransaction outside the database layer|1|echo 'void f(fb::Transaction& tr) { tr.startTransaction(); }' >>data/Store.cpp|data/Store.cpp:12"
  "commit of a transaction|1|echo 'void f() { DM->IBTransactionDEF.commit(); }' >>data/Store.cpp|data/Store.cpp:12"
  "rollback of a transaction through a pointer|1|echo 'void f(fb::Transaction* tr) { tr->rollback(); }' >>data/Store.cpp|data/Store.cpp:12"
  "commitRetaining of a transaction|1|echo 'void f(fb::Transaction& tr) { tr.commitRetaining(); }' >>data/Store.cpp|data/Store.cpp:12"
  "rollbackRetaining of a transaction|1|echo 'void f(fb::Transaction& tr) { tr.rollbackRetaining(); }' >>data/Store.cpp|data/Store.cpp:12"
  "commit of what a call returns|1|echo 'void f() { run.query()->transaction()->commit(); }' >>data/Store.cpp|data/Store.cpp:12"
  "commit of a guard the header declares|0|echo 'void Store::close() { m_open->commit(); }' >>data/Store.cpp"
  "rollback of a file is not a file's|1|echo 'void f(QSaveFile& file) { file.rollback(); }' >>data/Store.cpp|data/Store.cpp:12"
  "a span listed with its reason|0|printf 'data/Store.cpp \\x7c tr.commitRetaining(); \\x7c the import keeps its transaction over every slice\\n' >>scripts/transaction-spans.txt && echo '    tr.commitRetaining();' >>data/Store.cpp"
  "a span listed without its reason|1|printf 'data/Store.cpp \\x7c tr.commitRetaining(); \\x7c\\n' >>scripts/transaction-spans.txt && echo 'void f(fb::Transaction& tr) { tr.commitRetaining(); }' >>data/Store.cpp|scripts/transaction-spans.txt:3"
  "a span listed for a line that is gone|1|printf 'data/Store.cpp \\x7c tr.commitRetaining(); \\x7c kept over the slices\\n' >>scripts/transaction-spans.txt|scripts/transaction-spans.txt:3"
  "a span listed over two lines|0|printf 'data/Store.cpp \\x7c guard ->rollback(); \\x7c kept\\n' >>scripts/transaction-spans.txt && printf 'void f(fb::Transaction* guard) {\\n    guard\\n        ->rollback();\\n}\\n' >>data/Store.cpp"
  "the commit of what is active, not listed|1|sed -i '/commitActive/d' scripts/transaction-spans.txt|data/Store.cpp:6"
  "a transaction opened for the caller, not listed|1|echo 'void f(fb::Transaction& tr) { fb::openForCaller(tr); }' >>data/Store.cpp|data/Store.cpp:12"
  "commit of a guard made for the call|1|echo 'void f(fb::Transaction& tr) { fb::TransactionGuard(tr, fb::EndRule::RollBack, fb::Begin::Adopt).commit(); }' >>data/Store.cpp|data/Store.cpp:12"
  "hand-over of a guard made for the call|1|echo 'void f(fb::Transaction& tr) { fb::TransactionGuard(tr, fb::EndRule::HandOver).handOver(); }' >>data/Store.cpp|data/Store.cpp:12"
  "commit wrapped onto a line of its own|1|printf 'void f()\\n{\\n    DM->IBTransactionDEF\\n        .commit();\\n}\\n' >>data/Store.cpp|data/Store.cpp:14"
  "commit of a transaction named like a guard of the file|1|echo 'void g(fb::Transaction& guard) { guard.commit(); }' >>data/Store.cpp|data/Store.cpp:12"
  "commit of a transaction named like the header's guard|1|echo 'void Store::g(fb::Transaction* m_open) { m_open->commit(); }' >>data/Store.cpp|data/Store.cpp:12"
  "commit of a guard a class declares below its use|0|printf 'class Later {\\n    void close() { m_later->commit(); }\\n    std::optional<fb::TransactionGuard> m_later;\\n};\\n' >>data/Store.h"
  "commit of a transaction a class declares below its use|1|printf 'class Later {\\n    void close() { m_later->commit(); }\\n    fb::Transaction* m_later;\\n};\\n' >>data/Store.h|data/Store.h:6"
  "commit of a guard a lambda is given|0|echo 'void f() { run([&](fb::TransactionGuard& g) { g.commit(); }); }' >>data/Store.cpp"
  "commit of a file an if declares|0|printf 'void f()\\n{\\n    if (auto* out = dynamic_cast<QSaveFile*>(w))\\n        out->commit();\\n}\\n' >>data/Store.cpp"
  "an exception's text made by hand|1|echo 'QString f(const std::exception& e) { return QString::fromUtf8(e.what()); }' >>data/Store.cpp|data/Store.cpp:12"
  "an exception's text made by hand through a pointer|1|echo 'QString f(const std::exception* e) { return QString::fromStdString(e->what()); }' >>ui/Form.h|ui/Form.h:2"
  "an exception's text among other arguments|1|echo 'QString f(const std::exception& e) { return QString::fromUtf8(e.what(), -1); }' >>data/Store.cpp|data/Store.cpp:12"
  "a class's own text made by hand, without a receiver|1|echo 'QString Failure::text() const { return QString::fromUtf8(what()); }' >>data/Store.cpp|data/Store.cpp:12"
  "a class's own what() declared|0|echo 'class Failure : public std::exception { const char* what() const noexcept override; };' >>data/Store.h"
  "commit taken as a member pointer|1|echo 'void f(fb::Transaction& tr) { std::invoke(&fb::Transaction::commit, tr); }' >>data/Store.cpp|data/Store.cpp:12"
  "rollback taken as a member pointer without the namespace|1|echo 'auto end = &Transaction::rollback;' >>data/Store.cpp|data/Store.cpp:12"
  "an exception's text as a Latin-1 string|1|echo 'QString f(const std::exception& e) { return QLatin1String(e.what()); }' >>ui/Form.h|ui/Form.h:2"
  "an exception's text wrapped onto the next line|1|printf 'QString f(const std::exception& e)\\n{\\n    return QStringLiteral(\"%%1\").arg(\\n        e.what());\\n}\\n' >>data/Store.cpp|data/Store.cpp:14"
  "an exception's text kept in a std::string first|1|printf 'QString f(const std::exception& e)\\n{\\n    const std::string s = e.what();\\n    return QString::fromStdString(s);\\n}\\n' >>data/Store.cpp|data/Store.cpp:14"
  "an exception's text made a std::string on the way|1|echo 'QString f(const std::exception& e) { return QString::fromStdString(std::string(e.what())); }' >>data/Store.cpp|data/Store.cpp:12"
  "a std::string of a routine's name beside an exception's text|0|echo 'void f(const std::exception& e) { raise(std::string(routine) + \": \" + e.what()); }' >>data/Store.cpp"
  "an exception's text made by hand in a test|0|echo 'QString f(const std::exception& e) { return QString::fromUtf8(e.what()); }' >>data/tests/db/StoreTest.cpp"
  "the one routine that makes an exception's text|0|mkdir -p platform && echo 'QString detailText(const std::exception& e) { return QString::fromUtf8(e.what()); }' >platform/Error.cpp"
  "an exception's text written to the error stream|0|echo 'void f(const std::exception& e) { std::fprintf(stderr, \"%s\", e.what()); }' >>data/Store.cpp"
  "a Widgets header below the screens|1|echo '#include <QWidget>' >>data/Module.cpp|data/Module.cpp:3"
  "a Widgets header through its module's folder below the screens|1|echo '#include <QtWidgets/QDialog>' >>common/Common.h|common/Common.h:2"
  "a PrintSupport header below the screens|1|echo '#include <QPrinter>' >>ledger/Front.cpp|ledger/Front.cpp:3"
  "a header of the screens' kit below the screens|1|mkdir -p ui/kit && echo '#include \"ui/kit/Box.h\"' >>data/Module.cpp|data/Module.cpp:3"
  "a Widgets header in a test below the screens|0|echo '#include <QWidget>' >>data/tests/unit/ModuleTest.cpp"
  "a Widgets header in the screens|0|echo '#include <QWidget>' >>ui/Form.h"
  "a Widgets link below the screens|1|sed -i 's/PRIVATE_LINKS Qt6::Network/PRIVATE_LINKS Qt6::Network Qt6::Widgets/' data/CMakeLists.txt|data/CMakeLists.txt:1"
  "a Core library linking the screens' kit|1|mkdir -p ui/kit && echo 'velmar_library(uikit DEPENDS data)' >ui/kit/CMakeLists.txt && sed -i 's/DEPENDS data SUBDIRS/DEPENDS data uikit SUBDIRS/' ledger/CMakeLists.txt|ledger/CMakeLists.txt:1"
  "engine's tests include both variants|0|mkdir -p ledger/tests/db && printf '#include \"ledger/general/ReadGeneral.h\"\\n#include \"ledger/medical/ReadMedical.h\"\\n' >ledger/tests/db/BothTest.cpp"
)
source "$(dirname "$0")/run-cases.sh"
run_cases "$check"

/*
 * Defines the shared constant tables and the product constants. Each table is built by make, which
 * copies an initializer list into a bounds-checked array from its lower index upward; FKeyCaption
 * is built by a lambda run at static initialization instead. The product constants and three
 * edition colours are mutable globals. resetProductConstants writes their defaults, and a
 * namespace-scope initializer calls it once, so the defaults are in place before the start-up
 * overwrites them.
 */
#include "common/ConstantTables.h"

namespace {

// Items fill slots Low, Low+1 and so on. More items than slots raise a RangeError from the array's
// index check; fewer items leave the remaining slots value-initialized.
template <class T, int Low, int High>
rtl::Array<T, Low, High> make(std::initializer_list<T> items)
{
    rtl::Array<T, Low, High> a;
    int i = Low;
    for (const T& v : items)
        a[i++] = v;
    return a;
}

} // namespace

const rtl::Array<QString, 0, 3> SbcSolutionName =
    make<QString, 0, 3>({QString(), QStringLiteral("GO-Global"), QStringLiteral("RDS"), QStringLiteral("XenDesktop")});

const rtl::Array<TIryoJigyoRec, 0, 4> IryoJigyoTable = make<TIryoJigyoRec, 0, 4>({
    {8, QStringLiteral(u"病院")},
    {8, QStringLiteral(u"診療所")},
    {4, QStringLiteral(u"老健")},
    {2, QStringLiteral(u"訪問看護")},
    {1, QStringLiteral(u"その他")},
});

const rtl::Array<QString, 0, 3> IryoJigyoNameTable =
    make<QString, 0, 3>({QStringLiteral(u"病院・診療所"), QStringLiteral(u"老人保健施設"),
                         QStringLiteral(u"指定訪問看護"), QStringLiteral(u"その他の事業")});

const rtl::Array<QString, 0, 5> DataTypeNameTable = make<QString, 0, 5>(
    {QStringLiteral(u"法人"), QStringLiteral(u"個人(一般)"), QStringLiteral(u"個人(不動産)"),
     QStringLiteral(u"医療法人"), QStringLiteral(u"個人(クリニック)"), QStringLiteral(u"個人(農業)")});

const rtl::Array<QString, 0, 3> ZentaiNameTable = make<QString, 0, 3>(
    {QStringLiteral(u"法人全体"), QStringLiteral(u"総体"), QStringLiteral(u"法人全体"), QStringLiteral(u"法人全体")});

const rtl::Array<QString, 0, 12> FKeyCaption = [] {
    rtl::Array<QString, 0, 12> a;
    a[0] = QStringLiteral("ESC:");
    for (int i = 1; i <= 12; ++i)
        a[i] = QStringLiteral("F%1:").arg(i);
    return a;
}();

const QString SortMarkAsc = QStringLiteral(u"▲");
const QString SortMarkDesc = QStringLiteral(u"▼");
const QString FontMincho = QStringLiteral(u"ＭＳ 明朝");
const QString FontGothic = QStringLiteral(u"ＭＳ ゴシック");

// Values go to the enumerator slots in order: brkcLen4 gets 4 and the following slots get 2 and 3.
// Likewise brkbLen3 gets 3, and the next slots up to brkbLen6 get 4, 5 and 6.
const rtl::Array<int, brkcLen4, brkcLen3> KamokuCodeLen = make<int, brkcLen4, brkcLen3>({4, 2, 3});
const rtl::Array<int, brkbLen3, brkbLen6> KobetuGenkaCodeLen = make<int, brkbLen3, brkbLen6>({3, 4, 5, 6});

// These three colours are plain ints so the start-up can change them. Their initial values match
// what resetProductConstants writes.
int DefClientColor2 = 0xE1F0FF;
int DefTotalColor = 0x8EC7FF;
int DefActiveColor = 0x246BFF;

QString PrdAppName;
QString PrdHomeDir;
QString PrdRIdivoDir;
QString PrdShareDir;
QString PrdServerDir;
QString PrdServerTempDir;
QString PrdDataDefFile;
QString PrdDataFile;
QString PrdTransferBackupFile;
QString PrdDataIniFile;
QString PrdInitFile11;
QString PrdInitFile21;
QString PrdInitFile22;
QString PrdInitFile23;
QString PrdInitFile24;
QString PrdInitFile31;
QString PrdCashBookDir;
// PrdBackupFile is const and left out of resetProductConstants. PrdTransferBackupFile has the same
// default text but can be overwritten.
const QString PrdBackupFile = QStringLiteral("vsacc2.fbk");

void resetProductConstants()
{
    PrdAppName = QStringLiteral("vostelzaimu2");
    PrdHomeDir = QStringLiteral("brisko\\vostelzaimu2");
    PrdRIdivoDir = QStringLiteral("devuziv");
    PrdShareDir = QStringLiteral("vostelzaimu2");
    PrdServerDir = QStringLiteral("\\vostelzaimu2\\data");
    PrdServerTempDir = QStringLiteral("\\vostelzaimu2\\temp");
    PrdDataDefFile = QStringLiteral("vsaccdef2.fdb");
    PrdDataFile = QStringLiteral("vsacc2.fdb");
    PrdTransferBackupFile = QStringLiteral("vsacc2.fbk");
    PrdDataIniFile = QStringLiteral("vsacc2.ini");
    PrdInitFile11 = QStringLiteral("init_acc11.fbK");
    PrdInitFile21 = QStringLiteral("init_acc21.fbK");
    PrdInitFile22 = QStringLiteral("init_acc22.fbK");
    PrdInitFile23 = QStringLiteral("init_acc23.fbK");
    PrdInitFile24 = QStringLiteral("init_acc24.fbK");
    PrdInitFile31 = QStringLiteral("init_acc31.fbK");
    PrdCashBookDir = QStringLiteral("cb_data");
    // The colours are reset here too, so a test that changed them gets the defaults back.
    DefClientColor2 = 0xE1F0FF;
    DefTotalColor = 0x8EC7FF;
    DefActiveColor = 0x246BFF;
}

namespace {
// The product constants hold their defaults from the start.
[[maybe_unused]] const bool productConstantsSet = (resetProductConstants(), true);
} // namespace

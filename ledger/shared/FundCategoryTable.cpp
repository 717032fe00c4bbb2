/*
 * Keeps the global list of fund-statement categories and refills it from one of two constant
 * lists, chosen by a flag. SetSikinguriRecord picks the list, and fill copies each row's code,
 * caption and section caption into the three slots of one SikinguriRecord element, in list order.
 * resetSikinguriRecord empties the list again. Readers see the categories only through
 * SikinguriRecord, so a SetSikinguriRecord call must come before any read.
 */
#include "ledger/shared/FundCategoryTable.h"

#include <iterator>

// Starts empty. Only SetSikinguriRecord and resetSikinguriRecord change it, and each call replaces
// its whole content.
rtl::DynArray<TSikinguriItem> SikinguriRecord;

namespace {

// One constant row of a list. Section is empty except on a row that closes a section.
struct FundEntry {
    const char16_t* Code;
    const char16_t* Caption;
    const char16_t* Section;
};

// Code 0's caption is the full-width hyphen-minus; the sections use full-width brackets.
const FundEntry kMedical[] = {
    {u"0", u"－", u""},
    {u"11", u"窓口収入", u""},
    {u"12", u"医業未収金回収", u""},
    {u"13", u"未収金", u""},
    {u"14", u"前受金", u""},
    {u"15", u"受取利息・配当金", u""},
    {u"16", u"その他医業外収入", u""},
    {u"17", u"その他の収入", u"（経常収支）"},
    {u"18", u"給与費", u""},
    {u"19", u"材料費", u""},
    {u"20", u"委託費", u""},
    {u"21", u"設備関係費", u""},
    {u"22", u"研究研修費", u""},
    {u"23", u"経費", u""},
    {u"24", u"買掛金支払", u""},
    {u"25", u"支払手形決済", u""},
    {u"26", u"未払金・未払費用", u""},
    {u"27", u"前渡金", u""},
    {u"28", u"支払利息割引料", u""},
    {u"29", u"その他医業外支出", u""},
    {u"30", u"その他の支出", u"（経常収支）"},
    {u"31", u"固定資産売却", u""},
    {u"32", u"その他の収入", u"（設備等収支）"},
    {u"33", u"固定資産購入", u""},
    {u"34", u"投資等支出", u""},
    {u"35", u"その他の支出", u"（設備等収支）"},
    {u"36", u"短期借入金", u""},
    {u"37", u"長期借入金", u""},
    {u"38", u"定期性預金取崩", u""},
    {u"39", u"貸付金等回収", u""},
    {u"40", u"その他の収入", u"（財務収支）"},
    {u"41", u"短期借入金返済", u""},
    {u"42", u"長期借入金返済", u""},
    {u"43", u"定期性預金預入", u""},
    {u"44", u"貸付金等", u""},
    {u"45", u"法人税等", u""},
    {u"46", u"その他の支出", u"（財務収支）"},
    {u"99", u"流動性現預金", u""},
};
// The count catches a lost or doubled row. The medical list is one row shorter than the general
// one, so an index or a code such as 19 names a different category in each list.
static_assert(std::size(kMedical) == 38);

const FundEntry kGeneral[] = {
    {u"0", u"－", u""},
    {u"11", u"現金売上", u""},
    {u"12", u"売掛金回収", u""},
    {u"13", u"受取手形期日落", u""},
    {u"14", u"未収入金", u""},
    {u"15", u"前受金", u""},
    {u"16", u"受取利息・配当金", u""},
    {u"17", u"その他営業外収入", u""},
    {u"18", u"その他の収入", u"（経常収支）"},
    {u"19", u"現金仕入", u""},
    {u"20", u"買掛金支払", u""},
    {u"21", u"支払手形決済", u""},
    {u"22", u"未払金・未払費用", u""},
    {u"23", u"前渡金", u""},
    {u"24", u"材料費", u""},
    {u"25", u"製造経費", u""},
    {u"26", u"人件費", u""},
    {u"27", u"販売費・一般管理費", u""},
    {u"28", u"支払利息割引料", u""},
    {u"29", u"その他営業外支出", u""},
    {u"30", u"その他の支出", u"（経常収支）"},
    {u"31", u"固定資産売却", u""},
    {u"32", u"その他の収入", u"（設備等収支）"},
    {u"33", u"固定資産購入", u""},
    {u"34", u"投資等支出", u""},
    {u"35", u"法人税等", u""},
    {u"36", u"その他の支出", u"（設備等収支）"},
    {u"37", u"手形割引", u""},
    {u"38", u"短期借入金", u""},
    {u"39", u"長期借入金", u""},
    {u"40", u"定期性預金取崩", u""},
    {u"41", u"貸付金等回収", u""},
    {u"42", u"その他の収入", u"（財務収支）"},
    {u"43", u"短期借入金返済", u""},
    {u"44", u"長期借入金返済", u""},
    {u"45", u"定期性預金預入", u""},
    {u"46", u"貸付金等", u""},
    {u"47", u"その他の支出", u"（財務収支）"},
    {u"99", u"流動性現預金", u""},
};
static_assert(std::size(kGeneral) == 39);

// N comes from the array's type, so the table length always matches the list passed in; kMedical
// gives elements 0 to 37.
template <std::size_t N>
void fill(const FundEntry (&source)[N])
{
    // Every element of the new length has all three slots assigned below, so nothing of the
    // previous list remains.
    SikinguriRecord.clear();
    SikinguriRecord.setLength(static_cast<int>(N));
    for (int i = 0; i < static_cast<int>(N); ++i) {
        SikinguriRecord[i][0] = QString::fromUtf16(source[i].Code);
        SikinguriRecord[i][1] = QString::fromUtf16(source[i].Caption);
        SikinguriRecord[i][2] = QString::fromUtf16(source[i].Section);
    }
}

} // namespace

// Only the exact value 1 selects the medical list; 0, 2 or any other flag gives the general one.
void SetSikinguriRecord(std::uint8_t Flag)
{
    if (Flag == 1)
        fill(kMedical);
    else
        fill(kGeneral);
}

void resetSikinguriRecord() { SikinguriRecord.clear(); }

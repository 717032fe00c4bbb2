/*
 * Builds and runs the statements that switch the data database's large-table indexes, its triggers
 * and its foreign keys off before a load and back on after it. Index and trigger names become
 * ALTER ... INACTIVE or ACTIVE texts. Foreign keys are instead dropped by name and later
 * re-created from the full definitions held in the table here. The run's data kind picks the
 * trigger list and which foreign keys take part. Each statement is executed on its own through the
 * run's first statement, so that statement must be made and the information file read before any
 * switch runs.
 */
#include "datasets/migration/ConvertSwitches.h"

#include "datasets/migration/ConvertRunState.h"

namespace {

// The referential actions a re-created key gets: Cascade cascades both update and delete, SetNull
// cascades update and sets null on delete, NoAction cascades update with no delete action, and
// UpdateOnly and DeleteOnly write only their one cascade clause; ruleClause holds the exact texts.
enum class FkRule { Cascade, SetNull, NoAction, UpdateOnly, DeleteOnly };
// Which lists hold a foreign key: both, that of data kinds 1 and 2, or that of every
// other kind (the medical corporation).
enum class FkKinds { Both, General, Medical };

// One foreign key as the add pass writes it; the drop pass reads only Table and Name.
struct TConvertForeignKey {
    // Constraint name, used quoted and therefore exactly as written, so its spelling and case must
    // match the stored name for the drop to find it.
    const char* Name;
    // Table that holds the constraint; both passes put it after ALTER TABLE.
    const char* Table;
    // Comma-separated column names with no spaces, since columnList splits on the comma alone and
    // would keep a space inside the quotes; the n-th column pairs with the n-th of RefColumns.
    const char* Columns;
    // Parent table whose rows the key's columns must match once the key is re-created.
    const char* RefTable;
    // Same form as Columns and the same count, e.g. "KCODE,HCODE" against "KCODE,HCODE" for the
    // HOJOMST keys.
    const char* RefColumns;
    // Chooses the ON UPDATE and ON DELETE clause that ends the add statement.
    FkRule Rule;
    // Compared with the one kind left out for the run's data kind; Both never equals it, so those
    // keys take part for every kind.
    FkKinds Kinds;
};

// The thirteen indexes of the large tables, the same for every data kind.
const char* const kIndexes[] = {
    "IDX_KAKOZAN_A01",   "IDX_KAKOZAN_A02",     "IDX_KAMOKU_MS_A01",   "IDX_KAMOKU_MS_A02",   "IDX_KAMOKU_SZ_A01",
    "IDX_KAMOKU_SZ_A02", "IDX_KAKOSIWAKE1_A01", "IDX_KAKOSIWAKE1_D01", "IDX_KAKOSIWAKE2_A01", "IDX_KAKOSIWAKE2_D01",
    "IDX_SIWAKE_A01",    "IDX_SIWAKE_D01",      "IDX_SIWAKE2_A01",
};

// The triggers of data kinds 1 and 2, in their order. (Several names are spelled with
// INSET; the database holds them so.)
const char* const kTriggersGeneral[] = {
    "ACCDEF1_AFTER_UPDATE",    "ACCVERSION_AFTER_UPDATE",  "BUMONMST_AFTER_INSET",     "BUMONMST_AFTER_INSET2",
    "BUMONMST_BEFORE_DELETE",  "CASHFMKU_BEFORE_INSERT",   "CASHFMST_BEFORE_INSERT",   "HOJOMST_BEFORE_INSERT",
    "HOJOMST_AFTER_UPDATE",    "HOJOMST_BEFORE_DELETE",    "KAKOZAN_AFTER_UPDATE",     "KAMOKUMST_BEFORE_INSERT",
    "KAMOKUMST_AFTER_INSERT",  "KAMOKUMST_AFTER_UPDATE",   "KAMOKUMST_AFTER_UPDATE2",  "KAMOKUMST_AFTER_UPDATE3",
    "KAMOKUMST_BEFORE_DELETE", "KAMOKUSZ_AFTER_INSET",     "KAMOKUSZ_AFTER_INSET505",  "KAMOKUSZ_AFTER_UPDATE",
    "KAMOKUSZ_AFTER_DELETE2",  "KOBETU_AFTER_INSET",       "KSSETSWK_BEFORE_INSERT",   "KSSETSWKINIT_BEFORE_INSERT",
    "MADOBUN_BEFORE_INSERT",   "MADOTEK_BEFORE_INSERT",    "OPDEFSISETU_AFTER_DELETE", "SISETUBUM_AFTER_INSET",
    "SISETUBUM_AFTER_INSET2",  "SISETUBUM_AFTER_DELETE",   "SISETUBUM_AFTER_DELETE2",  "SISETUMST_AFTER_INSERT",
    "SISETUMST_AFTER_DELETE",  "SISETUMST_AFTER_INSERT2",  "SISETUMST_AFTER_INSERT3",  "SIWAKE_AFTER_INSERT",
    "SIWAKE_BEFORE_UPDATE",    "SIWAKE_AFTER_UPDATE",      "SIWAKE2_AFTER_INSERT",     "SIWAKE2_AFTER_UPDATE",
    "SWKDIC_BEFORE_INSERT",    "SWKDICTI_BEFORE_INSERT",   "SWKSEARCH_BEFORE_INSERT",  "TEKDIC_BEFORE_INSERT",
    "TEKDICTI_BEFORE_INSERT",  "TEKDICTI_2_BEFORE_INSERT", "TEKDIC_2_BEFORE_INSERT",   "TORDIC_BEFORE_INSERT",
    "TORDICTI_BEFORE_INSERT",  "TORDICTI_2_BEFORE_INSERT", "TORDIC_2_BEFORE_INSERT",
};

// The triggers of every other data kind: the same list without three of its triggers and
// with two of its own around the branch master's insert triggers.
const char* const kTriggersMedical[] = {
    "ACCDEF1_AFTER_UPDATE",       "ACCVERSION_AFTER_UPDATE", "BUMONMST_AFTER_INSET2",   "BUMONMST_BEFORE_DELETE",
    "CASHFMKU_BEFORE_INSERT",     "CASHFMST_BEFORE_INSERT",  "HOJOMST_BEFORE_INSERT",   "HOJOMST_AFTER_UPDATE",
    "HOJOMST_BEFORE_DELETE",      "KAKOZAN_AFTER_UPDATE",    "KAMOKUMST_BEFORE_INSERT", "KAMOKUMST_AFTER_INSERT",
    "KAMOKUMST_AFTER_UPDATE",     "KAMOKUMST_AFTER_UPDATE2", "KAMOKUMST_BEFORE_DELETE", "KAMOKUSZ_AFTER_INSET",
    "KAMOKUSZ_AFTER_INSET505",    "KAMOKUSZ_AFTER_UPDATE",   "KAMOKUSZ_AFTER_DELETE2",  "KSSETSWK_BEFORE_INSERT",
    "KSSETSWKINIT_BEFORE_INSERT", "MADOBUN_BEFORE_INSERT",   "MADOTEK_BEFORE_INSERT",   "OPDEFSISETU_AFTER_DELETE",
    "SISETUBUM_AFTER_INSET",      "SISETUBUM_AFTER_INSET2",  "SISETUBUM_AFTER_DELETE",  "SISETUBUM_AFTER_DELETE2",
    "SISETUMST_BEFORE_INSERT",    "SISETUMST_AFTER_INSERT",  "SISETUMST_AFTER_DELETE",  "SISETUMST_AFTER_INSERT2",
    "SISETUMST_AFTER_INSERT3",    "SISETUMST_BEFORE_UPDATE", "SIWAKE_AFTER_INSERT",     "SIWAKE_BEFORE_UPDATE",
    "SIWAKE_AFTER_UPDATE",        "SIWAKE2_AFTER_INSERT",    "SIWAKE2_AFTER_UPDATE",    "SWKDIC_BEFORE_INSERT",
    "SWKDICTI_BEFORE_INSERT",     "SWKSEARCH_BEFORE_INSERT", "TEKDIC_BEFORE_INSERT",    "TEKDICTI_BEFORE_INSERT",
    "TEKDICTI_2_BEFORE_INSERT",   "TEKDIC_2_BEFORE_INSERT",  "TORDIC_BEFORE_INSERT",    "TORDICTI_BEFORE_INSERT",
    "TORDICTI_2_BEFORE_INSERT",   "TORDIC_2_BEFORE_INSERT",
};

// Every foreign key of the initial databases with its full definition, in ascending order
// of table name, then constraint name: the order of both passes.
const TConvertForeignKey kForeignKeys[] = {
    {"ACCDEF2_C01", "ACCDEF2", "KCODE", "KAMOKUMST", "KCODE", FkRule::NoAction, FkKinds::Both},
    {"ACCDEF5_C01", "ACCDEF5", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"ACCDEF5_C02", "ACCDEF5", "BCODE", "BUMONMST", "BCODE", FkRule::Cascade, FkKinds::Both},
    {"AOPRO_KAMOKU_YOSAN_C01", "AOPRO_KAMOKU_YOSAN", "FSCODE,FKCODE,FHCODE,FBCODE", "KAMOKU_SZ",
     "SCODE,KCODE,HCODE,BCODE", FkRule::Cascade, FkKinds::Both},
    {"AOPRO_KANSA_KOMOKU_C01", "AOPRO_KANSA_KOMOKU", "FBCODE", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"AOPRO_KANSA_KOMOKU_C02", "AOPRO_KANSA_KOMOKU", "FKCODE,FHCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull,
     FkKinds::Both},
    {"AOPRO_KANSA_KOMOKU_ITEMS_C01", "AOPRO_KANSA_KOMOKU_ITEMS", "FGROUP,FNO", "AOPRO_KANSA_KOMOKU", "FGROUP,FNO",
     FkRule::Cascade, FkKinds::Both},
    {"AOPRO_KANSA_KOMOKU_ITEMS_C02", "AOPRO_KANSA_KOMOKU_ITEMS", "FBCODE", "BUMONMST", "BCODE", FkRule::Cascade,
     FkKinds::Both},
    {"AOPRO_KANSA_KOMOKU_ITEMS_C03", "AOPRO_KANSA_KOMOKU_ITEMS", "FKCODE,FHCODE", "HOJOMST", "KCODE,HCODE",
     FkRule::Cascade, FkKinds::Both},
    {"CASHFMKU_C01", "CASHFMKU", "CM_REC", "CASHFMST", "CM_REC", FkRule::Cascade, FkKinds::Both},
    {"CASHFMKU_C02", "CASHFMKU", "CF_KCODE", "KAMOKUMST", "KCODE", FkRule::Cascade, FkKinds::Both},
    {"CHOUBO_C01", "CHOUBO", "KCODE", "KAMOKUMST", "KCODE", FkRule::Cascade, FkKinds::Both},
    {"CHOUBO_HOJO_C01", "CHOUBO_HOJO", "CHOUBO_NO", "CHOUBO", "CHOUBO_NO", FkRule::Cascade, FkKinds::Both},
    {"CHOUBO_HOJO_C02", "CHOUBO_HOJO", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::Cascade, FkKinds::Both},
    {"GAIKYOSYO_ITEM_C01", "GAIKYOSYO_ITEM", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::Cascade, FkKinds::Both},
    {"GROUPLIST_C01", "GROUPLIST", "BCODE", "BUMONMST", "BCODE", FkRule::Cascade, FkKinds::Both},
    {"GROUPLIST_C02", "GROUPLIST", "GCODE", "GROUPMST", "GCODE", FkRule::Cascade, FkKinds::Both},
    {"HIKAKU_BUMON_C01", "HIKAKU_BUMON", "PCODE", "HIKAKU_PATTERN", "PCODE", FkRule::Cascade, FkKinds::Both},
    {"HIKAKU_BUMON_C02", "HIKAKU_BUMON", "BCODE", "BUMONMST", "BCODE", FkRule::Cascade, FkKinds::Both},
    {"HIKAKU_GROUP_C01", "HIKAKU_GROUP", "PCODE", "HIKAKU_PATTERN", "PCODE", FkRule::Cascade, FkKinds::Both},
    {"HIKAKU_GROUP_C02", "HIKAKU_GROUP", "GCODE", "GROUPMST", "GCODE", FkRule::Cascade, FkKinds::Both},
    {"HIKAKU_SISETU_C01", "HIKAKU_SISETU", "PCODE", "HIKAKU_SISETU_PATTERN", "PCODE", FkRule::Cascade, FkKinds::Both},
    {"HIKAKU_SISETU_C02", "HIKAKU_SISETU", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"HIKAKU_SISETU_GROUP_C01", "HIKAKU_SISETU_GROUP", "PCODE", "HIKAKU_SISETU_PATTERN", "PCODE", FkRule::Cascade,
     FkKinds::Both},
    {"HIKAKU_SISETU_GROUP_C02", "HIKAKU_SISETU_GROUP", "GCODE", "SISETUGROUP", "GCODE", FkRule::Cascade, FkKinds::Both},
    {"HOJOMST_C01", "HOJOMST", "KCODE", "KAMOKUMST", "KCODE", FkRule::Cascade, FkKinds::Both},
    {"KAKOSIWAKE1_C01", "KAKOSIWAKE1", "SCODE,KCODE,HCODE,BCODE", "KAMOKU_SZ", "SCODE,KCODE,HCODE,BCODE",
     FkRule::NoAction, FkKinds::Both},
    {"KAKOSIWAKE1_C02", "KAKOSIWAKE1", "TAXCODE", "TAXMST", "TAX_CODE", FkRule::NoAction, FkKinds::Both},
    {"KAKOSIWAKE1_C03", "KAKOSIWAKE1", "SCODE,R_KCODE,R_HCODE,R_BCODE", "KAMOKU_SZ", "SCODE,KCODE,HCODE,BCODE",
     FkRule::NoAction, FkKinds::Both},
    {"KAKOSIWAKE1_C04", "KAKOSIWAKE1", "R_TAXCODE", "TAXMST", "TAX_CODE", FkRule::NoAction, FkKinds::Both},
    {"KAKOSIWAKE2_C01", "KAKOSIWAKE2", "SCODE,KCODE,HCODE,BCODE", "KAMOKU_SZ", "SCODE,KCODE,HCODE,BCODE",
     FkRule::NoAction, FkKinds::Both},
    {"KAKOSIWAKE2_C02", "KAKOSIWAKE2", "TAXCODE", "TAXMST", "TAX_CODE", FkRule::NoAction, FkKinds::Both},
    {"KAKOSIWAKE2_C03", "KAKOSIWAKE2", "SCODE,R_KCODE,R_HCODE,R_BCODE", "KAMOKU_SZ", "SCODE,KCODE,HCODE,BCODE",
     FkRule::NoAction, FkKinds::Both},
    {"KAKOSIWAKE2_C04", "KAKOSIWAKE2", "R_TAXCODE", "TAXMST", "TAX_CODE", FkRule::NoAction, FkKinds::Both},
    {"KAKOZAN_C01", "KAKOZAN", "SCODE,KCODE,HCODE,BCODE", "KAMOKU_SZ", "SCODE,KCODE,HCODE,BCODE", FkRule::Cascade,
     FkKinds::Both},
    {"KAMOKUMST_C01", "KAMOKUMST", "EXT1_A3", "EXTERA3", "REC", FkRule::SetNull, FkKinds::Both},
    {"KAMOKUMST_C02", "KAMOKUMST", "EXT1_A4", "EXTERA4", "REC", FkRule::SetNull, FkKinds::Both},
    {"KAMOKUMST_C03", "KAMOKUMST", "EXT1_KS", "EXTERKS", "REC", FkRule::SetNull, FkKinds::Both},
    {"KAMOKUMST_C04", "KAMOKUMST", "TAX_LCODE", "TAXMST", "TAX_CODE", FkRule::NoAction, FkKinds::Both},
    {"KAMOKUMST_C05", "KAMOKUMST", "TAX_RCODE", "TAXMST", "TAX_CODE", FkRule::NoAction, FkKinds::Both},
    {"KAMOKU_KOSEI_GROUP_C01", "KAMOKU_KOSEI_GROUP", "FKCODE,FHCODE", "HOJOMST", "KCODE,HCODE", FkRule::Cascade,
     FkKinds::Both},
    {"KAMOKU_MS_C01", "KAMOKU_MS", "SCODE,KCODE,HCODE,BCODE", "KAMOKU_SZ", "SCODE,KCODE,HCODE,BCODE", FkRule::Cascade,
     FkKinds::Both},
    {"KAMOKU_SZ_C01", "KAMOKU_SZ", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"KAMOKU_SZ_C02", "KAMOKU_SZ", "KCODE", "KAMOKUMST", "KCODE", FkRule::Cascade, FkKinds::Both},
    {"KAMOKU_SZ_C03", "KAMOKU_SZ", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::Cascade, FkKinds::Both},
    {"KAMOKU_SZ_C04", "KAMOKU_SZ", "BCODE", "BUMONMST", "BCODE", FkRule::Cascade, FkKinds::Both},
    {"KAMOKU_TAX_C01", "KAMOKU_TAX", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"KAMOKU_TAX_C02", "KAMOKU_TAX", "BCODE", "BUMONMST", "BCODE", FkRule::Cascade, FkKinds::Both},
    {"KANSA_ITEM_C01", "KANSA_ITEM", "SWK_KENSAKU", "SWK_SEARCH", "REC", FkRule::SetNull, FkKinds::Both},
    {"KANSA_ITEM_C02", "KANSA_ITEM", "MOT_KENSAKU", "SWK_SEARCH", "REC", FkRule::SetNull, FkKinds::Both},
    {"KANSA_ITEM_C03", "KANSA_ITEM", "MOT_KCODE,MOT_HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"KANSA_ITEM_C04", "KANSA_ITEM", "MOT_BCODE", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"KANSA_ITEM_C05", "KANSA_ITEM", "TOZ_KCODE,TOZ_HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"KANSA_ITEM_C06", "KANSA_ITEM", "TOZ_BCODE", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"KARIIRE_HENSAI_YOTEIHYO_C01", "KARIIRE_HENSAI_YOTEIHYO", "FID", "KARIIRE_MEISAI", "FID", FkRule::Cascade,
     FkKinds::Both},
    {"KARIIRE_MEISAI_C01", "KARIIRE_MEISAI", "FKCODE_HENSAI,FHCODE_HENSAI", "HOJOMST", "KCODE,HCODE", FkRule::SetNull,
     FkKinds::Both},
    {"KARIIRE_MEISAI_C02", "KARIIRE_MEISAI", "FKCODE_KARIIRE,FHCODE_KARIIRE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull,
     FkKinds::Both},
    {"KARIIRE_MEISAI_C03", "KARIIRE_MEISAI", "FKCODE_RISOKU,FHCODE_RISOKU", "HOJOMST", "KCODE,HCODE", FkRule::SetNull,
     FkKinds::Both},
    {"KARIIRE_MEISAI_C04", "KARIIRE_MEISAI", "FBCODE_HENSAI", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"KARIIRE_MEISAI_C05", "KARIIRE_MEISAI", "FBCODE_KARIIRE", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"KARIIRE_MEISAI_C06", "KARIIRE_MEISAI", "FBCODE_RISOKU", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"KEIEIKEIKAKU_CF_C01", "KEIEIKEIKAKU_CF", "FYOSAN_ID", "AOPRO_YOSAN_KANRI", "FYOSAN_ID", FkRule::Cascade,
     FkKinds::Both},
    {"KEIEIKEIKAKU_PL_C01", "KEIEIKEIKAKU_PL", "FYOSAN_ID", "AOPRO_YOSAN_KANRI", "FYOSAN_ID", FkRule::Cascade,
     FkKinds::Both},
    {"KES_HENDOUKAMOKU_C01", "KES_HENDOUKAMOKU", "REC", "KES_HENDOUKEISAN", "REC", FkRule::Cascade, FkKinds::General},
    {"KOBETU_GROUPLIST_C01", "KOBETU_GROUPLIST", "GROUPCODE", "KOBETU_GROUP", "GROUPCODE", FkRule::Cascade,
     FkKinds::General},
    {"KOBETU_GROUPLIST_C02", "KOBETU_GROUPLIST", "KOBETUCODE", "KOBETU", "KOBETUCODE", FkRule::Cascade,
     FkKinds::General},
    {"KOBETU_KAMOKU_C01", "KOBETU_KAMOKU", "KOBETUCODE", "KOBETU", "KOBETUCODE", FkRule::Cascade, FkKinds::General},
    {"KSBUMONHB_C01", "KS_BUMONHB", "KS_REC", "KS_SISAN", "REC", FkRule::DeleteOnly, FkKinds::Both},
    {"KSBUMONHB_C02", "KS_BUMONHB", "SCODE,BCODE", "SISETUBUM", "SCODE,BCODE", FkRule::Cascade, FkKinds::Both},
    {"KS_DAICHO_C01", "KS_DAICHO", "REC", "KS_SISAN", "REC", FkRule::Cascade, FkKinds::Both},
    {"KS_SETSWK_C01", "KS_SETSWK", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"KS_SETSWK_C02", "KS_SETSWK", "KCODE", "KAMOKUMST", "KCODE", FkRule::Cascade, FkKinds::Both},
    {"KS_SETSWK_C03", "KS_SETSWK", "BAIEKIKCODE,BAIEKIHCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"KS_SETSWK_C04", "KS_SETSWK", "BAISONKCODE,BAISONHCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"KS_SETSWK_C05", "KS_SETSWK", "JIGYOUNUSI_KCODE,JIGYOUNUSI_HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull,
     FkKinds::Both},
    {"KS_SETSWK_C06", "KS_SETSWK", "JYOSONKCODE,JYOSONHCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"KS_SETSWK_C07", "KS_SETSWK", "RUIKEIKCODE,RUIKEIHCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"KS_SETSWK_C08", "KS_SETSWK", "SYOKYAKU1_KCODE,SYOKYAKU1_HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull,
     FkKinds::Both},
    {"KS_SETSWK_C09", "KS_SETSWK", "SYOKYAKU2_KCODE,SYOKYAKU2_HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull,
     FkKinds::Both},
    {"KS_SETSWK_INIT_C01", "KS_SETSWK_INIT", "KCODE", "KAMOKUMST", "KCODE", FkRule::UpdateOnly, FkKinds::Both},
    {"KS_SETSWK_INIT_C02", "KS_SETSWK_INIT", "BAIEKIKCODE", "KAMOKUMST", "KCODE", FkRule::UpdateOnly, FkKinds::Both},
    {"KS_SETSWK_INIT_C03", "KS_SETSWK_INIT", "BAISONKCODE", "KAMOKUMST", "KCODE", FkRule::UpdateOnly, FkKinds::Both},
    {"KS_SETSWK_INIT_C04", "KS_SETSWK_INIT", "JIGYOUNUSI_KCODE", "KAMOKUMST", "KCODE", FkRule::UpdateOnly,
     FkKinds::Both},
    {"KS_SETSWK_INIT_C05", "KS_SETSWK_INIT", "JYOSONKCODE", "KAMOKUMST", "KCODE", FkRule::UpdateOnly, FkKinds::Both},
    {"KS_SETSWK_INIT_C06", "KS_SETSWK_INIT", "RUIKEIKCODE", "KAMOKUMST", "KCODE", FkRule::UpdateOnly, FkKinds::Both},
    {"KS_SETSWK_INIT_C07", "KS_SETSWK_INIT", "SYOKYAKU1_KCODE", "KAMOKUMST", "KCODE", FkRule::UpdateOnly,
     FkKinds::Both},
    {"KS_SETSWK_INIT_C08", "KS_SETSWK_INIT", "SYOKYAKU2_KCODE", "KAMOKUMST", "KCODE", FkRule::UpdateOnly,
     FkKinds::Both},
    {"KS_SISAN_C01", "KS_SISAN", "SCODE", "SISETUMST", "SCODE", FkRule::NoAction, FkKinds::Both},
    {"KS_SISAN_C02", "KS_SISAN", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::NoAction, FkKinds::Both},
    {"KS_SISAN_C03", "KS_SISAN", "SIHAKCODE,SIHAHCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"KS_SISAN_C04", "KS_SISAN", "SYUNYUKCODE,SYUNYUHCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"KS_TRANSSWK_C01", "KS_TRANSSWK", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"MADOBUN_C01", "MADOBUN", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"MADOTEK_C01", "MADOTEK", "MBREC", "MADOBUN", "REC", FkRule::Cascade, FkKinds::Both},
    {"MADOTEK_C02", "MADOTEK", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"MADOTEK_C03", "MADOTEK", "P_KCODE,P_HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"MADOTEKIYO_NONDISPLAY_C01", "MADOTEKIYO_NONDISPLAY", "FTEKREC", "MADOTEK", "REC", FkRule::Cascade, FkKinds::Both},
    {"MADOTEKIYO_NONDISPLAY_C02", "MADOTEKIYO_NONDISPLAY", "FBCODE", "BUMONMST", "BCODE", FkRule::Cascade,
     FkKinds::Both},
    {"MB_KMKGROUP_C01", "MB_KMKGROUP", "KCODE", "KAMOKUMST", "KCODE", FkRule::Cascade, FkKinds::Both},
    {"MDT_CHUUKI_C01", "MDT_CHUUKI", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Medical},
    {"MDT_CONT_C01", "MDT_CONT", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Medical},
    {"MDT_HIKIATE_C01", "MDT_HIKIATE", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Medical},
    {"MDT_HIKIATE_C02", "MDT_HIKIATE", "KCODE", "KAMOKUMST", "KCODE", FkRule::SetNull, FkKinds::Medical},
    {"MDT_HIKIATE_C03", "MDT_HIKIATE", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Medical},
    {"MDT_HOJOKIN_C01", "MDT_HOJOKIN", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Medical},
    {"MDT_HOJOKIN_C02", "MDT_HOJOKIN", "KCODE", "KAMOKUMST", "KCODE", FkRule::SetNull, FkKinds::Medical},
    {"MDT_HOJOKIN_C03", "MDT_HOJOKIN", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Medical},
    {"MDT_HONBU_C01", "MDT_HONBU", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Medical},
    {"MDT_JUNSISAN_C01", "MDT_JUNSISAN", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Medical},
    {"MDT_KARIIRE_C01", "MDT_KARIIRE", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Medical},
    {"MDT_KARIIRE_C02", "MDT_KARIIRE", "KCODE", "KAMOKUMST", "KCODE", FkRule::SetNull, FkKinds::Medical},
    {"MDT_KARIIRE_C03", "MDT_KARIIRE", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Medical},
    {"MDT_KASITUKE_C01", "MDT_KASITUKE", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Medical},
    {"MDT_KASITUKE_C02", "MDT_KASITUKE", "KCODE", "KAMOKUMST", "KCODE", FkRule::SetNull, FkKinds::Medical},
    {"MDT_KASITUKE_C03", "MDT_KASITUKE", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Medical},
    {"MDT_KOTEI_C01", "MDT_KOTEI", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Medical},
    {"MDT_KOTEI_C02", "MDT_KOTEI", "KCODE", "KAMOKUMST", "KCODE", FkRule::SetNull, FkKinds::Medical},
    {"MDT_KYUYO_C01", "MDT_KYUYO", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Medical},
    {"MDT_OTGENKA_C01", "MDT_OTGENKA", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Medical},
    {"MDT_OTGENKA_C02", "MDT_OTGENKA", "KCODE", "KAMOKUMST", "KCODE", FkRule::SetNull, FkKinds::Medical},
    {"MDT_OTGENKA_C03", "MDT_OTGENKA", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Medical},
    {"MDT_OTHIKI_C01", "MDT_OTHIKI", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Medical},
    {"MDT_OTHIKI_C02", "MDT_OTHIKI", "KCODE", "KAMOKUMST", "KCODE", FkRule::SetNull, FkKinds::Medical},
    {"MDT_OTHIKI_C03", "MDT_OTHIKI", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Medical},
    {"MDT_OTMUKOTEI_C01", "MDT_OTMUKOTEI", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Medical},
    {"MDT_OTMUKOTEI_C02", "MDT_OTMUKOTEI", "KCODE", "KAMOKUMST", "KCODE", FkRule::SetNull, FkKinds::Medical},
    {"MDT_OTTSUMI_C01", "MDT_OTTSUMI", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Medical},
    {"MDT_OTTSUMI_C02", "MDT_OTTSUMI", "KCODE", "KAMOKUMST", "KCODE", FkRule::SetNull, FkKinds::Medical},
    {"MDT_OTTSUMI_C03", "MDT_OTTSUMI", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Medical},
    {"MDT_OTYUKOTEI_C01", "MDT_OTYUKOTEI", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Medical},
    {"MDT_OTYUKOTEI_C02", "MDT_OTYUKOTEI", "KCODE", "KAMOKUMST", "KCODE", FkRule::SetNull, FkKinds::Medical},
    {"MDT_TANPO_C01", "MDT_TANPO", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Medical},
    {"MEISAI_FILE_PATTERN_C01", "MEISAI_FILE_PATTERN", "FKCODE,FHCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull,
     FkKinds::Both},
    {"MEISAI_JYOKEN_RULE_C01", "MEISAI_JYOKEN_RULE", "FID", "MEISAI_FILE_PATTERN", "FID", FkRule::Cascade,
     FkKinds::Both},
    {"MEISAI_JYOKEN_RULE_C02", "MEISAI_JYOKEN_RULE", "FSCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"MEISAI_JYOKEN_RULE_C03", "MEISAI_JYOKEN_RULE", "FKCODE,FHCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull,
     FkKinds::Both},
    {"MEISAI_JYOKEN_RULE_C04", "MEISAI_JYOKEN_RULE", "FBCODE", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"MEISAI_JYOKEN_RULE_C05", "MEISAI_JYOKEN_RULE", "FR_KCODE,FR_HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull,
     FkKinds::Both},
    {"MEISAI_JYOKEN_RULE_C06", "MEISAI_JYOKEN_RULE", "FR_BCODE", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"MEISAI_TEKIYO_MAP_C01", "MEISAI_TEKIYO_MAP", "FID", "MEISAI_FILE_PATTERN", "FID", FkRule::Cascade, FkKinds::Both},
    {"MEISAI_TEKIYO_MAP_C02", "MEISAI_TEKIYO_MAP", "FSCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"MK_SISANHYO_KLIST_C01", "MK_SISANHYO_KLIST", "CODE", "MK_SISANHYO", "CODE", FkRule::Cascade, FkKinds::Medical},
    {"MSD_HOUKOKU_GYOUMU_C01", "MSD_HOUKOKU_GYOUMU", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Medical},
    {"MSD_HOUKOKU_LO2_C01", "MSD_HOUKOKU_LO2", "CODE", "MSD_HOUKOKU_LO1", "CODE", FkRule::Cascade, FkKinds::Medical},
    {"MSD_HOUKOKU_LO2_C02", "MSD_HOUKOKU_LO2", "KCODE", "KAMOKUMST", "KCODE", FkRule::Cascade, FkKinds::Medical},
    {"OPDEFSISETU_C01", "OPDEFSISETU", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"OPLICENSE_C01", "OPLICENSE", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"SISETREG_C01", "SISETREG", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"SISETUBUM_C01", "SISETUBUM", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"SISETUBUM_C02", "SISETUBUM", "BCODE", "BUMONMST", "BCODE", FkRule::Cascade, FkKinds::Both},
    {"SISETUGROUPLIST_C01", "SISETUGROUPLIST", "GCODE", "SISETUGROUP", "GCODE", FkRule::Cascade, FkKinds::Both},
    {"SISETUGROUPLIST_C02", "SISETUGROUPLIST", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"SIWAKE_C01", "SIWAKE", "SCODE,KCODE,HCODE,BCODE", "KAMOKU_SZ", "SCODE,KCODE,HCODE,BCODE", FkRule::NoAction,
     FkKinds::Both},
    {"SIWAKE_C02", "SIWAKE", "TAXCODE", "TAXMST", "TAX_CODE", FkRule::NoAction, FkKinds::Both},
    {"SIWAKE_C03", "SIWAKE", "SCODE,R_KCODE,R_HCODE,R_BCODE", "KAMOKU_SZ", "SCODE,KCODE,HCODE,BCODE", FkRule::NoAction,
     FkKinds::Both},
    {"SIWAKE_C04", "SIWAKE", "R_TAXCODE", "TAXMST", "TAX_CODE", FkRule::NoAction, FkKinds::Both},
    {"SIWAKE2_C01", "SIWAKE2", "REC", "SIWAKE", "REC", FkRule::Cascade, FkKinds::Both},
    {"SWKDIC_C01", "SWKDIC", "PAGENUM", "SWKDICTI", "REC", FkRule::Cascade, FkKinds::Both},
    {"SWKDIC_C02", "SWKDIC", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"SWKDIC_C03", "SWKDIC", "L_KCODE,L_HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"SWKDIC_C04", "SWKDIC", "L_BCODE", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"SWKDIC_C05", "SWKDIC", "L_TAXCODE", "TAXMST", "TAX_CODE", FkRule::UpdateOnly, FkKinds::Both},
    {"SWKDIC_C06", "SWKDIC", "R_KCODE,R_HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"SWKDIC_C07", "SWKDIC", "R_BCODE", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"SWKDIC_C08", "SWKDIC", "R_TAXCODE", "TAXMST", "TAX_CODE", FkRule::UpdateOnly, FkKinds::Both},
    {"SWKDICTI_C01", "SWKDICTI", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"TANAOROSI_C01", "TANAOROSI_HOSEI", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"TANAOROSI_C02", "TANAOROSI_HOSEI", "BCODE", "BUMONMST", "BCODE", FkRule::Cascade, FkKinds::Both},
    {"TEKDIC_C01", "TEKDIC", "CREC", "TEKDICTI", "CREC", FkRule::Cascade, FkKinds::Both},
    {"TEKDIC_C02", "TEKDIC", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"TEKDIC_C03", "TEKDIC", "KAR_KCODE,KAR_HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"TEKDIC_C04", "TEKDIC", "KAR_BCODE", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"TEKDIC_C05", "TEKDIC", "KAS_KCODE,KAS_HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"TEKDIC_C06", "TEKDIC", "KAS_BCODE", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"TEKDICTI_C01", "TEKDICTI", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"TEKDICTI_2_C01", "TEKDICTI_2", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"TEKDIC_2_C01", "TEKDIC_2", "CREC", "TEKDICTI_2", "CREC", FkRule::Cascade, FkKinds::Both},
    {"TEKDIC_2_C02", "TEKDIC_2", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"TEKDIC_2_C03", "TEKDIC_2", "KAR_KCODE,KAR_HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"TEKDIC_2_C04", "TEKDIC_2", "KAR_BCODE", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"TEKDIC_2_C05", "TEKDIC_2", "KAS_KCODE,KAS_HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"TEKDIC_2_C06", "TEKDIC_2", "KAS_BCODE", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"TORDIC_C01", "TORDIC", "TEKCODE", "TEKDIC", "TEKCODE", FkRule::SetNull, FkKinds::Both},
    {"TORDIC_C02", "TORDIC", "CREC", "TORDICTI", "CREC", FkRule::Cascade, FkKinds::Both},
    {"TORDIC_C03", "TORDIC", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"TORDIC_C04", "TORDIC", "KAR_KCODE,KAR_HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"TORDIC_C05", "TORDIC", "KAR_BCODE", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"TORDIC_C06", "TORDIC", "KAS_KCODE,KAS_HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"TORDIC_C07", "TORDIC", "KAS_BCODE", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"TORDICTI_C01", "TORDICTI", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"TORDICTI_2_C01", "TORDICTI_2", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"TORDIC_2_C01", "TORDIC_2", "CREC", "TORDICTI_2", "CREC", FkRule::Cascade, FkKinds::Both},
    {"TORDIC_2_C02", "TORDIC_2", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"TORDIC_2_C03", "TORDIC_2", "KAR_KCODE,KAR_HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"TORDIC_2_C04", "TORDIC_2", "KAR_BCODE", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"TORDIC_2_C05", "TORDIC_2", "KAS_KCODE,KAS_HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"TORDIC_2_C06", "TORDIC_2", "KAS_BCODE", "BUMONMST", "BCODE", FkRule::SetNull, FkKinds::Both},
    {"UTIWAKE01_C01", "UTIWAKE01", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"UTIWAKE03_C01", "UTIWAKE03", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"UTIWAKE04A_C01", "UTIWAKE04A", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"UTIWAKE04B_C01", "UTIWAKE04B", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"UTIWAKE09_C01", "UTIWAKE09", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"UTIWAKE10_C01", "UTIWAKE10A", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"UTIWAKE11_C01", "UTIWAKE11", "KCODE,HCODE", "HOJOMST", "KCODE,HCODE", FkRule::SetNull, FkKinds::Both},
    {"YOSOKUINF_C01", "YOSOKUINF", "SCODE", "SISETUMST", "SCODE", FkRule::Cascade, FkKinds::Both},
    {"YOSOKUINF_C02", "YOSOKUINF", "BCODE", "BUMONMST", "BCODE", FkRule::Cascade, FkKinds::Both},
};

// Data kinds 1 and 2 use the general lists, every other kind the medical corporation's.
bool isGeneralKind(int ADataType) { return ADataType == 1 || ADataType == 2; }

// Wraps a name in double quotes so the database takes it exactly as written, e.g. IDX_SIWAKE_A01
// becomes "IDX_SIWAKE_A01"; this is why the lists keep upper case and spellings such as INSET as
// the database holds them. The names are plain ASCII, so fromLatin1 reads them unchanged.
QString quoted(const char* name) { return QLatin1Char('"') + QString::fromLatin1(name) + QLatin1Char('"'); }

// "(\"A\", \"B\")"
QString columnList(const char* columns)
{
    // Example: "SCODE,KCODE,HCODE,BCODE" splits into four names and yields ("SCODE", "KCODE",
    // "HCODE", "BCODE"); a single name such as "KCODE" yields ("KCODE"). No trimming is done, so
    // the column texts in the table carry no spaces after their commas.
    QStringList names;
    for (const QString& c : QString::fromLatin1(columns).split(QLatin1Char(',')))
        names << QLatin1Char('"') + c + QLatin1Char('"');
    return QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Every clause except DeleteOnly cascades updates of the referenced key, so a changed code in a
// parent such as KAMOKUMST or HOJOMST follows into its child rows; only Cascade and DeleteOnly
// remove child rows together with their parent.
QString ruleClause(FkRule rule)
{
    switch (rule) {
    case FkRule::Cascade: return QStringLiteral("ON UPDATE CASCADE ON DELETE CASCADE");
    case FkRule::SetNull: return QStringLiteral("ON UPDATE CASCADE ON DELETE SET NULL");
    case FkRule::NoAction: return QStringLiteral("ON UPDATE CASCADE ON DELETE NO ACTION");
    case FkRule::UpdateOnly: return QStringLiteral("ON UPDATE CASCADE");
    case FkRule::DeleteOnly: return QStringLiteral("ON DELETE CASCADE");
    }
    // Reached only by a value outside the five enumerators, which the table never uses; the add
    // statement would then carry no action clause.
    return QString();
}

// Only 0 switches off; any other value, not just 1, switches on. Example: AState 2 makes every
// index and trigger ACTIVE, while convertConstraintStatements returns nothing for it.
QString activeWord(int AState) { return AState == 0 ? QStringLiteral("INACTIVE") : QStringLiteral("ACTIVE"); }

} // namespace

// The data kind plays no part: every kind gets the same thirteen statements in list order, the
// first for AState 0 being ALTER INDEX "IDX_KAKOZAN_A01" INACTIVE. The texts carry no semicolon
// because each one is executed on its own.
QStringList convertIndexStatements(int AState)
{
    QStringList out;
    for (const char* index : kIndexes)
        out << QStringLiteral("ALTER INDEX %1 %2").arg(quoted(index), activeWord(AState));
    return out;
}

// Exactly one list is used: data kinds 1 and 2 get the general one and every other value the
// medical corporation's, including the -1 the run state holds before an information file is read.
// Statements follow list order, the same for switching off and on, so one call with 0 and one with
// 1 for the same kind touch the same triggers.
QStringList convertTriggerStatements(int ADataType, int AState)
{
    QStringList out;
    // Generic over the array type because the two lists differ in length and so in type; the
    // range-for takes each array's length from that type, so nothing else has to match when a name
    // is added or removed.
    auto add = [&](const auto& list) {
        for (const char* trigger : list)
            out << QStringLiteral("ALTER TRIGGER %1 %2").arg(quoted(trigger), activeWord(AState));
    };
    if (isGeneralKind(ADataType))
        add(kTriggersGeneral);
    else
        add(kTriggersMedical);
    return out;
}

// Foreign keys are not switched with an ACTIVE word: AState 0 drops each one by name and AState 1
// adds it again from its full definition, both passes walking the table in its stored order.
// Example for KAMOKU_SZ_C03 with AState 1: ALTER TABLE "KAMOKU_SZ" ADD CONSTRAINT "KAMOKU_SZ_C03"
// FOREIGN KEY ("KCODE", "HCODE") REFERENCES "HOJOMST" ("KCODE", "HCODE") ON UPDATE CASCADE ON
// DELETE CASCADE;
QStringList convertConstraintStatements(int ADataType, int AState)
{
    QStringList out;
    // Any state other than 0 and 1 yields an empty list, so switchConstraints then runs nothing,
    // unlike the index and trigger switches, which treat every non-zero state as on.
    if (AState != 0 && AState != 1)
        return out;
    // Only one kind is left out per data kind: for 1 and 2 the Medical keys on the MDT_, MK_ and
    // MSD_ tables, for every other value the General keys on KES_HENDOUKAMOKU and the KOBETU
    // tables.
    const FkKinds skip = isGeneralKind(ADataType) ? FkKinds::Medical : FkKinds::General;
    for (const TConvertForeignKey& fk : kForeignKeys) {
        // Example: with DataType 2 the skipped kind is Medical, so MDT_CHUUKI_C01 is passed over
        // while KES_HENDOUKAMOKU_C01 (General) and ACCDEF2_C01 (Both) are written.
        if (fk.Kinds == skip)
            continue;
        // The drop pass needs only the names, but the add pass rebuilds every column list and rule
        // from the table, so a key changed in the initial databases must also be changed here or
        // it comes back with its old definition. A DROP of a name the database lacks fails, and
        // adding a key checks the rows already loaded against it.
        if (AState == 0)
            out << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(quoted(fk.Table), quoted(fk.Name));
        else
            out << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY %3 REFERENCES %4 %5 %6;")
                       .arg(quoted(fk.Table), quoted(fk.Name), columnList(fk.Columns), quoted(fk.RefTable),
                            columnList(fk.RefColumns), ruleClause(fk.Rule));
    }
    return out;
}

// Each statement is a separate execution in list order; an error ends the loop with the earlier
// indexes already switched and the later ones not, and reaches the caller. Without
// ConvertRun.Sql1, execSqlLines raises std::logic_error before the first statement.
void switchIndexes(int AState)
{
    for (const QString& statement : convertIndexStatements(AState))
        execSqlLines(QStringList{statement});
}

// The data kind comes from ConvertRun.DataType, so the information file must have been read first;
// with the -1 left by resetConvertRun the medical list is used. DataType must stay the same
// between the off and on calls so the same triggers are switched back.
void switchTriggers(int AState)
{
    for (const QString& statement : convertTriggerStatements(ConvertRun.DataType, AState))
        execSqlLines(QStringList{statement});
}

// Reads ConvertRun.DataType like switchTriggers, so the kind must not change between the drop pass
// and the add pass, or a different set of keys is added than was dropped. An error part way
// through leaves the keys before it already dropped or added, and reaches the caller.
void switchConstraints(int AState)
{
    for (const QString& statement : convertConstraintStatements(ConvertRun.DataType, AState))
        execSqlLines(QStringList{statement});
}

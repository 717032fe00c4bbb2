// The export's header object: the link's identity, the wizard's settings file and the SYSTEM
// and BASIC nodes of the intermediate file, and the writing sequence of the wizard's Finish.

#include "app/core/IntermediateFile.h"

#include "app/core/DataExportError.h"
#include "app/core/ExportOutputPath.h"
#include "app/core/FixedAssetReader.h"

#include "common/AccInf.h"
#include "common/AppInfo.h"
#include "common/FileOperations.h"
#include "common/SpecialFolders.h"
#include "platform/DriveTable.h"
#include "platform/IniFile.h"
#include "platform/MessageSink.h"
#include "platform/Registry.h"

#include <QFileInfo>

#include <stdexcept>

namespace {
const QString kExportSection = QStringLiteral("GROUPTSUSAN_G");

// The DOM path's reading as the export's errors, which SetDataNode raises: nothing to
// export, or the reading failed.
void raiseForResult(TScheduleResult result)
{
    switch (result) {
    case TScheduleResult::NoAsset: throw EDataExportError(kMsgNoAsset, QString(), EDataExportError::NoAsset);
    case TScheduleResult::ReadFailed: throw EDataExportError(kMsgReadFailed, QString(), EDataExportError::ReadFailed);
    default: break;
    }
}

// Shows an export error as the writing sequence does: its message and its context, as
// information when there is nothing to export, otherwise as an error.
void showExportError(const QString& message, const QString& context, int code,
                     const std::function<void()>& stopAnimation)
{
    // Runs before the message box so that the progress animation is not left running behind it.
    if (stopAnimation)
        stopAnimation();
    platform::MessageRequest request;
    request.kind =
        code == EDataExportError::NoAsset ? platform::MessageKind::Information : platform::MessageKind::Error;
    // Message and context each end with "\r"; an empty context leaves only the second "\r".
    request.text = message + QStringLiteral("\r") + context + QStringLiteral("\r");
    request.buttons = {platform::MbOk};
    request.tag = QStringLiteral("TForm1.writeIntermediateFile");
    platform::messageSink().show(request);
}

} // namespace

// Sets the same fixed identity for both constructors. IMPORTTYPE keeps the number as given, so 0
// still marks a run started by hand. FUNCTIONID is written to SYSTEM and turns 0 into 1.
void TComDataExport::setIdentity(int FUNCTIONID_)
{
    // Built from the numbers 17, 0 and 0, so it reads "17.0.0", the same text as CONPGVER.
    VSZPERMITVER = QStringLiteral("%1.%2.%3").arg(17).arg(0).arg(0);
    CONPGVER = QStringLiteral("17.0.0");
    // Uses PGNAME, so the constructor must read the registry before calling setIdentity; the
    // second constructor leaves PGNAME empty and the caption then has nothing between " from " and
    // "（減価償却）".
    RENDOCAPTION =
        QStringLiteral("グループ通算のVelmar（令和04年度版 以降） from ") + PGNAME + QStringLiteral("（減価償却）");
    RENDOSAKIAPP = QStringLiteral("グループ通算のVelmar（減価償却）");
    RENDOSAKIID = QStringLiteral("GC_G");
    IMPORTTYPE = FUNCTIONID_;
    GYOUMUPREFIX = QStringLiteral("RC25");
    VERSION = 1;
    FUNCTIONID = FUNCTIONID_ != 0 ? FUNCTIONID_ : 1;
    KENSAKU_DATATYPE = 1;
    KENSAKU_VERSION = QStringLiteral("%1.%2").arg(17).arg(0);
    KENSAKU_VERSION_MAJOR = QString::number(17);
    SIME = 99;
}

TComDataExport::TComDataExport(const QString& _EXEPATH, const QString& _EXPFILEPATH, int _FUNCTIONID,
                               TExportSettings ASettings)
{
    const QFileInfo exe(_EXEPATH);
    EXENAME = exe.fileName().toUpper();
    EXEPATH = fnExcludeDelimiter(exe.absolutePath());
    // For an executable folder such as "C:/Tools" the drive is "C:"; a path without a drive letter
    // leaves it empty.
    FEXECDRIVE = platform::DriveTable::hasDriveLetter(EXEPATH) ? EXEPATH.left(2) : QString();
    QString homeDir = AppInfo.HomeDir;
    // The home folder may be stored with backslashes; they become slashes so that FComDocHome uses
    // one separator throughout.
    homeDir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Example: an application-data folder "C:/ProgramData/" with HomeDir "A\B" gives
    // "C:/ProgramData/A/B", and the settings folder is that plus "/ini".
    FComDocHome = fnExcludeDelimiter(fnGetAppDataDir(true)) + QLatin1Char('/') + homeDir;
    FComDocIni = FComDocHome + QStringLiteral("/ini");
    PGNAME = ReadTargetRegistryValue(17, 0, QStringLiteral("Product"));
    PGVER = ReadTargetRegistryValue(17, 0, QStringLiteral("Version"));
    setIdentity(_FUNCTIONID);
    ExpFilePath = _EXPFILEPATH;
    // Returns before m_withSettings is set, so an object made with None neither reads the settings
    // file nor writes it back in the destructor.
    if (ASettings == TExportSettings::None)
        return;
    // Runs before LoadExportIni, and SaveExportIni calls it again before saving.
    fnDirExists(FComDocIni);
    m_withSettings = true;
    // Needs IMPORTTYPE from setIdentity, which has already run.
    LoadExportIni();
}

TComDataExport::TComDataExport(const QString& EXPFILEPATH, int FUNCTIONID_)
{
    // Skips the registry and the settings file, so m_withSettings stays false and the destructor
    // writes nothing.
    setIdentity(FUNCTIONID_);
    ExpFilePath = EXPFILEPATH;
}

TComDataExport::~TComDataExport()
{
    // A failed save is only reported; the destructor does not throw.
    if (m_withSettings && !SaveExportIni())
        platform::showMessage(platform::MessageKind::Error,
                              QStringLiteral("設定ファイルを書き込めませんでした。\r") + ExportIniFile());
}

QString TComDataExport::ExportIniFile() const { return FComDocIni + QStringLiteral("/Velmar.ini"); }

void TComDataExport::LoadExportIni()
{
    platform::IniFile ini;
    ini.load(ExportIniFile());
    DataFilePathA = ini.readString(kExportSection, QStringLiteral("DATA"));
    KOMONSAKI = ini.readString(kExportSection, QStringLiteral("KOMONSAKI"));
    // Only a run started by hand takes EXPORTFILE. FRememberedPath is seeded with it, so the
    // destructor writes back the same name unless RememberOutputPath replaced it.
    if (IMPORTTYPE == 0) {
        ExpFilePath = ini.readString(kExportSection, QStringLiteral("EXPORTFILE"));
        FRememberedPath = ExpFilePath;
    }
}

bool TComDataExport::SaveExportIni()
{
    platform::IniFile ini;
    // A file that does not decode in its encoding is left as it is: written back whole it
    // would lose the bytes that could not be read (the sections of other programs too).
    if (!ini.load(ExportIniFile()) || !ini.decodedCleanly())
        return false;
    ini.writeString(kExportSection, QStringLiteral("DATA"), DataFilePathA);
    ini.writeString(kExportSection, QStringLiteral("KOMONSAKI"), KOMONSAKI);
    // A name the file system or code page 932 cannot hold, or one with a line break, never
    // reaches the file (a line break would add a line of its own): the stored name stays.
    if (IMPORTTYPE == 0 && (FRememberedPath.isEmpty() || fnOutputNameRefusal(FRememberedPath).isEmpty()))
        ini.writeString(kExportSection, QStringLiteral("EXPORTFILE"), FRememberedPath);
    // A file that existed keeps the encoding it was read in; a new file is written as UTF-16LE.
    const auto encoding = ini.loadedFromFile() ? ini.encoding() : platform::IniFile::Encoding::Utf16Le;
    // The save is attempted only when the folder check succeeds.
    return fnDirExists(FComDocIni) && ini.save(ExportIniFile(), encoding);
}

QString TComDataExport::ReadTargetRegistryValue(int M, int V, const QString& N)
{
    QString result;
    try {
        platform::Registry reg(platform::RegistryRoot::LocalMachine);
        const QString key = AppInfo.ComRegKey;
        QStringList names;
        // A missing ComRegKey, or a key that cannot be opened, leaves names empty, so the loop
        // finds nothing and the result stays empty.
        if (!key.isEmpty() && reg.keyExists(QLatin1Char('\\') + key) && reg.openKeyReadOnly(QLatin1Char('\\') + key)) {
            names = reg.getKeyNames();
            reg.closeKey();
        }
        // Example: RegKey "Abc" and M 17 give "abc17", which is matched case-insensitively against
        // each subkey name.
        const QString word = AppInfo.RegKey.toLower() + QString::asprintf("%.2d", M);
        // Walks the names from the end, so the last matching subkey in the listing wins. The break
        // after the first match ends the search even when that key cannot be opened.
        for (auto it = names.crbegin(); it != names.crend(); ++it) {
            if (!it->toLower().contains(word))
                continue;
            if (reg.openKeyReadOnly(QLatin1Char('\\') + key + QLatin1Char('\\') + *it)) {
                try {
                    result = reg.readString(N);
                } catch (const platform::RegistryError&) {
                    result.clear();
                }
                reg.closeKey();
            }
            break;
        }
    } catch (const std::exception&) {
        result.clear();
    }
    // Example: the value "D:\Data\" with RegKey "Abc", M 17 and V 1 gives "D:\Data\abc25b" (17 + 8
    // = 25, and 97 + 1 is 'b').
    if (N.compare(QStringLiteral("rootdir"), Qt::CaseInsensitive) == 0) {
        result = fnExcludeDelimiter(result) + QLatin1Char('\\') + AppInfo.RegKey.toLower() +
                 QString::asprintf("%.2d", M + 8);
        if (V > 0)
            result += QChar(97 + V);
    }
    return result;
}

void TComDataExport::TakeOpenDataSet(const QString& ADataFolder)
{
    // DataFilePath is the folder chosen now; DataFilePathA keeps the settings file's DATA value
    // separately.
    DataFilePath = ADataFolder;
    KOMONSAKI = AccInf.SHOUGOU;
    KAIKEINENDO = AccInf.NENDO;
    JIGYONENDOFROM = AccInf.KISHU;
    JIGYONENDOTO = AccInf.KIMATU;
    SIME = AccInf.SIME;
    KikanFrom = AccInf.StartMNum;
    KikanTo = AccInf.EndMNum;
    // LastNo starts equal to the last month of the period.
    LastNo = AccInf.EndMNum;
    TaxUH = AccInf.TAXDEFUH;
    TaxKAZEI = AccInf.TAXKANNI;
    TaxJIGYOU = AccInf.TAXJIGYOU;
    TaxKEISAN = 0;
    Tax2wariTokurei = false;
    DataKUB1 = AccInf.DATATYPE;
    DataKUB2 = AccInf.CODETYPE;
    SYOTOKUSYURUI = 0;
    // Only data type 2 sets the income kind: code type 2 gives 3, code type 4 gives 4, and any
    // other code type gives 1. Every other data type leaves 0.
    if (DataKUB1 == 2)
        SYOTOKUSYURUI = DataKUB2 == 2 ? 3 : DataKUB2 == 4 ? 4 : 1;
}

void TComDataExport::SetSystemNode(TXmlSaveDoc& XmlSaveDoc)
{
    XmlSaveDoc.fnXmlNewRootNode(QStringLiteral("REPORT"), QString());
    // A null parent puts SYSTEM directly under the root REPORT created just before, so REPORT must
    // be created first.
    TXmlNode system = XmlSaveDoc.fnXmlNewChildNode(nullptr, QStringLiteral("SYSTEM"), QString(), QString());
    // The array fixes the order of the six leaves in the output.
    const std::pair<const char*, QString> leaves[] = {
        {"GYOUMUPREFIX", GYOUMUPREFIX},
        {"VERSION", QString::number(VERSION)},
        {"FUNCTIONID", QString::number(FUNCTIONID)},
        {"CONNECTEDPROGRAMVER", CONPGVER},
        {"PROGRAMNAME", PGNAME},
        {"PROGRAMVER", PGVER},
    };
    for (const auto& [tag, value] : leaves)
        XmlSaveDoc.fnXmlNewChildBottomNode(system, QLatin1String(tag), value, QString(), QString());
}

void TComDataExport::SetBasicNode(TXmlSaveDoc& XmlSaveDoc)
{
    auto leaf = [&](TXmlNode parent, const char* tag, const QString& value) {
        XmlSaveDoc.fnXmlNewChildBottomNode(parent, QLatin1String(tag), value, QString(), QString());
    };
    auto node = [&](TXmlNode parent, const char* tag) {
        return XmlSaveDoc.fnXmlNewChildNode(parent, QLatin1String(tag), QString(), QString());
    };
    // Like SYSTEM, BASIC goes under REPORT; SetSystemNode must have created the root first.
    TXmlNode basic = node(nullptr, "BASIC");
    leaf(basic, "KOMONSAKINAME", KOMONSAKI);
    leaf(basic, "JIGYOUNENDOFROM", JIGYONENDOFROM.toString(QStringLiteral("yyyyMMdd")));
    leaf(basic, "JIGYOUNENDOTO", JIGYONENDOTO.toString(QStringLiteral("yyyyMMdd")));
    TXmlNode pattern = node(basic, "PATTERN");
    TXmlNode bs = node(pattern, "BS");
    leaf(node(bs, "CA"), "Doubtful", QStringLiteral("A2"));
    leaf(node(bs, "PPE"), "DepImp", QStringLiteral("B6"));
    TXmlNode ioa = node(bs, "IOA");
    leaf(ioa, "Doubtful", QStringLiteral("C2"));
    leaf(ioa, "DepImp", QStringLiteral("D6"));
    TXmlNode pl = node(pattern, "PL");
    leaf(pl, "Sales", QStringLiteral("E3"));
    leaf(pl, "Cos", QStringLiteral("F1"));
    leaf(pl, "Sga", QStringLiteral("G1"));
}

void TComDataExport::setDataConnection(fb::Database* dataDatabase, fb::Transaction* dataTransaction)
{
    m_dataDatabase = dataDatabase;
    m_dataTransaction = dataTransaction;
}

void THojinZeiGenkaDataExport::SetDataNode(TXmlSaveDoc& XmlSaveDoc)
{
    // setDataConnection must have been called first; without it the export stops with a logic
    // error.
    if (!m_dataDatabase || !m_dataTransaction)
        throw std::logic_error("the export has no data set to read");
    THojinZeiGenka19DataMake maker(*m_dataDatabase, *m_dataTransaction);
    // AssetsRead passes through; NoAsset and ReadFailed become EDataExportError, which the writing
    // sequence turns into its outcome.
    raiseForResult(maker.fnHojinGenkaXmlDataNodeSakusei(XmlSaveDoc));
}

TScheduleResult TComDataExport::WriteDocument(TXmlSaveDoc& XmlSaveDoc, TXmlStreamWriter& Writer)
{
    // Any failure comes out of SetDataNode as an exception, so the tree is written only after DATA
    // is complete, and the result is always AssetsRead.
    SetDataNode(XmlSaveDoc);
    Writer.writeNode(XmlSaveDoc.rootNode());
    return TScheduleResult::AssetsRead;
}

TScheduleResult THojinZeiGenkaDataExport::WriteDocument(TXmlSaveDoc& XmlSaveDoc, TXmlStreamWriter& Writer)
{
    if (!m_dataDatabase || !m_dataTransaction)
        throw std::logic_error("the export has no data set to read");
    // Writes the root from the document (REPORT with SYSTEM and BASIC), and the maker then writes
    // DATA straight to Writer.
    Writer.startNode(XmlSaveDoc.rootNode());
    THojinZeiGenka19DataMake maker(*m_dataDatabase, *m_dataTransaction);
    const TScheduleResult result = maker.fnHojinGenkaXmlDataNodeWrite(Writer);
    // After ReadFailed the root stays open; the caller does not commit such a file, so it is
    // discarded.
    if (result != TScheduleResult::ReadFailed)
        Writer.endElement();
    return result;
}

TExportOutcome writeIntermediateFile(TComDataExport& DataExpInfo, const std::function<void()>& stopAnimation)
{
    // Overwritten by WriteDocument whenever no exception occurs.
    TScheduleResult result = TScheduleResult::ReadFailed;
    try {
        TXmlSaveDoc doc(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
        DataExpInfo.SetSystemNode(doc);
        DataExpInfo.SetBasicNode(doc);
        TXmlStreamWriter file(DataExpInfo.ExpFilePath, QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
        result = DataExpInfo.WriteDocument(doc, file);
        // Only AssetsRead commits. NoAsset and ReadFailed leave the file uncommitted, so any
        // earlier file at ExpFilePath is untouched.
        if (result == TScheduleResult::AssetsRead)
            file.commit();
    } catch (const EDataExportError& e) {
        // An export whose DATA node raises its errors (SetDataNode).
        showExportError(e.text(), e.context().join(QStringLiteral("\r")), e.ErrorCode(), stopAnimation);
        if (e.ErrorCode() == EDataExportError::NoAsset)
            return TExportOutcome::nothingToExport();
        // Any other error code from the DATA node is reported as a read failure of the register.
        return TExportOutcome::failed(TExportFailure::Register, EDataExportError::ReadFailed);
    }
    // Covers exports whose WriteDocument answers its result instead of raising it; the messages
    // match those of the exception path.
    switch (result) {
    case TScheduleResult::AssetsRead: return TExportOutcome::created();
    case TScheduleResult::NoAsset:
        showExportError(kMsgNoAsset, QString(), EDataExportError::NoAsset, stopAnimation);
        return TExportOutcome::nothingToExport();
    default:
        showExportError(kMsgReadFailed, QString(), EDataExportError::ReadFailed, stopAnimation);
        return TExportOutcome::failed(TExportFailure::Register, EDataExportError::ReadFailed);
    }
}

#pragma once

// The export's header object and the writing sequence of the intermediate file.

#include "app/core/ExportOutcome.h"
#include "app/core/XmlStreamWriter.h"
#include "app/core/XmlWriter.h"

#include <QDate>
#include <QString>

#include <functional>

namespace fb {
class Database;
class Transaction;
} // namespace fb

// The export's header object (the unit ComDataExp): the identity of the link, the export
// settings file "Velmar.ini", the installed accounting product's name and version from
// the registry, the values of the chosen data set that the wizard copies into it, the
// output path, and the writing of the SYSTEM and BASIC nodes of the intermediate file.
//
// The settings file: "Velmar.ini" in the folder "ini" of the application's home folder
// under the common application-data folder (FComDocIni), section "GROUPTSUSAN_G": DATA
// and KOMONSAKI are read by the constructor and written back by the destructor,
// EXPORTFILE only when the function number is 0 (read into ExpFilePath, written back as the
// last file written). A new file is written as UTF-16LE; an
// existing one keeps its encoding.
// Whether an export object reads and writes back the wizard's settings file. The export
// tool keeps none: a run of it for one client must not become the wizard's proposal for
// the next.
enum class TExportSettings { Wizard, None };

class TComDataExport {
public:
    // The object of the wizard: identity, registry values and (for Wizard) the settings
    // file. _EXEPATH (the executable's path) gives EXENAME, EXEPATH and the drive;
    // _EXPFILEPATH is the command line's output path, _FUNCTIONID its function number
    // (0 when started by hand).
    TComDataExport(const QString& _EXEPATH, const QString& _EXPFILEPATH, int _FUNCTIONID,
                   TExportSettings ASettings = TExportSettings::Wizard);
    // The same identity without the settings file and the registry (the writing sequence
    // on its own, in tests and tools): PGNAME and PGVER stay empty, nothing is read or
    // written back.
    TComDataExport(const QString& EXPFILEPATH, int FUNCTIONID);
    // Writes the settings file back (when the object was made with it); a write that
    // fails is shown as an error and does not stop the destruction.
    virtual ~TComDataExport();
    TComDataExport(const TComDataExport&) = delete;
    TComDataExport& operator=(const TComDataExport&) = delete;

    QString EXECDRIVE() const { return FEXECDRIVE; }
    const QString& ComDocHome() const { return FComDocHome; }
    const QString& ComDocIni() const { return FComDocIni; }
    // The settings file's path: FComDocIni + "/Velmar.ini".
    QString ExportIniFile() const;

    // The section "GROUPTSUSAN_G" of the settings file: read, and written back (false
    // when the file cannot be written; the file is then unchanged).
    void LoadExportIni();
    bool SaveExportIni();

    // The registry look-up: under HKEY_LOCAL_MACHINE\<ComRegKey> the last subkey whose
    // lower-case name contains the lower-case RegKey followed by M as "%.2d"; its value
    // N as text (empty when anything is missing or the value is a number). For N
    // "rootdir" the value becomes a data folder: value, "\", lower-case RegKey, M + 8 as
    // "%.2d" and, for V above 0, the letter 'a' + V.
    static QString ReadTargetRegistryValue(int M, int V, const QString& N);

    // Identity of the link, fixed by the constructor.
    QString RENDOCAPTION; // the wizard's caption
    QString RENDOSAKIAPP; // "グループ通算のVelmar（減価償却）"
    QString RENDOSAKIID;  // "GC_G"
    int IMPORTTYPE = 0;   // the function number given (0: started by hand)
    QString GYOUMUPREFIX; // "RC25"
    int VERSION = 0;      // 1, the layout version
    int FUNCTIONID = 0;   // the function number, 1 when it was 0
    QString CONPGVER;     // "17.0.0", the linked program version
    // The installed accounting product's name and version (registry values).
    QString PGNAME;
    QString PGVER;
    QString VSZPERMITVER; // "17.0.0", the lowest accepted accounting-product version
    // The chosen data set, set by the wizard: the client name and the fiscal year.
    QString KOMONSAKI;
    int KAIKEINENDO = 0;
    QDate JIGYONENDOFROM;
    QDate JIGYONENDOTO;
    int SIME = 0;
    int SYOTOKUSYURUI = 0;
    int GENKA_HASUU1 = 0;
    bool UtiwakeOutFlg = false;
    QString DataFilePath;
    QString DataFilePathA; // DATA of the settings file, kept as read
    int KikanFrom = 0, KikanTo = 0, LastNo = 0;
    int TaxUH = 0, TaxKAZEI = 0, TaxJIGYOU = 0, TaxKEISAN = 0;
    bool Tax2wariTokurei = false;
    int DataKUB1 = 0, DataKUB2 = 0;
    // The output file.
    QString ExpFilePath;
    // The output file was written: the settings file proposes it to the next run. A path
    // that was only named, or whose export failed, is not remembered.
    void RememberOutputPath() { FRememberedPath = ExpFilePath; }
    // Where the data set is read: its connection and its main transaction (not owned). The
    // export session sets them; the open data set's values come from AccInf.
    void setDataConnection(fb::Database* dataDatabase, fb::Transaction* dataTransaction);

    // The search conditions for the data-selection screen.
    int KENSAKU_DATATYPE = 0;
    QString KENSAKU_VERSION;
    QString KENSAKU_VERSION_MAJOR;

    // Copies the open data set (AccInf) and its folder into the values above, as leaving
    // the data page does: client name, fiscal year, periods, tax and data kinds.
    void TakeOpenDataSet(const QString& ADataFolder);

    // The root REPORT and SYSTEM with its six leaves.
    void SetSystemNode(TXmlSaveDoc& XmlSaveDoc);
    // BASIC with the client name, the fiscal year and the fixed PATTERN block.
    void SetBasicNode(TXmlSaveDoc& XmlSaveDoc);
    // DATA: the depreciation schedules; raises EDataExportError when there is nothing to
    // export (16) or the register could not be read (7).
    virtual void SetDataNode(TXmlSaveDoc& XmlSaveDoc) = 0;
    // Writes the document that XmlSaveDoc has begun (REPORT with SYSTEM and BASIC) to
    // Writer, with the DATA node, and says how the reading went. This one builds DATA in
    // the document with SetDataNode and writes the whole tree (AssetsRead; it raises what
    // SetDataNode raises); an export that can produce DATA record by record writes it
    // straight to Writer instead and answers its reading's result.
    virtual TScheduleResult WriteDocument(TXmlSaveDoc& XmlSaveDoc, TXmlStreamWriter& Writer);

protected:
    fb::Database* m_dataDatabase = nullptr;
    fb::Transaction* m_dataTransaction = nullptr;

private:
    void setIdentity(int FUNCTIONID_);

    QString EXENAME;
    QString EXEPATH;
    QString FEXECDRIVE;
    QString FComDocHome;
    QString FComDocIni;
    // EXPORTFILE of the settings file: as read, or the last file written.
    QString FRememberedPath;
    bool m_withSettings = false;
};

// The one target of the system: the depreciation schedules of the group-consolidation
// corporate-tax return.
class THojinZeiGenkaDataExport : public TComDataExport {
public:
    using TComDataExport::TComDataExport;

    void SetDataNode(TXmlSaveDoc& XmlSaveDoc) override;
    // Streams DATA from the register: memory stays the same whatever the number of assets.
    TScheduleResult WriteDocument(TXmlSaveDoc& XmlSaveDoc, TXmlStreamWriter& Writer) override;
};

// The writing sequence of the wizard's Finish: begins the document ("1.0", "Shift_JIS")
// with SYSTEM and BASIC and writes it with DATA (WriteDocument) to ExpFilePath as it goes.
// Created when the file was written; NothingToExport when there was nothing to export
// (information shown); Failed with the export's code when the register could not be read
// (error shown). An error of the file itself (EXmlWriterError) or any other error passes to
// the caller. The file is written under a temporary name in its folder and renamed over
// ExpFilePath only when everything succeeded; nothing is left and an earlier file stays
// untouched otherwise. stopAnimation runs before an export error is shown (the wizard stops
// its progress dialog's animation there).
TExportOutcome writeIntermediateFile(TComDataExport& DataExpInfo, const std::function<void()>& stopAnimation = {});

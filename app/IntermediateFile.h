#pragma once

#include "app/XmlWriter.h"

#include <QDate>
#include <QString>

#include <functional>

namespace fb {
class Database;
class Transaction;
} // namespace fb

// The export's header object: the identity of the link, the values of the chosen data set
// that the wizard copies into it, the output path, and the writing of the SYSTEM and BASIC
// nodes of the intermediate file. Only what the file needs is here, as plain fields; the
// wizard's start-up fills PGNAME, PGVER, KOMONSAKI and ExpFilePath from the registry and
// the export settings file, and its data page the data set's values.
class TComDataExport {
public:
    // FUNCTIONID: the function number of the command line, 0 when started by hand.
    TComDataExport(const QString& EXPFILEPATH, int FUNCTIONID);
    virtual ~TComDataExport();
    TComDataExport(const TComDataExport&) = delete;
    TComDataExport& operator=(const TComDataExport&) = delete;

    // Identity of the link, fixed by the constructor.
    int IMPORTTYPE = 0;      // the function number given (0: started by hand)
    QString GYOUMUPREFIX;    // "RC25"
    int VERSION = 0;         // 1, the layout version
    int FUNCTIONID = 0;      // the function number, 1 when it was 0
    QString CONPGVER;        // "17.0.0", the linked program version
    // The installed accounting product's name and version (registry values).
    QString PGNAME;
    QString PGVER;
    // The chosen data set, set by the wizard: the client name and the fiscal year.
    QString KOMONSAKI;
    QDate JIGYONENDOFROM;
    QDate JIGYONENDOTO;
    // The output file.
    QString ExpFilePath;

    // The root REPORT and SYSTEM with its six leaves.
    void SetSystemNode(TXmlSaveDoc& XmlSaveDoc);
    // BASIC with the client name, the fiscal year and the fixed PATTERN block.
    void SetBasicNode(TXmlSaveDoc& XmlSaveDoc);
    // DATA: the depreciation schedules; raises EDataExportError when there is nothing to
    // export (16) or the register could not be read (7).
    virtual void SetDataNode(TXmlSaveDoc& XmlSaveDoc) = 0;
};

// The one target of the system: the depreciation schedules of the group-consolidation
// corporate-tax return.
class THojinZeiGenkaDataExport : public TComDataExport {
public:
    using TComDataExport::TComDataExport;

    // Where the fixed-asset register is read: the data set's connection and its main
    // transaction (the data module's data database and data transaction). The wizard sets
    // them when the data set is connected; the open data set's values come from AccInf.
    void setDataConnection(fb::Database* dataDatabase, fb::Transaction* dataTransaction);

    void SetDataNode(TXmlSaveDoc& XmlSaveDoc) override;

private:
    fb::Database* m_dataDatabase = nullptr;
    fb::Transaction* m_dataTransaction = nullptr;
};

// The writing sequence of the wizard's Finish: builds the document ("1.0", "Shift_JIS"),
// writes SYSTEM, BASIC and DATA and saves it to ExpFilePath. Result 1 when the file was
// created, 3 when there was nothing to export (information shown), 4 when the export
// failed (error shown). Any other error (the file cannot be written) passes to the caller.
// The file is written only when everything succeeded; an earlier file stays untouched
// otherwise. stopAnimation runs before an export error is shown (the wizard stops its
// progress dialog's animation there).
int writeIntermediateFile(TComDataExport& DataExpInfo, const std::function<void()>& stopAnimation = {});

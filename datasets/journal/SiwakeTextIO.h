#pragma once

#include "datasets/journal/SiwakeTextFormats.h"
#include "datasets/journal/TextIO.h"

#include <QHash>

#include <cstdint>

// The journal text transfers of a data set: the export writes the rows of a journal query
// into a text file of layout 0, 1 or 2; the import reads a layout-0 file row by row, checks
// each row against the receiving data set's branches and masters and writes it with the
// journal writer, logging every refused row.
class TSiwakeTextIO : public TTextIO {
public:
    TSiwakeTextIO();
    ~TSiwakeTextIO() override;

    virtual void SetImpItemIndex();
    virtual void SetExpItemIndex();

    // Exports the rows of _SQL (run on the statement bound to IBTransaction) into _Path in
    // the layout FFileFormat. _Separator is not used: layout 0 always uses a tab, layouts 1
    // and 2 always ",". The file is put in place only when complete; a failed export
    // leaves the earlier file as it was. False, after the in-use message, when another
    // program holds the file.
    bool fnSiwakeOutput(const QString& _Path, const QString& _Separator, const QStringList& _SQL);
    // Imports the layout-0 file _Path. _Separator serves the lock-marker and company-name
    // tests; rows are split with the Separator property. False when the file carries the
    // lock marker (and WriteLock is on) or names another company. The file's entries land
    // together: they are committed at the end and the file is marked after the commit; an
    // error rolls the transaction back (also work of the caller's that was open in it) and
    // leaves the file unmarked. A run ended between the commit and the marker (a kill)
    // leaves a note beside the file, "<file>.importing", from which the next import of the
    // file marks it when the entries are in the data set, so that it is not imported twice.
    bool fnSiwakeInput(const QString& _Path, const QString& _Separator);

    bool HokaSitenGet() const { return FHokaSitenGet; }
    void setHokaSitenGet(bool AValue) { FHokaSitenGet = AValue; }
    bool WriteLock() const { return FWriteLock; }
    void setWriteLock(bool AValue) { FWriteLock = AValue; }
    bool UpdateDenpyoNo() const { return FUpdateDenpyoNo; }
    void setUpdateDenpyoNo(bool AValue) { FUpdateDenpyoNo = AValue; }
    bool GassanIO() const { return FGassanIO; }
    void setGassanIO(bool AValue) { FGassanIO = AValue; }

    // The layout: 0, 1 or 2.
    std::uint8_t FFileFormat = 0;

protected:
    TSWKREC FSWKREC;
    TSWKIMPREC FSWKIMPREC;
    TSWKIMPREC FSWKEXPREC;

private:
    struct ImportRun;
    void processMessages();
    void showProgress(int ACount, const QString& AWhat);
    void logRefusal(ImportRun& ARun, const QString& APath, bool AWarning, int ANumber, const QString& AMessage,
                    const QString& ALine, bool AFormatError);
    // The note of an import whose marker is still to be written: its file, the data set it
    // names (the database of IBTransaction), its writing and its settling.
    static QString pendingMarkerPath(const QString& APath);
    QString databaseIdentity() const;
    void writePendingMarker(const QString& APath, int AFirstEntry);
    void settlePendingMarker(const QString& APath, const QString& ASeparator);

    bool FHokaSitenGet = false;
    bool FWriteLock = true;
    bool FUpdateDenpyoNo = false;
    bool FGassanIO = false;
};

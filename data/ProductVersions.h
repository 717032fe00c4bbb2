#pragma once

#include "common/Enumerations.h"

#include <QString>
#include <QStringList>

#include <vector>

// One product version a data set can carry, with the label the operator knows it by.
struct TDataVersionRec {
    int Major = 0;
    int Minor = 0;
    int Rev = 0;  // always 0 in the list
    QString Memo; // the label
};

// The product versions a data set can carry: one entry per yearly edition of the
// accounting product from major version 17 up to the running program's major version
// (SystemDef.AppVerMajor), labelled "%d版" of the major version + 8, and one entry per
// further version that the registry shows installed: the subkeys of AppInfo.ComRegKey
// (under HKEY_LOCAL_MACHINE) whose name holds the product word AppInfo.RegKey, with their
// values "Version" (exactly three parts) and "Type" (the label; "%d.%d" of the version
// when the installation names no type).
class TSeihinVersionList {
public:
    TSeihinVersionList() = default;
    TSeihinVersionList(const TSeihinVersionList&) = delete;
    TSeihinVersionList& operator=(const TSeihinVersionList&) = delete;

    // Fills the list: the TopItem entry (version 0.0) first when TopItem is set, then the
    // editions, then the installed versions whose major version is above 16 and whose
    // major and minor version no entry has yet. brstDesc sorts the entries after the
    // TopItem entry newest first; brstAsc keeps the order in which they were found.
    void Execute(TBrSortType ASortType);
    void Clear();

    const QString& TopItem() const { return FTopItem; }
    void setTopItem(const QString& AValue) { FTopItem = AValue; }
    int ItemCount() const { return FItemCount; }
    // The display lines (the labels), each followed by CR LF.
    QString ItemStrings() const;

    // Display line, "%d.%d" of the version (empty for the TopItem entry), label; each
    // empty for an index outside 0..ItemCount-1.
    QString ItemGetter(int AIndex) const;
    QString ItemGetterVersion(int AIndex) const;
    QString ItemGetterSeihin(int AIndex) const;
    // Index of the first entry labelled ASeihin, else -1 (always for an empty label).
    int GetListIndex(const QString& ASeihin) const;

private:
    bool inRange(int AIndex) const { return AIndex >= 0 && AIndex < FItemCount; }
    bool hasVersion(int AMajor, int AMinor) const;
    void add(int AMajor, int AMinor, const QString& AMemo);
    void addInstalled();

    std::vector<TDataVersionRec> FVersions;
    QStringList FItemString;
    int FItemCount = 0;
    QString FTopItem;
};

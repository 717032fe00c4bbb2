#pragma once

// The comparison of two data sets' summaries before one replaces the other: which of the
// company name, the fiscal start and end and the journal count differ, and the lines the
// operator reads about them before he agrees to go on. No widgets and no database: the
// callers read the summaries and show the result.

#include "data/DataInfomationRec.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

enum class TDataDifferenceKind { Company, FiscalStart, FiscalEnd, FewerJournals };

// One difference, its two values as the operator reads them.
struct TDataDifference {
    TDataDifferenceKind Kind;
    QString Source;
    QString Target;
};

// How a comparison words its result.
struct TDataComparisonRule {
    QString ProcName; // the operation, filled into every line ("復元", "貼り付け", …)
    // A stored date text as shown; the stored text itself when not set.
    std::function<QString(const QString&)> DateText;
    // A restore over a consolidated data set deletes the distributed data under it: when
    // set and the company names differ, the lines say so.
    bool NoteChildRemoval = false;
};

struct TDataComparison {
    std::vector<TDataDifference> Differences; // in the order the lines name them
    bool ChildRemovalNote = false;            // the lines carry the note on distributed data
    QStringList Lines;                        // empty when nothing differs
    bool Equal() const { return Differences.empty(); }
};

// A summary without company name, fiscal start and fiscal end cannot be compared: the
// text that refuses it (source first), empty when both can be.
QString fnDataSummaryFaultText(const QString& AProcName, const TDataInfomationRec& ASource,
                               const TDataInfomationRec& ATarget);

// The names and dates are compared as stored; a source with as many journals as the target
// or more is no difference.
TDataComparison fnCompareDataSummaries(const TDataInfomationRec& ASource, const TDataInfomationRec& ATarget,
                                       const TDataComparisonRule& ARule);

// The result box's title, main caption and agree caption.
extern const QString kDataComparisonTitle;
extern const QString kDataComparisonCaption;
QString fnDataComparisonAgreeText(const QString& AProcName);

// A date text of the per-data ini in the system's slash form (era form when the era switch
// is on); a text that is no date stays as it is.
QString fnIniDateSlashText(const QString& AText);

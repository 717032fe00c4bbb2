#pragma once
// The status gate of the data-selection dialog: whether a folder's data set may be
// processed now, the marks written while it is, the target check and the comparison of two
// data sets before a paste or a restore, and the status and lock box that says why not.

#include "data/DataInfomation.h"
#include "data/DataInfomationRec.h"

#include <QString>
#include <QStringList>

class QWidget;
class TMessageBox;
class TxAnimeProgressDialog;
struct TCopySource;

class TDataSentakuStatusGate {
public:
    // ADialog parents the boxes; AProgress is hidden before a box asks; a restore that may
    // go on writes the arriving data set's identity into ACopySource.
    TDataSentakuStatusGate(QWidget& ADialog, TMessageBox& ABox, TxAnimeProgressDialog& AProgress,
                           TDataInfomation& AInfomation, TCopySource& ACopySource);

    // The status of a folder's data set, with the status box when processing is refused.
    TBrDataStatus CheckDataStatus(const QString& APath, bool AShowNoData, bool AShowMessage);
    void WriteDataStatus(const QString& APath, TBrDataStatus AStatus);
    // The target check of paste ("貼り付け") and restore ("復元").
    bool CheckDestData(const QString& ASyoriName, const TDataInfomationRec& AInfo, const QString& APath);
    // The comparison of the arriving data set with the one in the target; true when
    // nothing differs or the operator agreed. The lines of the last comparison stay in
    // MessageList.
    bool CompareDataSets(const QString& ASyoriName, const TDataInfomationRec& AMoto, const TDataInfomationRec& ASaki);
    // The status and lock box asking about ALines (kept in MessageList); true when agreed.
    // AAgree, when not empty, is the agreement the operator ticks first.
    bool AskInMessageBox(int AProcType, const QString& ATitle, const QString& AMainCaption, const QStringList& ALines,
                         const QString& AAgree);
    // The status box of a folder whose data set another operator holds.
    void ShowStatusBox(const QString& ATitle, const QString& AMainCaption, const QString& APath,
                       const TDataInfomationRec& AInfo);

    // The information last read of a data set (the status check's, the comparison's).
    const TDataInfomationRec& DataInfomationRec() const { return FDataInfomationRec; }
    TDataInfomationRec& LastInfomation() { return FDataInfomationRec; }
    const QStringList& MessageList() const { return FMessageList; }

private:
    QWidget& FDialog;
    TMessageBox& FMessageBox;
    TxAnimeProgressDialog& FProgress;
    TDataInfomation& FDataInfomation;
    TCopySource& FCopySource;
    TDataInfomationRec FDataInfomationRec;
    QStringList FMessageList;
};

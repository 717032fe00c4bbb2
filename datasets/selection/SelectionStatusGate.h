#pragma once
// What the status gates of the two selection dialogs share: the status and lock box that
// asks the operator about a data set (its lines kept), and the information last read of a
// data set. Each dialog's gate says how it checks a folder's status and writes its mark.

#include "data/DataInfomation.h"
#include "data/DataInfomationRec.h"

#include <QString>
#include <QStringList>

class QWidget;
class TMessageBox;
class TxAnimeProgressDialog;

class TSelectionStatusGate {
public:
    // ADialog parents the box; AProgress is hidden before the box asks.
    TSelectionStatusGate(QWidget& ADialog, TMessageBox& ABox, TxAnimeProgressDialog& AProgress,
                         TDataInfomation& AInfomation);
    virtual ~TSelectionStatusGate() = default;
    TSelectionStatusGate(const TSelectionStatusGate&) = delete;
    TSelectionStatusGate& operator=(const TSelectionStatusGate&) = delete;

    // The status of a folder's data set, with the status box when processing is refused.
    virtual TBrDataStatus CheckDataStatus(const QString& APath, bool AShowNoData, bool AShowMessage) = 0;
    virtual void WriteDataStatus(const QString& APath, TBrDataStatus AStatus) = 0;

    // The status and lock box asking about ALines (kept in MessageList); true when agreed.
    // AAgree, when not empty, is the agreement the operator ticks first.
    bool AskInMessageBox(int AProcType, const QString& ATitle, const QString& AMainCaption, const QStringList& ALines,
                         const QString& AAgree);
    // The status box of APath, whose data set the operator of AInfo holds.
    void ShowStatusBox(const QString& ATitle, const QString& AMainCaption, const QString& APath,
                       const TDataInfomationRec& AInfo);

    // The information last read of a data set (the status check's, the comparison's).
    const TDataInfomationRec& DataInfomationRec() const { return FDataInfomationRec; }
    TDataInfomationRec& LastInfomation() { return FDataInfomationRec; }
    const QStringList& MessageList() const { return FMessageList; }

protected:
    TDataInfomation& FDataInfomation;
    TDataInfomationRec FDataInfomationRec;
    QStringList FMessageList;

private:
    QWidget& FDialog;
    TMessageBox& FMessageBox;
    TxAnimeProgressDialog& FProgress;
};
